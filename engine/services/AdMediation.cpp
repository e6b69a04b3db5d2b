/*
 * Maps ad formats and error codes to fixed names, and error names back to codes. Both error
 * lookups scan the same table, so a name given out for a listed code reads back as that code.
 */
#include "engine/services/AdMediation.h"

#include <iterator>
#include <utility>

namespace engine {

namespace {
// A new error code needs a row here, or it is named "Unspecified" and its own name is not
// recognised.
constexpr std::pair<AdErrorCode, const char*> kErrorNames[] = {
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::AdLoadFailed, "AdLoadFailed"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout"},
    {AdErrorCode::NoNetwork, "NoNetwork"},
    {AdErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {AdErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {AdErrorCode::FullscreenAdDisplayFailed, "FullscreenAdDisplayFailed"},
    {AdErrorCode::InvalidAdUnitId, "InvalidAdUnitId"},
    {AdErrorCode::SdkNotInitialized, "SdkNotInitialized"},
};
}  // namespace

const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial:
      return "INTER";
    case AdFormat::Rewarded:
      return "REWARDED";
    case AdFormat::AppOpen:
      return "APPOPEN";
    case AdFormat::Banner:
      return "BANNER";
  }
  // Reached only by a value outside the four enumerators.
  return "UNKNOWN";
}

const char* AdErrorCodeName(AdErrorCode code) {
  for (const auto& [c, name] : kErrorNames)
    if (c == code) return name;
  return "Unspecified";
}

// The match is exact, case included; on failure `out` keeps its old value.
bool AdErrorCodeFromName(std::string_view name, AdErrorCode& out) {
  for (const auto& [c, n] : kErrorNames)
    if (name == n) {
      out = c;
      return true;
    }
  return false;
}

}  // namespace engine
