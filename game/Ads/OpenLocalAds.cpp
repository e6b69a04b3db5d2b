/*
 * Keeps one live instance of the promotion template. OnEnable hides the placeholder and destroys a
 * leftover clone; Start then goes through OnOpen, which authored callbacks can also call. OnOpen
 * destroys the old clone before it makes the next, so calls do not pile up instances.
 */
#include "game/Ads/OpenLocalAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "game/Ads/LocalAdsObj.h"

void OpenLocalAds::Register(engine::Registry& r) {
  r.Add<OpenLocalAds, ZK_Auto_Inject_Components::AutoInjectComponents>("OpenLocalAds")
      .Field("_isFrontLvLayer", &OpenLocalAds::_isFrontLvLayer)
      .Field("_target", &OpenLocalAds::_target)
      .Field("_localAdsPrefab", &OpenLocalAds::_localAdsPrefab)
      .Method("OnOpen", &OpenLocalAds::OnOpen);
}

void OpenLocalAds::OnEnable() {
  if (_target) _target->SetEnabled(false);
  if (_localAdsClone) world().Destroy(_localAdsClone.Get());
}

void OpenLocalAds::Start() { OnOpen(); }

void OpenLocalAds::OnOpen() {
  if (_localAdsClone) world().Destroy(_localAdsClone.Get());
  _localAdsClone = nullptr;
  if (!_localAdsPrefab) return;
  engine::GameObject* clone = world().Instantiate(_localAdsPrefab.Get());
  if (!clone) return;
  _localAdsClone = engine::Ref<engine::GameObject>(clone);
  clone->transform()->SetParent(transform(), /*keepWorld*/ true);
  auto* ads = clone->GetComponent<LocalAdsObj>();
  // A clone without a LocalAdsObj stays under this transform but gets neither the layer nor the
  // placeholder's position and scale.
  if (!ads) return;
  // SetLayer adds to orders recorded in LocalAdsObj::Awake, so the clone must be awake by now.
  ads->SetLayer(_isFrontLvLayer);
  if (_target) {
    clone->transform()->SetPosition(_target->transform()->position());
    clone->transform()->SetLocalScale(_target->transform()->localScale());
  }
}
