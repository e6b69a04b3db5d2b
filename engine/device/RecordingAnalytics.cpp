/*
 * Stores each event before checking the log, so Count works with a null log too; repeated events
 * are each counted.
 */
#include "engine/device/RecordingAnalytics.h"

namespace engine {

void RecordingAnalytics::LogEvent(const std::string& name, const std::vector<Param>& params) {
  events_.push_back({name, params});
  if (!log_) return;
  line_.clear();
  AppendLogLine(line_, name, params);
  log_->Log(line_);
}

int RecordingAnalytics::Count(const std::string& name) const {
  int n = 0;
  for (auto& e : events_)
    if (e.name == name) ++n;
  return n;
}

}  // namespace engine
