/*
 * Builds a small world with a camera and a hand-wired promotion, then checks the promotion's
 * badge, draw order and tap counting, and the component that places a copy of it. PromoWorld
 * creates the objects with the promotion still inactive, so a test can alter fields before
 * switching it on. Taps go in as world points, become screen points through the camera, and reach
 * the promotion through the input queue and world steps. Results are read back from the recording
 * analytics, the settings store and the objects themselves.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Boot.h"
#include "engine/EngineModules.h"
#include "engine/core/World.h"
#include "engine/device/RecordingAnalytics.h"
#include "engine/input/Input.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Analytics.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/Ads/LocalAdsObj.h"
#include "game/Ads/OpenLocalAds.h"
#include "game/GameTypes.h"

namespace {

constexpr int kPromoLayer = 8;

// A camera at the origin, and a promotion template: a clip with a renderer, two decors,
// both store badges and a 2x2 collider on the promotion layer.
struct PromoWorld {
  PromoWorld() {
    app::RegisterAllTypes();
    engine::InstallEngine(world);
    // Install hands back the service as its base type, so it is cast down here to keep access to
    // the recorded event counts. The world owns the object; the pointer is valid only as long as
    // the world.
    analytics = &static_cast<engine::RecordingAnalytics&>(
        world.Install<engine::Analytics>(std::make_unique<engine::RecordingAnalytics>(nullptr)));
    // Settings live in memory, so each PromoWorld starts like a new installation with no stored
    // app_local flag.
    world.Install<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
    auto* cam = world.CreateGameObject("Camera")->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({0, 0, -10});

    promo = world.CreateGameObject("Promo");
    // Inactive before any component is added, so nothing reacts to activation while the references
    // below are still unset. The tests switch it on once their own changes are in.
    promo->SetActive(false);
    engine::GameObject* clip = world.CreateGameObject("Clip", promo->transform());
    clip->AddComponent<engine::SkeletonAnimation>()->SetSortingOrder(3);
    engine::GameObject* decorA = world.CreateGameObject("DecorA", promo->transform());
    decorA->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(1);
    engine::GameObject* decorB = world.CreateGameObject("DecorB", promo->transform());
    decorB->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(7);
    auto* box = world.CreateGameObject("Hit", promo->transform())->AddComponent<engine::BoxCollider2D>();
    box->SetSize({2, 2});
    box->SetLayer(kPromoLayer);
    ads = promo->AddComponent<LocalAdsObj>();
    ads->_clip = engine::Ref<engine::SkeletonAnimation>(clip->GetComponent<engine::SkeletonAnimation>());
    ads->_decors = {engine::Ref<engine::SpriteRenderer>(decorA->GetComponent<engine::SpriteRenderer>()),
                    engine::Ref<engine::SpriteRenderer>(decorB->GetComponent<engine::SpriteRenderer>())};
    ads->_appStoreObj = engine::Ref<engine::GameObject>(world.CreateGameObject("AppStore", promo->transform()));
    ads->_googlePlayStoreObj =
        engine::Ref<engine::GameObject>(world.CreateGameObject("GooglePlay", promo->transform()));
    // The two badges start the opposite way round from what the first test expects, so that test
    // passes only if activation really switches both.
    ads->_googlePlayStoreObj->SetActive(false);
    ads->_targetLayer = engine::LayerMask::Of(kPromoLayer);
  }
  // Looks the child up by name and reads the order through the base class shared by skeleton and
  // sprite renderers. There is no null check, so the name must be one of the drawable children.
  int Order(const char* child) {
    return promo->transform()->Find(child)->gameObject()->GetComponent<engine::SceneDrawable>()->sortingOrder();
  }
  // Sends a full tap at a world position: the press is handled in one frame and the release in the
  // next. Two world steps therefore pass on each call.
  void TapWorld(engine::Vector3 at) {
    const engine::Vector3 s = engine::Camera::main(world)->WorldToScreenPoint(at);
    auto& input = engine::Input::Of(world);
    input.QueuePointerDown({s.x, s.y});
    world.Step();
    input.QueuePointerUp({s.x, s.y});
    world.Step();
  }
  engine::World world;
  engine::RecordingAnalytics* analytics = nullptr;
  engine::GameObject* promo = nullptr;
  LocalAdsObj* ads = nullptr;
};

}  // namespace

TEST(LocalAdsObj, ShowsTheAndroidBadgeAndMovesItsRenderersInFrontWithoutAdding) {
  PromoWorld w;
  w.promo->SetActive(true);
  EXPECT_FALSE(w.ads->_appStoreObj->activeSelf());
  EXPECT_TRUE(w.ads->_googlePlayStoreObj->activeSelf());
  w.ads->SetLayer(true);
  // The repeat shows that the front offset of 50 is not added up: the clip goes from 3 to 53 and
  // stays there instead of reaching 103. The relative order 1, 3, 7 is kept as 51, 53, 57.
  w.ads->SetLayer(true);
  EXPECT_EQ(w.Order("Clip"), 53);
  EXPECT_EQ(w.Order("DecorA"), 51);
  EXPECT_EQ(w.Order("DecorB"), 57);
  // Going back must give the authored orders, so the originals have to survive two calls to the
  // front.
  w.ads->SetLayer(false);
  EXPECT_EQ(w.Order("Clip"), 3);
  EXPECT_EQ(w.Order("DecorA"), 1);
  EXPECT_EQ(w.Order("DecorB"), 7);
}

TEST(LocalAdsObj, ATapOnItsCollidersSendsAppLocalOncePerInstallation) {
  PromoWorld w;
  w.promo->SetActive(true);
  w.promo->transform()->SetPosition({1, 1, 0});
  w.TapWorld({3.5f, 1, 0});  // outside the 2x2 box around (1, 1)
  EXPECT_EQ(w.analytics->Count("app_local"), 0);
  // The box spans 0 to 2 on both axes once the promotion sits at (1, 1), so (1.5, 1.5) is a hit.
  w.TapWorld({1.5f, 1.5f, 0});
  EXPECT_EQ(w.analytics->Count("app_local"), 1);
  // Also a hit, yet the count stays at 1, because the first tap left a 1 in the settings store
  // under the event's own name.
  w.TapWorld({1, 1, 0});
  EXPECT_EQ(w.analytics->Count("app_local"), 1);
  EXPECT_EQ(w.world.Get<engine::SettingsStore>().GetInt("app_local"), 1);
}

TEST(LocalAdsObj, CollidersOnOtherLayersAreNotTheTarget) {
  PromoWorld w;
  // The mask now names layer 9 while the collider stays on layer 8. The tap below lands on the
  // centre of the box, so the layer alone decides the outcome.
  w.ads->_targetLayer = engine::LayerMask::Of(kPromoLayer + 1);
  w.promo->SetActive(true);
  w.TapWorld({0, 0, 0});
  EXPECT_EQ(w.analytics->Count("app_local"), 0);
}

TEST(OpenLocalAds, PlacesOnePromotionAtThePlaceholderAndHidesThePlaceholder) {
  PromoWorld w;
  w.promo->SetActive(true);
  w.promo->transform()->SetPosition({100, 100, 0});  // out of the way
  engine::GameObject* slot = w.world.CreateGameObject("Slot");
  // The slot stays inactive until its fields are filled, because activating it is what opens the
  // promotion.
  slot->SetActive(false);
  slot->transform()->SetPosition({4, -2, 0});
  slot->transform()->SetLocalScale({0.5f, 0.5f, 1});
  auto* placeholder = slot->AddComponent<engine::SpriteRenderer>();
  auto* open = slot->AddComponent<OpenLocalAds>();
  open->_target = engine::Ref<engine::SpriteRenderer>(placeholder);
  open->_localAdsPrefab = engine::Ref<engine::GameObject>(w.promo);
  open->_isFrontLvLayer = true;
  slot->SetActive(true);
  EXPECT_FALSE(placeholder->enabled());
  w.world.Step();
  ASSERT_TRUE(open->_localAdsClone);
  engine::GameObject* first = open->_localAdsClone.Get();
  // The Ref turns false once the object is destroyed, which the raw pointer could not show. It is
  // used after the second opening to prove that the first copy is gone.
  const engine::Ref<engine::GameObject> firstRef(first);
  EXPECT_EQ(first->transform()->parent(), slot->transform());
  EXPECT_FLOAT_EQ(first->transform()->position().x, 4);
  EXPECT_FLOAT_EQ(first->transform()->localScale().x, 0.5f);
  // The order is 3 + 50, so the copy was moved to the front as _isFrontLvLayer asks.
  EXPECT_EQ(first->transform()->Find("Clip")->gameObject()->GetComponent<engine::SceneDrawable>()->sortingOrder(), 53);

  open->OnOpen();
  // A step is run before looking, so that the old copy's removal has been carried out and the
  // child count is 1 and not 2.
  w.world.Step();
  EXPECT_FALSE(firstRef) << "the first promotion was replaced";
  EXPECT_TRUE(open->_localAdsClone);
  EXPECT_EQ(slot->transform()->childCount(), 1);

  // Off and on again: the promotion goes and does not come back by itself.
  slot->SetActive(false);
  slot->SetActive(true);
  w.world.Step();
  EXPECT_EQ(slot->transform()->childCount(), 0);
}
