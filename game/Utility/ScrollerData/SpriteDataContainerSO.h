#pragma once
// An authored list of named pictures (for level select: one per level, in level order).
// Lists read copies of the entries, made on the first read after the asset is loaded and
// kept: editing `container` afterwards shows in no list until the asset loads again.

#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "game/Utility/ISearch.h"
#include "game/Utility/ScriptableAssets/IVariable.h"
#include "game/Utility/ScrollerData/IEnhancedScrollerDataContainer.h"
#include "game/Utility/ScrollerData/SpriteData.h"

class SpriteDataContainerSO : public engine::Asset,
                              public IVariable<std::vector<SpriteData>>,
                              public ISearch<int, SpriteData>,
                              public IEnhancedScrollerDataContainer {
 public:
  static void Register(engine::Registry& r);

  std::vector<engine::Payload>& EnhancedScrollerDataContainer() override;
  std::vector<SpriteData>& VariableCustom() override { return container; }
  void SetVariableCustom(std::vector<SpriteData> value) override { container = std::move(value); }
  // The entry at keySearch; outside the list (negative too) it is reported and the first
  // entry stands in; an empty list is reported and gives an empty entry.
  SpriteData Search(int keySearch) override;

  std::string description;
  std::vector<SpriteData> container;
  std::vector<engine::Payload> scrollerDataContainer;
};
