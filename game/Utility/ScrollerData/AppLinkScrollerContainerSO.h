#pragma once
// The maker's other apps, for the more-games list. Lists read the entries this platform
// shows (the Android flag, link and icon; the iOS ones are kept for an iOS build), picked
// out afresh on the first read after each load.

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/core/Asset.h"
#include "engine/reflect/Codec.h"
#include "engine/render/Sprite.h"
#include "game/Utility/ScrollerData/IEnhancedScrollerDataContainer.h"

class AppLinkScrollerContainerSO : public engine::Asset, public IEnhancedScrollerDataContainer {
 public:
  struct AppLinkData {
    std::string Description;
    bool IsDiplayAndroid = false;
    std::string LinkAndroid;
    engine::Ref<engine::Sprite> IconAndroid;
    bool IsDiplayIOS = false;
    std::string LinkIOS;
    engine::Ref<engine::Sprite> IconIOS;

    static void Describe(engine::RecordBuilder<AppLinkData>& b) {
      b.Field("Description", &AppLinkData::Description)
          .Field("IsDiplayAndroid", &AppLinkData::IsDiplayAndroid)
          .Field("LinkAndroid", &AppLinkData::LinkAndroid)
          .Field("IconAndroid", &AppLinkData::IconAndroid)
          .Field("IsDiplayIOS", &AppLinkData::IsDiplayIOS)
          .Field("LinkIOS", &AppLinkData::LinkIOS)
          .Field("IconIOS", &AppLinkData::IconIOS);
    }
  };

  static void Register(engine::Registry& r);

  void OnEnable() override { _scrollerData.clear(); }
  std::vector<engine::Payload>& EnhancedScrollerDataContainer() override;

  std::string _description;
  std::vector<AppLinkData> _appLinks;
  std::vector<engine::Payload> _scrollerData;
};
