/*
 * Turns a scroll position into a set of cell views and keeps the two in step. ReloadData measures
 * the cells through the delegate into parallel arrays of starts and sizes; after that, wheel,
 * jumps, drags and glides all go through MoveTo, which shifts the container and lets UpdateVisible
 * swap views between the shown list and the pool. Drag events set the position directly, while
 * LateUpdate works out speed, glide and spring-back frame by frame. Setting a delegate loads
 * nothing by itself: ReloadData has to follow.
 */
#include "engine/ui/EnhancedScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EnhancedScrollerCellView.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {
// How far a list dragged `overshoot` past its end moves: less and less the further it goes,
// never more than the viewport.
float RubberBand(float overshoot, float viewSize) {
  // Guards the division below. Worked through: 100 past the end of a 200 viewport gives 1 -
  // 1/1.275, about 0.216, so the list shows about 43 past its end.
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(overshoot) * 0.55f / viewSize + 1)) * viewSize * (overshoot < 0 ? -1.0f : 1.0f);
}
// Below this speed (units per second) a gliding list stops.
constexpr float kRestSpeed = 1;
}  // namespace

void EnhancedScroller::SetDelegate(IEnhancedScrollerDelegate* d) {
  delegate_ = d;
  // A delegate that isn't an engine Object leaves this reference empty, and Delegate() then
  // returns null as if none were set.
  delegateOwner_ = Ref<Object>(dynamic_cast<Object*>(d));
}

IEnhancedScrollerDelegate* EnhancedScroller::Delegate() const { return delegateOwner_ ? delegate_ : nullptr; }

RectTransform* EnhancedScroller::container() const {
  GameObject* go = container_.Get();
  return go ? RectTransform::Of(go->transform()) : nullptr;
}

void EnhancedScroller::Awake() {
  EnsureContainer();
  if (!GetComponent<RectMask2D>()) gameObject()->AddComponent<RectMask2D>();
}

void EnhancedScroller::EnsureContainer() {
  if (container_ || !HasWorld()) return;
  container_ = Ref<GameObject>(world().CreateGameObject("Container", transform(), true));
}

float EnhancedScroller::viewportSize() const {
  const RectTransform* rt = RectTransform::Of(transform());
  if (!rt) return 0;
  const Vector2 s = rt->size();
  return vertical() ? s.y : s.x;
}

float EnhancedScroller::ScrollSize() const { return std::max(0.0f, contentSize_ - viewportSize()); }

void EnhancedScroller::ReloadData(float scrollPositionFactor) {
  EnsureContainer();
  ClearActive();
  sizes_.clear();
  starts_.clear();
  IEnhancedScrollerDelegate* d = Delegate();
  const int n = d ? std::max(0, d->GetNumberOfCells(*this)) : 0;
  float at = leadingPadding();
  for (int i = 0; i < n; ++i) {
    const float size = std::max(0.0f, d->GetCellViewSize(*this, i));
    starts_.push_back(at);
    sizes_.push_back(size);
    // Spacing goes between cells only. With leading padding 10, two cells of 50 and spacing 5, the
    // starts are 10 and 65 and the cells end at 115.
    at += size + (i + 1 < n ? spacing_ : 0.0f);
  }
  contentSize_ = at + trailingPadding();
  if (RectTransform* c = container()) {
    if (vertical()) {
      c->SetAnchorMin({0, 1});
      c->SetAnchorMax({1, 1});
      c->SetPivot({0, 1});
      c->SetSizeDelta({0, contentSize_});
    } else {
      c->SetAnchorMin({0, 0});
      c->SetAnchorMax({0, 1});
      c->SetPivot({0, 1});
      c->SetSizeDelta({contentSize_, 0});
    }
  }
  velocity_ = 0;
  // An empty range makes UpdateVisible, reached through MoveTo, see a change and fetch views even
  // when the same indices show as before.
  first_ = 0;
  last_ = -1;
  const float factor = std::isfinite(scrollPositionFactor) ? mathf::Clamp01(scrollPositionFactor) : 0.0f;
  position_ = previous_ = factor * ScrollSize();
  MoveTo(position_);
}

void EnhancedScroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset) {
  if (sizes_.empty()) return;
  const size_t i = static_cast<size_t>(std::clamp(dataIndex, 0, numberOfCells() - 1));
  // Centring a cell of 50 that starts at 500 in a 200 viewport: 500 + 25 - 100 = 425.
  SetScrollPosition(starts_[i] + sizes_[i] * cellOffset - viewportSize() * scrollerOffset);
}

void EnhancedScroller::SetScrollPosition(float position) {
  if (!std::isfinite(position)) return;
  velocity_ = 0;
  position_ = previous_ = std::clamp(position, 0.0f, ScrollSize());
  MoveTo(position_);
}

EnhancedScrollerCellView* EnhancedScroller::GetCellView(EnhancedScrollerCellView* cellTemplate) {
  if (!cellTemplate) return nullptr;
  EnsureContainer();
  const std::string& id = cellTemplate->cellIdentifier();
  // Backward, so erasing a destroyed view doesn't skip another, and the view recycled last is
  // handed out first.
  for (size_t i = recycled_.size(); i-- > 0;) {
    EnhancedScrollerCellView* v = recycled_[i].Get();
    if (!v) {
      recycled_.erase(recycled_.begin() + static_cast<long>(i));
      continue;
    }
    if (id.empty() ? v->template_ == cellTemplate : v->cellIdentifier() == id) {
      recycled_.erase(recycled_.begin() + static_cast<long>(i));
      return v;
    }
  }
  EnhancedScrollerCellView* v = world().Instantiate(cellTemplate, container() ? container() : transform());
  if (!v) return nullptr;
  v->template_ = cellTemplate;
  ++created_;
  return v;
}

EnhancedScrollerCellView* EnhancedScroller::GetCellViewAtDataIndex(int dataIndex) const {
  for (const auto& ref : active_)
    if (EnhancedScrollerCellView* v = ref.Get(); v && v->dataIndex == dataIndex) return v;
  return nullptr;
}

void EnhancedScroller::DropDestroyed() {
  active_.erase(std::remove_if(active_.begin(), active_.end(), [](const auto& r) { return !r; }), active_.end());
}

void EnhancedScroller::Recycle(EnhancedScrollerCellView* v) {
  if (!v || !v->IsAlive()) return;
  v->active = false;
  v->gameObject()->SetActive(false);
  // Pooled only after it is switched off, so code that runs on deactivation and asks for a view
  // can't be given this one.
  recycled_.emplace_back(v);
}

void EnhancedScroller::ClearActive() {
  // Switching a view off runs its code, which may reach back here: work on a copy.
  std::vector<Ref<EnhancedScrollerCellView>> shown;
  shown.swap(active_);
  for (const auto& v : shown) Recycle(v.Get());
  first_ = 0;
  last_ = -1;
}

void EnhancedScroller::RefreshActiveCellViews() {
  for (size_t i = 0; i < active_.size(); ++i)
    if (EnhancedScrollerCellView* v = active_[i].Get()) v->RefreshCellView();
}

void EnhancedScroller::Place(EnhancedScrollerCellView* v, int dataIndex) const {
  RectTransform* rt = RectTransform::Of(v->transform());
  if (!rt) return;
  const float start = starts_[static_cast<size_t>(dataIndex)];
  const float size = sizes_[static_cast<size_t>(dataIndex)];
  if (vertical()) {
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0, 1});
    // Anchored across the container's width, the cell takes only the padding off it. The offset is
    // negative because y grows upward while starts_ counts down from the top.
    rt->SetSizeDelta({-static_cast<float>(padding_.horizontal()), size});
    rt->SetAnchoredPosition({static_cast<float>(padding_.left), -start});
  } else {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({size, -static_cast<float>(padding_.vertical())});
    rt->SetAnchoredPosition({start, -static_cast<float>(padding_.top)});
  }
}

void EnhancedScroller::MoveTo(float position) {
  position_ = position;
  if (RectTransform* c = container()) c->SetAnchoredPosition(vertical() ? Vector2{0, position} : Vector2{-position, 0});
  UpdateVisible();
}

void EnhancedScroller::UpdateVisible() {
  const int n = numberOfCells();
  int first = 0, last = -1;
  const float view = viewportSize();
  if (n > 0 && view > 0) {
    const float lo = position_, hi = position_ + view;
    // The first cell whose trailing edge is past the viewport's leading edge.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), lo);
    first = static_cast<int>(it - starts_.begin()) - 1;
    if (first < 0) first = 0;
    // The search gave the last cell starting at or before lo. When lo lies in the gap after it,
    // the next one leads: cells of 50 with spacing 10 and lo 55 give cell 1, not 0.
    if (starts_[static_cast<size_t>(first)] + sizes_[static_cast<size_t>(first)] <= lo && first + 1 < n) ++first;
    last = first - 1;
    while (last + 1 < n && starts_[static_cast<size_t>(last + 1)] < hi) ++last;
    // Stretched past an end, or with only padding or a gap in view, no cell shows; 0 and -1 is the
    // one form of empty the comparison below relies on.
    if (last < first || starts_[static_cast<size_t>(first)] + sizes_[static_cast<size_t>(first)] <= lo ||
        starts_[static_cast<size_t>(first)] >= hi) {
      first = 0;
      last = -1;
    }
  }
  // Moves that keep the same cells in view end here: the views simply ride along with the
  // container.
  if (first == first_ && last == last_) return;

  DropDestroyed();
  // Views leaving first, so the ones coming in can take them.
  for (size_t i = active_.size(); i-- > 0;) {
    EnhancedScrollerCellView* v = active_[i].Get();
    if (v->dataIndex >= first && v->dataIndex <= last) continue;
    active_.erase(active_.begin() + static_cast<long>(i));
    Recycle(v);
  }
  // Recorded before the delegate runs, so a call back in for an unchanged range returns early
  // instead of recursing.
  first_ = first;
  last_ = last;
  IEnhancedScrollerDelegate* d = Delegate();
  if (!d) return;
  for (int index = first; index <= last; ++index) {
    auto before = [](const Ref<EnhancedScrollerCellView>& v, int i) { return v->dataIndex < i; };
    DropDestroyed();
    auto at = std::lower_bound(active_.begin(), active_.end(), index, before);
    if (at != active_.end() && (*at)->dataIndex == index) continue;
    EnhancedScrollerCellView* v = d->GetCellView(*this, index, index);
    // A cell left without a view stays blank until the visible range changes or is reset, as the
    // range already counts it as shown.
    if (!v || !v->IsAlive()) continue;
    v->dataIndex = index;
    v->cellIndex = index;
    v->active = true;
    // The list may have changed meanwhile (a delegate that reloads); look again.
    DropDestroyed();
    active_.insert(std::lower_bound(active_.begin(), active_.end(), index, before), Ref<EnhancedScrollerCellView>(v));
    if (RectTransform* c = container(); c && v->transform()->parent() != c) v->transform()->SetParent(c, false);
    Place(v, index);
    v->gameObject()->SetActive(true);
  }
}

float EnhancedScroller::Overshoot(float position) const {
  if (position < 0) return position;
  const float max = ScrollSize();
  return position > max ? position - max : 0.0f;
}

bool EnhancedScroller::PointerAlongAxis(Vector2 screen, float& out) const {
  Canvas* canvas = Canvas::Enclosing(gameObject());
  if (!canvas) return false;
  Vector3 world;
  if (!canvas->rootCanvas()->ScreenToCanvasPoint(screen, world)) return false;
  // Measured in this object's space, not the container's, which shifts with the drag and would
  // feed its own motion back.
  const Vector3 local = transform()->InverseTransformPoint(world);
  // Dragging up moves a vertical list on; dragging left moves a horizontal one on.
  out = vertical() ? local.y : -local.x;
  return true;
}

void EnhancedScroller::OnBeginDrag(const PointerEventData& e) {
  // Anchored at the press rather than the current position, so the distance covered before the
  // drag threshold counts once OnDrag follows.
  if (!isActiveAndEnabled() || !PointerAlongAxis(e.pressPosition, dragStartPointer_)) return;
  dragging_ = true;
  velocity_ = 0;
  // Picked up mid-stretch, the list goes on from where it shows.
  dragStartPosition_ = position_;
}

void EnhancedScroller::OnDrag(const PointerEventData& e) {
  float now = 0;
  if (!dragging_ || !PointerAlongAxis(e.position, now)) return;
  // Reckoned from the drag's start instead of the last event, so moving the pointer back retraces
  // the same positions.
  float target = dragStartPosition_ + (now - dragStartPointer_);
  const float over = Overshoot(target);
  if (over != 0) {
    if (movementType_ == MovementType::Clamped)
      target -= over;
    else
      target = target - over + RubberBand(over, viewportSize());
  }
  MoveTo(target);
}

void EnhancedScroller::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void EnhancedScroller::OnScroll(const PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  // A wheel turned away from the user goes back toward the start.
  const float steps = vertical() ? e.scrollDelta.y : (e.scrollDelta.x != 0 ? -e.scrollDelta.x : e.scrollDelta.y);
  SetScrollPosition(position_ - steps * scrollSensitivity_);
}

void EnhancedScroller::OnRectTransformDimensionsChange() {
  if (sizes_.empty()) return;
  if (!dragging_ && Overshoot(position_) != 0 && movementType_ == MovementType::Clamped)
    position_ = std::clamp(position_, 0.0f, ScrollSize());
  MoveTo(position_);
}

void EnhancedScroller::LateUpdate() {
  const float dt = world().time().unscaledDeltaTime;
  if (dt <= 0) return;
  // 8 units in a 0.016 s frame is 500 per second, blended in at 0.16, so from rest velocity_
  // becomes 80. Holding still before release lets it sink back, and the list hardly glides.
  if (dragging_) {
    // The pointer's recent speed, smoothed, for the glide after release.
    velocity_ = mathf::Lerp(velocity_, (position_ - previous_) / dt, std::min(1.0f, dt * 10));
    previous_ = position_;
    return;
  }
  const float over = Overshoot(position_);
  if (over != 0 && movementType_ == MovementType::Elastic) {
    const float bound = position_ - over;
    float next = mathf::SmoothDamp(position_, bound, velocity_, std::max(elasticity_, 1e-3f), INFINITY, dt);
    // Damping only approaches the bound, so the last hundredth is snapped to end the spring.
    if (std::abs(next - bound) < 0.01f) {
      next = bound;
      velocity_ = 0;
    }
    previous_ = next;
    MoveTo(next);
    return;
  }
  if (velocity_ == 0) return;
  // Tested after the spring, which therefore works without inertia too.
  if (!inertia_) {
    velocity_ = 0;
    return;
  }
  // The power makes the loss independent of frame rate: at 0.135, a speed of 1000 falls to 135
  // after one second, in however many frames.
  velocity_ *= std::pow(std::clamp(decelerationRate_, 0.0f, 1.0f), dt);
  if (std::abs(velocity_) < kRestSpeed) velocity_ = 0;
  float next = position_ + velocity_ * dt;
  // A Clamped glide lands exactly on the end; an Elastic one runs past it with its speed, and the
  // spring takes over next frame.
  if (movementType_ == MovementType::Clamped && Overshoot(next) != 0) {
    next -= Overshoot(next);
    velocity_ = 0;
  }
  previous_ = next;
  MoveTo(next);
}

void EnhancedScroller::Register(Registry& r) {
  r.Add<EnhancedScroller, Component>("EnhancedScroller")
      .Field("scrollDirection", &EnhancedScroller::scrollDirection_)
      .Field("spacing", &EnhancedScroller::spacing_)
      .Field("padding", &EnhancedScroller::padding_)
      .Field("movementType", &EnhancedScroller::movementType_)
      .Field("inertia", &EnhancedScroller::inertia_)
      .Field("decelerationRate", &EnhancedScroller::decelerationRate_)
      .Field("elasticity", &EnhancedScroller::elasticity_)
      .Field("scrollSensitivity", &EnhancedScroller::scrollSensitivity_)
      .Field("container", &EnhancedScroller::container_)
      .Method("ReloadData", &EnhancedScroller::ReloadData)
      .Method("ClearActive", &EnhancedScroller::ClearActive)
      .Method("RefreshActiveCellViews", &EnhancedScroller::RefreshActiveCellViews);
}

}  // namespace engine
