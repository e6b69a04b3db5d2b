#include "engine/device/RecordingAnalytics.h"

#include "engine/core/TextFormat.h"

namespace engine {

void RecordingAnalytics::LogEvent(const std::string& name, const std::vector<Param>& params) {
  events_.push_back({name, params});
  if (!log_) return;
  std::string line = "[analytics] " + name;
  for (auto& p : params) line += " " + p.name + "=" + (p.isNumber ? text::FormatFloat(static_cast<float>(p.number)) : p.text);
  log_->Log(line);
}

int RecordingAnalytics::Count(const std::string& name) const {
  int n = 0;
  for (auto& e : events_)
    if (e.name == name) ++n;
  return n;
}

}  // namespace engine
