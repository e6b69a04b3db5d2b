/*
 * Checks a case-sensitive prefix, then every byte, then the length: 4095 bytes pass, 4096 do not.
 */
#include "engine/device/UrlPolicy.h"

namespace engine {

bool IsOpenableUrl(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("http://") || starts("https://") || starts("market://"))) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return url.size() < 4096;
}

}  // namespace engine
