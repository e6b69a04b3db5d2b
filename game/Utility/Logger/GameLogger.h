#pragma once
// The game's logging front end. Silent unless the development log is switched on
// (--dev-log); then it prints the header followed by the values.

#include <string>

#include "engine/base/Math.h"
#include "game/Utility/StringBuilderUtility.h"

class GameLogger {
 public:
  template <class... Args>
  static void Log(const std::string& infoHeader, const Args&... args) {
    if (Enabled()) Write(false, infoHeader + StringBuilderUtility::AppendJoin(args...));
  }
  template <class... Args>
  static void LogError(const std::string& infoHeader, const Args&... args) {
    if (Enabled()) Write(true, infoHeader + StringBuilderUtility::AppendJoin(args...));
  }
  template <class... Args>
  static void LogColor(const std::string& infoHeader, engine::Color color, const Args&... args) {
    if (Enabled()) Write(false, SetLogColor(infoHeader, color) + StringBuilderUtility::AppendJoin(args...));
  }

  // Development log switch of the current world.
  static bool Enabled();
  static void SetEnabled(bool on);
  static std::string SetLogColor(const std::string& infor, engine::Color color);

 private:
  static void Write(bool error, const std::string& line);
};
