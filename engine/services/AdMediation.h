#pragma once
// The ad mediation layer the game talks to: initialisation, full-screen formats
// (interstitial, rewarded, app-open) by ad unit id, the banner, and every lifecycle
// event with the unit id and an ad-info record or an error code.
//
// Events are never raised inside the call that caused them: a backend queues them and
// delivers them on the main thread, in the frame loop (the world's input phase), so a
// handler may show, load or schedule whatever it likes.

#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/services/AdEvent.h"

namespace engine {

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };
const char* AdFormatName(AdFormat f);  // "INTER", "REWARDED", "APPOPEN", "BANNER"

// Why a load or a display failed; the names are what log lines show.
enum class AdErrorCode {
  Unspecified,
  NoFill,
  AdLoadFailed,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  FullscreenAdAlreadyShowing,
  FullscreenAdNotReady,
  FullscreenAdDisplayFailed,
  InvalidAdUnitId,
  SdkNotInitialized,
};
const char* AdErrorCodeName(AdErrorCode code);
// False when the text names no code.
bool AdErrorCodeFromName(std::string_view name, AdErrorCode& out);

struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  double revenue = 0;  // USD, for this impression; 0 until it is paid
};

struct AdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

// The events of one format, each with the ad unit id first.
struct AdFormatEvents {
  AdEvent<const std::string&, const AdInfo&> loaded;
  AdEvent<const std::string&, const AdError&> loadFailed;
  AdEvent<const std::string&, const AdInfo&> displayed;
  AdEvent<const std::string&, const AdError&, const AdInfo&> displayFailed;
  AdEvent<const std::string&, const AdInfo&> clicked;
  AdEvent<const std::string&, const AdInfo&> hidden;
  AdEvent<const std::string&, const AdInfo&> revenuePaid;
  AdEvent<const std::string&, const AdInfo&> receivedReward;  // rewarded only, before hidden
};

class AdMediation {
 public:
  enum class BannerPosition { BottomCenter, TopCenter };

  virtual ~AdMediation() = default;

  // Starts the SDK; `initialized` is raised once it is ready. Calls before that are
  // answered with SdkNotInitialized failures.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  // Full-screen formats (not the banner).
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void Show(AdFormat format, const std::string& adUnitId) = 0;

  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  AdEvent<> initialized;
  AdFormatEvents& events(AdFormat f) { return events_[static_cast<int>(f)]; }

 private:
  AdFormatEvents events_[4];
};

}  // namespace engine
