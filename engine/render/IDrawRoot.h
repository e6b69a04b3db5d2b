#pragma once
// A component that roots a tree of canvas drawables (a root canvas). After the scene the
// renderer draws every active draw root in the order the pointer sees them (camera roots
// before overlays, then camera depth, drawOrder, tree order), each tree in hierarchy order
// (see ICanvasDrawable). Render knows no UI: a UI root describes itself through this.

namespace engine {

class Camera;

class IDrawRoot {
 public:
  virtual ~IDrawRoot() = default;
  // This component roots a tree of its own this frame (a nested canvas does not).
  virtual bool IsDrawRoot() const = 0;
  // Called on each root as the frame is collected: roots follow the screen, even between frames.
  virtual void PrepareDraw() {}
  // Drawn over the scene in screen pixels.
  virtual bool DrawsOverlay() const = 0;
  // The camera that shows the tree; none for an overlay, and a non-overlay without one is not drawn.
  virtual Camera* DrawCamera() const = 0;
  virtual int DrawOrder() const = 0;
};

}  // namespace engine
