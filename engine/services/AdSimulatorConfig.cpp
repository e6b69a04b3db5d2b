/*
 * Parses a comma-separated list of key=number settings into a copy of the config, which replaces
 * the original only after the last part has been accepted. Each part is split at its first equals
 * sign, read as a finite number and range-checked for its key. The first bad part stops the parse
 * with a message. A key given twice keeps its last value.
 */
#include "engine/services/AdSimulatorConfig.h"

#include <charconv>
#include <cmath>

#include "engine/json/FloatText.h"

namespace engine {

namespace {
// The number must use up the whole text, so "0.5s" is refused, as are infinities and NaN.
bool ToNumber(std::string_view s, double& out) {
  auto r = text::ReadFloat(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}
}  // namespace

bool AdSimulatorConfig::ApplyOptions(std::string_view text, std::string& error) {
  AdSimulatorConfig next = *this;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    start = end + 1;
    // An empty part is accepted only at the very end: "" and "fill=1," pass, while
    // "fill=1,,fail=0" is an error.
    if (part.empty()) {
      if (end == text.size()) break;
      error = "--ads: empty setting in \"" + std::string(text) + "\"";
      return false;
    }
    const size_t eq = part.find('=');
    const std::string key(part.substr(0, eq));
    double v = 0;
    if (eq == std::string_view::npos || !ToNumber(part.substr(eq + 1), v)) {
      error = "--ads: \"" + std::string(part) + "\" is not key=number";
      return false;
    }
    auto share = [&](double& field) {
      if (v < 0 || v > 1) {
        error = "--ads: " + key + " is a share from 0 to 1, not " + std::string(part.substr(eq + 1));
        return false;
      }
      field = v;
      return true;
    };
    if (key == "fill") {
      if (!share(next.fill)) return false;
    } else if (key == "fail") {
      if (!share(next.fail)) return false;
    } else if (key == "latency" || key == "revenue") {
      if (v < 0 || v > 1e6) {
        error = "--ads: " + key + " takes a non-negative number, not " + std::string(part.substr(eq + 1));
        return false;
      }
      (key == "latency" ? next.latency : next.revenue) = v;
    } else if (key == "seed") {
      // A double holds every whole number in this range exactly, so the cast below loses nothing;
      // -1 and 1.5 are refused.
      if (v < 0 || v > 4294967295.0 || v != std::floor(v)) {
        error = "--ads: seed takes a whole number from 0 to 4294967295, not " + std::string(part.substr(eq + 1));
        return false;
      }
      next.seed = static_cast<uint32_t>(v);
    } else {
      error = "--ads: unknown setting \"" + key + "\" (fill, latency, fail, revenue, seed)";
      return false;
    }
    if (end == text.size()) break;
  }
  *this = next;
  return true;
}

}  // namespace engine
