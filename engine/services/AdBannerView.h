#pragma once
// The simulator's banner: a strip across the bottom of the screen in the banner's
// background colour, with the ad's creative in the middle once one is loaded (a tap on
// it is a click). Root "AdBanner"; hidden until shown.

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace engine {

class GameObject;
class Image;
class Text;
class World;

class AdBannerView {
 public:
  static constexpr int kSortingOrder = 31000;

  AdBannerView(World& world, bool top, std::function<void()> onClick);
  void SetBackground(Color c);
  void SetVisible(bool visible);
  // The loaded ad's network; empty while none is loaded.
  void SetAd(const std::string& networkName);
  GameObject* root() const { return root_.Get(); }

 private:
  Ref<GameObject> root_;
  Ref<Image> strip_;
  Ref<GameObject> creative_;
  Ref<Text> label_;
  std::string labelText_;  // kept for its room: every refresh sets a new ad
};

}  // namespace engine
