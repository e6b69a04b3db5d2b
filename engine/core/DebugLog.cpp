#include "engine/core/DebugLog.h"

#include <cstdio>

namespace engine {

void DebugLog::Write(Level level, std::string_view line) {
  if (lines_.size() > 100000) lines_.erase(lines_.begin(), lines_.begin() + 50000);  // bound memory in long runs
  lines_.push_back({level, std::string(line)});
  const char* prefix = level == Level::Error ? "[error] " : level == Level::Warning ? "[warning] " : "";
  if (echo_) {
    std::fprintf(stdout, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
  }
  if (file_.is_open()) {
    file_ << prefix << line << '\n';
    file_.flush();
  }
}

bool DebugLog::OpenFile(const std::string& path) {
  file_.open(path, std::ios::app);
  return file_.is_open();
}

bool DebugLog::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine
