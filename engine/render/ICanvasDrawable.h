#pragma once
// A component that takes part in drawing its canvas tree, in hierarchy order. For each
// object the renderer calls BeginDraw on all of its drawables (scopes start there: a
// mask's clip, a group's alpha), then Draw on each, then draws the children, then calls
// EndDraw on each. Only enabled components on active objects are called.

namespace engine {

class RenderContext;

class ICanvasDrawable {
 public:
  virtual ~ICanvasDrawable() = default;
  virtual void BeginDraw(RenderContext& /*ctx*/) {}
  virtual void Draw(RenderContext& /*ctx*/) {}
  virtual void EndDraw(RenderContext& /*ctx*/) {}
};

}  // namespace engine
