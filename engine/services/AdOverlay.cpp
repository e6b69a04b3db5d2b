/*
 * Builds a full-screen ad out of UI objects and then drives it purely from the ad's age in
 * seconds. The constructor lays out backdrop, creative, labels and close button, keeping
 * references to the parts that change, and runs the first update itself. Later updates derive the
 * closable state, progress and countdown from the elapsed time, so no timer is kept here. Remove
 * must end the overlay's life on screen, because it also lifts the input block taken at
 * construction.
 */
#include "engine/services/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/services/AdCreative.h"
#include "engine/services/OverlayUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// A steady colour per network, so players (and screenshots) tell the networks apart.
Color NetworkColor(const std::string& network) {
  static const Color palette[] = {{0.16f, 0.45f, 0.85f, 1},
                                  {0.85f, 0.33f, 0.2f, 1},
                                  {0.2f, 0.62f, 0.4f, 1},
                                  {0.55f, 0.3f, 0.75f, 1},
                                  {0.9f, 0.6f, 0.1f, 1}};
  // A rolling hash, taken modulo the palette size: "AB" gives 65 * 31 + 66 = 2081, and 2081 % 5 =
  // 1 picks the second colour. The cast keeps bytes above 127 from going negative where char is
  // signed; overflow simply wraps.
  size_t h = 0;
  for (char c : network) h = h * 31 + static_cast<unsigned char>(c);
  return palette[h % (sizeof(palette) / sizeof(palette[0]))];
}

const char* FormatTitle(AdFormat f) {
  switch (f) {
    case AdFormat::Rewarded:
      return "Rewarded video";
    case AdFormat::AppOpen:
      return "Welcome back";
    default:
      return "Advertisement";
  }
}
}  // namespace

AdOverlay::AdOverlay(World& world, AdFormat format, const AdInfo& info, double closeDelay,
                     std::function<void()> onClose, std::function<void()> onClick)
    : world_(world), format_(format), closeDelay_(closeDelay) {
  GameObject* root = OverlayUi::MakeRoot(world, "AdOverlay", kSortingOrder);
  // The backdrop keeps taps from the game's UI; the block keeps the back key and polled
  // taps from it too.
  OverlayUi::AddFill(root, Color(0.05f, 0.05f, 0.08f, 0.94f), /*takesPointer*/ true);
  // The block is held under this object's address, and Remove releases it by the same address.
  Input::Of(world).Block(this);
  root_ = Ref<GameObject>(root);

  GameObject* creative = OverlayUi::AddRect(world, root, "Creative", {0.08f, 0.25f}, {0.92f, 0.78f});
  auto* picture = creative->AddComponent<AdCreative>();
  const Color tone = NetworkColor(info.networkName);
  picture->SetColors(tone, Color(tone.r * 0.45f, tone.g * 0.45f, tone.b * 0.45f, 1));
  picture->SetPlayMark(format != AdFormat::AppOpen);
  creative_ = Ref<AdCreative>(picture);
  // Fully transparent and stretched over the whole creative, so a tap anywhere on the picture
  // counts as a click.
  OverlayUi::AddButton(world, creative, "Click", "", {0, 0}, {1, 1}, Color(0, 0, 0, 0), std::move(onClick));
  OverlayUi::AddLabel(world, creative, "Title", FormatTitle(format), 0.035f, Color(1, 1, 1, 1), {0, 0.74f}, {1, 0.92f});
  OverlayUi::AddLabel(world, creative, "Network", info.networkName + " test ad", 0.024f, Color(1, 1, 1, 0.9f),
                      {0, 0.08f}, {1, 0.22f});
  countdown_ = Ref<Text>(
      OverlayUi::AddLabel(world, root, "Countdown", "", 0.022f, Color(1, 1, 1, 0.85f), {0.1f, 0.12f}, {0.9f, 0.2f}));
  Button* close = OverlayUi::AddButton(world, root, "Close", "X", {0.82f, 0.88f}, {0.96f, 0.95f},
                                       Color(0.25f, 0.25f, 0.3f, 1), std::move(onClose));
  close_ = Ref<GameObject>(close->gameObject());
  close_->SetActive(false);
  // Sets the state for age zero: with no close delay the button hidden just above comes up at
  // once, otherwise it stays hidden.
  Update(0);
}

void AdOverlay::Update(double elapsed) {
  closable_ = elapsed >= closeDelay_;
  if (GameObject* close = close_.Get(); close && close->activeSelf() != closable_) close->SetActive(closable_);
  // With a delay of 5, an age of 2 gives 0.4, and later ages stay capped at 1. Without a delay, -1
  // is passed instead of dividing by zero.
  if (AdCreative* c = creative_.Get())
    c->SetProgress(closeDelay_ > 0 ? static_cast<float>(std::min(1.0, elapsed / closeDelay_)) : -1.0f);
  if (Text* t = countdown_.Get()) {
    std::string text;
    // Rounded up, so at 3.2 of 5 seconds it reads 2, and it never reads 0 before the ad is
    // closable. Other formats keep an empty text.
    if (format_ == AdFormat::Rewarded)
      text = closable_ ? "Reward earned"
                       : "Reward in " + std::to_string(static_cast<int>(std::ceil(closeDelay_ - elapsed)));
    if (t->text() != text) t->SetText(text);
  }
}

void AdOverlay::Remove() {
  if (GameObject* r = root_.Get()) world_.Destroy(r);
  root_ = nullptr;
  Input::Of(world_).Unblock(this);
}

}  // namespace engine
