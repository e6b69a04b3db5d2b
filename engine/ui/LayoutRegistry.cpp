#include "engine/ui/LayoutRegistry.h"

#include <algorithm>
#include <memory>

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutController.h"

namespace engine {

namespace {
// Nested controllers resized by their parents settle within a round per level; more than
// this means controllers that keep changing each other.
constexpr int kMaxRounds = 8;

template <class T>
void Erase(std::vector<T*>& v, T* item) {
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

int Depth(const Transform* t) {
  int d = 0;
  for (; t; t = t->parent()) ++d;
  return d;
}
}  // namespace

LayoutRegistry& LayoutRegistry::Of(World& world) {
  if (auto* r = world.TryGet<LayoutRegistry>()) return *r;
  return world.Install<LayoutRegistry>(std::make_unique<LayoutRegistry>(world));
}

const LayoutRegistry* LayoutRegistry::Find(const World& world) { return world.TryGet<LayoutRegistry>(); }

void LayoutRegistry::Add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}
void LayoutRegistry::Remove(Canvas* canvas) { Erase(canvases_, canvas); }

Canvas* LayoutRegistry::EnabledCanvasOn(const GameObject* go) const {
  for (Canvas* c : canvases_)
    if (c->gameObject() == go) return c;
  return nullptr;
}

void LayoutRegistry::Add(CanvasScaler* scaler) {
  if (std::find(scalers_.begin(), scalers_.end(), scaler) == scalers_.end()) scalers_.push_back(scaler);
}
void LayoutRegistry::Remove(CanvasScaler* scaler) { Erase(scalers_, scaler); }

CanvasScaler* LayoutRegistry::EnabledScalerOn(const GameObject* go) const {
  for (CanvasScaler* s : scalers_)
    if (s->gameObject() == go) return s;
  return nullptr;
}

void LayoutRegistry::Add(LayoutController* c) {
  if (std::find(controllers_.begin(), controllers_.end(), c) == controllers_.end()) controllers_.push_back(c);
}

void LayoutRegistry::Remove(LayoutController* c) {
  Erase(controllers_, c);
  Erase(dirty_, c);
  for (Entry& e : pass_)
    if (e.controller == c) e.controller = nullptr;
}

void LayoutRegistry::MarkDirty(LayoutController* c) { dirty_.push_back(c); }

void LayoutRegistry::PlaceCanvases() {
  // Placing a canvas enables and disables nothing, so the list holds still meanwhile.
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled()) c->UpdateScreenPlacement();
}

void LayoutRegistry::RefreshTopRects(Transform* t) {
  if (const RectTransform* rt = RectTransform::Of(t)) {
    (void)rt->rect();  // a rect with no rect above rereads the screen and marks all below it
    return;
  }
  for (Transform* c : t->children()) RefreshTopRects(c);
}

void LayoutRegistry::Run() {
  if (world_.ScreenSize() != screen_) {
    screen_ = world_.ScreenSize();
    for (GameObject* root : world_.AllRoots()) RefreshTopRects(root->transform());
  }
  PlaceCanvases();
  lastRounds_ = 0;
  while (!dirty_.empty() && lastRounds_ < kMaxRounds) {
    ++lastRounds_;
    pass_.clear();
    for (LayoutController* c : dirty_) {
      c->dirty_ = false;
      pass_.push_back({Depth(c->transform()), static_cast<uint32_t>(pass_.size()), c});
    }
    dirty_.clear();
    // Shallow first; at equal depth in the order they were marked.
    std::sort(pass_.begin(), pass_.end(),
              [](const Entry& a, const Entry& b) { return a.depth != b.depth ? a.depth < b.depth : a.seq < b.seq; });
    for (int axis = 0; axis < 2; ++axis) {
      for (size_t i = pass_.size(); i-- > 0;)
        if (LayoutController* c = pass_[i].controller) c->CalculateLayoutInput(axis);
      for (const Entry& e : pass_)
        if (LayoutController* c = e.controller) {
          c->laying_ = true;
          c->SetLayout(axis);
          c->laying_ = false;
        }
    }
  }
  // Whatever still moves waits for the next frame rather than holding this one.
  pass_.clear();
}

}  // namespace engine
