#pragma once
// A cross-promotion inside a scene: an animated object advertising another app. It shows
// the running platform's store badge, can be drawn in front of the level's art, and
// reports a tap on its colliders as the one-shot analytics event "app_local".

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/render/SceneDrawable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/Game/TrackData.h"

class LocalAdsObj : public engine::Component {
 public:
  static constexpr int FRONT_LAYER_OFFSET = 50;
  static void Register(engine::Registry& r);

  void Awake() override;
  void Update() override;
  // In front: every sorting order at its default + 50; back: the defaults.
  void SetLayer(bool isFrontLvLayer);

  engine::Ref<engine::SkeletonAnimation> _clip;
  std::vector<engine::Ref<engine::SpriteRenderer>> _decors;
  engine::Ref<engine::GameObject> _appStoreObj;
  engine::Ref<engine::GameObject> _googlePlayStoreObj;
  engine::LayerMask _targetLayer;
  int _defaultClipOrder = 0;
  std::vector<int> _defaultDecorOrders;
  engine::Ref<engine::SceneDrawable> _clipMeshRenderer;  // what draws the clip
  std::unique_ptr<TrackData> _trackData = std::make_unique<TrackData>();
};
