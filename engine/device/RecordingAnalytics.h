#pragma once
// Analytics backend that writes each event to the debug log and keeps it for tests.

#include <string>
#include <vector>

#include "engine/core/DebugLog.h"
#include "engine/services/Analytics.h"

namespace engine {

class RecordingAnalytics : public Analytics {
 public:
  struct Event {
    std::string name;
    std::vector<Param> params;
  };
  explicit RecordingAnalytics(DebugLog* log) : log_(log) {}
  void LogEvent(const std::string& name, const std::vector<Param>& params = {}) override;
  const std::vector<Event>& events() const { return events_; }
  int Count(const std::string& name) const;

 private:
  DebugLog* log_;
  std::vector<Event> events_;
  std::string line_;  // the log line, kept for its room
};

}  // namespace engine
