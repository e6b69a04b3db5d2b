#pragma once
// Places a cross-promotion in a scene: an instance of the promotion template at the
// position and scale of a placeholder sprite, which is never drawn in play.

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Utility/AutoInjectComponents/AutoInjectComponents.h"

class OpenLocalAds : public ZK_Auto_Inject_Components::AutoInjectComponents {
 public:
  static void Register(engine::Registry& r);

  void OnEnable() override;
  void Start() override;
  // (Re)creates the promotion.
  void OnOpen();

  bool _isFrontLvLayer = false;
  engine::Ref<engine::SpriteRenderer> _target;
  engine::Ref<engine::GameObject> _localAdsPrefab;  // a template, normally with a LocalAdsObj
  engine::Ref<engine::GameObject> _localAdsClone;
};
