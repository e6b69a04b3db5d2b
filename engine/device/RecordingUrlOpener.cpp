/*
 * Sorts each address into the opened or refused list by IsOpenableUrl, without launching anything.
 */
#include "engine/device/RecordingUrlOpener.h"

#include "engine/device/UrlPolicy.h"

namespace engine {

bool RecordingUrlOpener::Open(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    refused_.push_back(url);
    return false;
  }
  opened_.push_back(url);
  return true;
}

}  // namespace engine
