/*
 * Turns the authored app links into the payload list that scrolling lists read, keeping authored
 * order and skipping entries without the Android flag.
 */
#include "game/Utility/ScrollerData/AppLinkScrollerContainerSO.h"

#include "engine/reflect/Registry.h"

void AppLinkScrollerContainerSO::Register(engine::Registry& r) {
  r.Add<AppLinkScrollerContainerSO, engine::Asset>("AppLinkScrollerContainerSO")
      .Field("_description", &AppLinkScrollerContainerSO::_description)
      .Field("_appLinks", &AppLinkScrollerContainerSO::_appLinks);
}

std::vector<engine::Payload>& AppLinkScrollerContainerSO::EnhancedScrollerDataContainer() {
  // Empty also means not built: with no Android entry, each read scans again.
  if (!_scrollerData.empty()) return _scrollerData;
  for (const AppLinkData& link : _appLinks)
    if (link.IsDiplayAndroid) _scrollerData.push_back(engine::Payload::Copy(link));
  return _scrollerData;
}
