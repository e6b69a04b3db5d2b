#pragma once
// A world's canvases and layout controllers, kept as they are enabled and disabled so
// the frame's layout step never has to search the scene for them, and the controllers
// marked for layout since the last step.
//
// The layout step (Run) places the screen canvases over this frame's screen, then lays
// out the marked controllers in one pass by depth (see ILayoutController). Laying out can
// mark a nested controller again (its parent gave it another size); those are laid out
// in further rounds of the same step, a handful at most. A step with nothing marked and
// the screen unchanged does no layout work and allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Canvas;
class CanvasScaler;
class GameObject;
class LayoutController;
class Transform;
class World;

class LayoutRegistry {
 public:
  explicit LayoutRegistry(World& world) : world_(world) {}
  // The world's registry, installed on first use.
  static LayoutRegistry& Of(World& world);
  // Null while none is installed, so no canvas or scaler has been enabled yet.
  static const LayoutRegistry* Find(const World& world);

  // Enabled canvases and scalers (each adds itself first thing in OnEnable and leaves in
  // OnDisable), so finding the one on an object costs no component search.
  void Add(Canvas* canvas);
  void Remove(Canvas* canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // The enabled canvas or scaler on `go` (the first enabled, should it hold more); null:
  // none.
  Canvas* EnabledCanvasOn(const GameObject* go) const;
  void Add(CanvasScaler* scaler);
  void Remove(CanvasScaler* scaler);
  CanvasScaler* EnabledScalerOn(const GameObject* go) const;
  void Add(LayoutController* controller);
  void Remove(LayoutController* controller);
  size_t controllerCount() const { return controllers_.size(); }
  void MarkDirty(LayoutController* controller);
  size_t dirtyCount() const { return dirty_.size(); }

  // Root screen-space canvases cover the screen.
  void PlaceCanvases();
  // The frame's layout step.
  void Run();
  // Layout rounds run by the last step (0 when nothing was marked).
  int lastRounds() const { return lastRounds_; }

 private:
  void RefreshTopRects(Transform* t);

  World& world_;
  std::vector<Canvas*> canvases_;
  std::vector<CanvasScaler*> scalers_;
  std::vector<LayoutController*> controllers_;
  std::vector<LayoutController*> dirty_;
  struct Entry {
    int depth;
    uint32_t seq;
    LayoutController* controller;  // null once removed during the pass
  };
  std::vector<Entry> pass_;  // kept for its storage
  Vector2 screen_{-1, -1};
  int lastRounds_ = 0;
};

}  // namespace engine
