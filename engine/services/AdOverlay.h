#pragma once
// The simulator's full-screen ad: a backdrop that keeps taps from the game, the ad's
// creative (a tap on it is a click), a countdown for rewarded videos and a close button
// that appears once the ad may be closed. Built from UI objects on an overlay canvas
// above everything; the root is "AdOverlay", the button "AdOverlay/Close".

#include <functional>

#include "engine/base/Object.h"
#include "engine/services/AdMediation.h"

namespace engine {

class AdCreative;
class GameObject;
class Text;
class World;

class AdOverlay {
 public:
  static constexpr int kSortingOrder = 32000;

  AdOverlay(World& world, AdFormat format, const AdInfo& info, double closeDelay, std::function<void()> onClose,
            std::function<void()> onClick);
  // Shows the countdown and the close button for the ad's age in seconds.
  void Update(double elapsed);
  bool closable() const { return closable_; }
  // Takes the overlay off the screen (at the end of the frame).
  void Remove();
  GameObject* root() const { return root_.Get(); }

 private:
  World& world_;
  AdFormat format_;
  double closeDelay_;
  bool closable_ = false;
  Ref<GameObject> root_;
  Ref<GameObject> close_;
  Ref<Text> countdown_;
  Ref<AdCreative> creative_;
};

}  // namespace engine
