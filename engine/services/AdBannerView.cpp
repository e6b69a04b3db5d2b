/*
 * Builds the banner's objects once and afterwards only switches and refills them. The root carries
 * visibility and the creative carries whether an ad is loaded, so a shown banner without an ad is
 * just the coloured strip. Each setter does nothing when its Ref yields null.
 */
#include "engine/services/AdBannerView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/services/AdCreative.h"
#include "engine/services/OverlayUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

AdBannerView::AdBannerView(World& world, bool top, std::function<void()> onClick) {
  GameObject* root = OverlayUi::MakeRoot(world, "AdBanner", kSortingOrder);
  root_ = Ref<GameObject>(root);
  // A 320x50 banner across the width, at most a tenth of the screen's height.
  const Vector2 screen = world.ScreenSize();
  // On 1080x1920 the width gives 168.75 pixels, a share of about 0.088; on 1920x1080 it would be
  // 0.278, so the cap of 0.1 applies. A screen without height would divide by zero and gets 0.08
  // instead.
  const float share = screen.y > 0 ? std::min(0.1f, screen.x * 50.0f / 320.0f / screen.y) : 0.08f;
  GameObject* strip = top ? OverlayUi::AddRect(world, root, "Strip", {0, 1 - share}, {1, 1})
                          : OverlayUi::AddRect(world, root, "Strip", {0, 0}, {1, share});
  // The strip itself lets taps through; only the creative takes them.
  strip_ = Ref<Image>(OverlayUi::AddFill(strip, Color(1, 1, 1, 0), false));
  GameObject* creative = OverlayUi::AddRect(world, strip, "Creative", {0.05f, 0.08f}, {0.95f, 0.92f});
  creative->AddComponent<AdCreative>()->SetColors(Color(1, 0.85f, 0.35f, 1), Color(0.95f, 0.6f, 0.15f, 1));
  creative->AddComponent<Button>()->onClick().AddListener(std::move(onClick));
  creative_ = Ref<GameObject>(creative);
  label_ = Ref<Text>(OverlayUi::AddLabel(world, creative, "Label", "", share * 0.35f, Color(0.15f, 0.1f, 0.05f, 1)));
  labelText_.reserve(64);
  // Both start inactive: SetAd with a name wakes the creative, SetVisible the root, in either
  // order.
  creative_->SetActive(false);
  root->SetActive(false);
}

void AdBannerView::SetBackground(Color c) {
  if (Image* s = strip_.Get()) s->SetColor(c);
}

void AdBannerView::SetVisible(bool visible) {
  if (GameObject* r = root_.Get()) r->SetActive(visible);
}

void AdBannerView::SetAd(const std::string& networkName) {
  // Clearing and appending reuses the string's buffer; an empty name leaves the label blank and
  // hides the creative, which also stops its clicks.
  labelText_.clear();
  if (!networkName.empty()) labelText_.append(networkName).append(" banner");
  if (Text* l = label_.Get()) l->AssignText(labelText_);
  if (GameObject* c = creative_.Get()) c->SetActive(!networkName.empty());
}

}  // namespace engine
