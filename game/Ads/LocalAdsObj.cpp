/*
 * Awake picks the store badge and records the authored sorting orders of the clip's drawable and
 * of the decors. SetLayer later works from those records, so it has an effect only after Awake.
 * Update turns a press into a 2D physics query and sends the tracking event on a hit.
 */
#include "game/Ads/LocalAdsObj.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"

void LocalAdsObj::Register(engine::Registry& r) {
  r.Add<LocalAdsObj, engine::Component>("LocalAdsObj")
      .Field("_clip", &LocalAdsObj::_clip)
      .Field("_decors", &LocalAdsObj::_decors)
      .Field("_appStoreObj", &LocalAdsObj::_appStoreObj)
      .Field("_googlePlayStoreObj", &LocalAdsObj::_googlePlayStoreObj)
      .Field("_targetLayer", &LocalAdsObj::_targetLayer)
      .Method("SetLayer", &LocalAdsObj::SetLayer);
}

void LocalAdsObj::Awake() {
  // The Android badge.
  if (_appStoreObj) _appStoreObj->SetActive(false);
  if (_googlePlayStoreObj) _googlePlayStoreObj->SetActive(true);
  if (_clip) {
    _clipMeshRenderer = engine::Ref<engine::SceneDrawable>(_clip->gameObject()->GetComponent<engine::SceneDrawable>());
    if (_clipMeshRenderer) _defaultClipOrder = _clipMeshRenderer->sortingOrder();
  }
  if (!_decors.empty()) {
    // Indexes match _decors, so an empty slot still takes a place, with a 0 that SetLayer passes
    // over while the slot stays empty.
    _defaultDecorOrders.assign(_decors.size(), 0);
    for (size_t i = 0; i < _decors.size(); ++i)
      if (_decors[i]) _defaultDecorOrders[i] = _decors[i]->sortingOrder();
  }
}

void LocalAdsObj::Update() {
  engine::Input& input = engine::Input::Of(world());
  if (!input.GetMouseButtonDown(0)) return;
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) return;
  const engine::Vector3 p = cam->ScreenToWorldPoint(input.mousePosition());
  // A zero-length ray: whatever collider of the target layers lies under the point.
  const engine::RaycastHit2D hit = engine::Physics2D::Of(world()).Raycast({p.x, p.y}, {0, 0}, 0, _targetLayer);
  if (hit && _trackData) _trackData->SendTrack(world(), "app_local");
}

void LocalAdsObj::SetLayer(bool isFrontLvLayer) {
  // The offset goes on the recorded default, not on the current order, so repeated calls do not
  // add up: a default of 3 gives 53 on each front call and 3 on a back call.
  const int offset = isFrontLvLayer ? FRONT_LAYER_OFFSET : 0;
  if (_clipMeshRenderer) _clipMeshRenderer->SetSortingOrder(_defaultClipOrder + offset);
  // The second bound covers decors added after Awake, which have no recorded order.
  for (size_t i = 0; i < _decors.size() && i < _defaultDecorOrders.size(); ++i)
    if (_decors[i]) _decors[i]->SetSortingOrder(_defaultDecorOrders[i] + offset);
}
