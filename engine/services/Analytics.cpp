/*
 * Formats an event as one debug-log line, appending to the caller's buffer without escaping names
 * or texts.
 */
#include "engine/services/Analytics.h"

#include "engine/core/TextFormat.h"

namespace engine {

void Analytics::AppendLogLine(std::string& out, const std::string& name, const std::vector<Param>& params) {
  out += "[analytics] ";
  out += name;
  for (const Param& p : params) {
    out += ' ';
    out += p.name;
    out += '=';
    // Narrowed to float, so long fractions print shortened.
    if (p.isNumber)
      text::AppendFloat(out, static_cast<float>(p.number));
    else
      out += p.text;
  }
}

}  // namespace engine
