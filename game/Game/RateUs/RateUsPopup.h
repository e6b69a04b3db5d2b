#pragma once
// The rate-us popup: the lit stars follow the pointer while it is near a star and keep
// the last choice otherwise. The rate button needs the second star or above. Distances
// are in the stars' world units: screen pixels when they sit on an overlay canvas.

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Game/Popup/Base/ZKPopup.h"
#include "game/Utility/ScriptableAssets/IntVariableSO.h"

class RateUsPopup : public ZK_Popup::ZKPopup {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void Update() override;

  // World units.
  float _dstThreshold = 3;
  engine::Ref<engine::Button> _buttonRate;
  // Index of the last lit star (0 = one star); kept in an asset so others can read it.
  engine::Ref<IntVariableSO> _countStarRate;
  std::vector<engine::Ref<engine::Image>> _arrStarLight;

 private:
  void SearchStarFromDistance();
  bool PointerPoint(engine::Vector3& point) const;
  void SelectedStar(int index);
  void HideAllStar();

  // Not authored: unlit stars are fully transparent, lit ones show the image unchanged.
  engine::Color _colorClear{1, 1, 1, 1};
  engine::Color _colorHighlight{1, 1, 1, 1};
  engine::Color _colorStar{1, 1, 1, 1};
};
