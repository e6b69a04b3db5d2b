#pragma once
// A recycling scroller: a list of cells along one direction inside this object's
// rectangle (the viewport), of which only those that show exist as views. A delegate
// says how many cells there are, how long each is, and fills a view for a data index;
// views leaving the viewport are switched off and handed out again, by template, for the
// cells coming in. So a list of 10,000 costs what a list of 10 costs, per frame.
//
// Dragging (mouse or finger) moves the list with the pointer and lets it glide on with
// inertia after release; past either end it stretches (less the further it goes) and
// springs back. The wheel moves it by scrollSensitivity per step. A tap that does not
// drag goes to the cell under it (the event system's drag threshold). What lies outside
// the viewport is clipped (a RectMask2D is added when the object has none).
//
// Positions are in the viewport's layout units. The scroll position is how far the
// viewport's leading edge (top, or left) is from the start of the list.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IScrollHandler.h"
#include "engine/reflect/Codec.h"
#include "engine/ui/IEnhancedScrollerDelegate.h"
#include "engine/ui/RectOffset.h"

namespace engine {

class EnhancedScrollerCellView;
class RectTransform;
class Registry;

class EnhancedScroller : public Component,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
 public:
  enum class ScrollDirection { Vertical = 0, Horizontal = 1 };
  enum class MovementType { Elastic = 0, Clamped = 1 };

  static void Register(Registry& r);

  void SetDelegate(IEnhancedScrollerDelegate* d);
  IEnhancedScrollerDelegate* Delegate() const;

  ScrollDirection scrollDirection() const { return scrollDirection_; }
  void SetScrollDirection(ScrollDirection d) { scrollDirection_ = d; }
  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  const RectOffset& padding() const { return padding_; }
  void SetPadding(RectOffset p) { padding_ = p; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType m) { movementType_ = m; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float r) { decelerationRate_ = r; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float s) { scrollSensitivity_ = s; }

  // Asks the delegate again for the count and the sizes, recycles every view and shows
  // the cells at scrollPositionFactor (0: the start, 1: the end) of the scrollable length.
  void ReloadData(float scrollPositionFactor = 0);
  // Moves at once so that the point cellOffset (0..1) along the cell of dataIndex lies at
  // scrollerOffset (0..1) along the viewport: 0 and 0 put the cell's leading edge at the
  // viewport's, 0.5 and 0.5 centre it. Kept within the list's ends; an index outside the
  // list goes to the nearest cell.
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0);
  // A view for the template: a recycled one made from it when there is one, else a new
  // one. The delegate fills it; the scroller places and shows it.
  EnhancedScrollerCellView* GetCellView(EnhancedScrollerCellView* cellTemplate);
  // The view showing dataIndex now, or null.
  EnhancedScrollerCellView* GetCellViewAtDataIndex(int dataIndex) const;
  // Recycles every view shown.
  void ClearActive();
  // Asks every view shown to fill itself again.
  void RefreshActiveCellViews();

  float scrollPosition() const { return position_; }
  // Moves the list at once (kept within its ends) and stops any gliding.
  void SetScrollPosition(float position);
  // The furthest the scroll position goes: the list's length less the viewport's.
  float ScrollSize() const;
  float viewportSize() const;
  float contentSize() const { return contentSize_; }
  int numberOfCells() const { return static_cast<int>(sizes_.size()); }
  float velocity() const { return velocity_; }
  bool isDragging() const { return dragging_; }
  // Views shown now; views ever made (shown or waiting to be recycled).
  int activeCellCount() const { return static_cast<int>(active_.size()); }
  int createdCellCount() const { return created_; }
  // The object the cell views live under; it moves as the list scrolls.
  RectTransform* container() const;

  void Awake() override;
  void LateUpdate() override;
  void OnRectTransformDimensionsChange() override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void OnScroll(const PointerEventData& e) override;

 private:
  void EnsureContainer();
  void Recycle(EnhancedScrollerCellView* view);
  void Place(EnhancedScrollerCellView* view, int dataIndex) const;
  // Moves the list (no clamping) and brings the views in line with what now shows.
  void MoveTo(float position);
  void UpdateVisible();
  void DropDestroyed();
  // The pointer's place along the scroll axis, in the viewport's units, growing as the list scrolls on.
  bool PointerAlongAxis(Vector2 screen, float& out) const;
  float Overshoot(float position) const;
  bool vertical() const { return scrollDirection_ == ScrollDirection::Vertical; }
  float leadingPadding() const { return static_cast<float>(vertical() ? padding_.top : padding_.left); }
  float trailingPadding() const { return static_cast<float>(vertical() ? padding_.bottom : padding_.right); }

  ScrollDirection scrollDirection_ = ScrollDirection::Vertical;
  float spacing_ = 0;
  RectOffset padding_;
  MovementType movementType_ = MovementType::Elastic;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;  // velocity kept after one second
  float elasticity_ = 0.1f;          // seconds to spring back
  float scrollSensitivity_ = 40;

  IEnhancedScrollerDelegate* delegate_ = nullptr;
  Ref<Object> delegateOwner_;  // the delegate's object: a destroyed one is no delegate
  Ref<GameObject> container_;
  std::vector<float> sizes_;
  std::vector<float> starts_;  // each cell's leading edge from the list's start
  float contentSize_ = 0;
  float position_ = 0;
  float velocity_ = 0;
  float previous_ = 0;  // the position at the last LateUpdate, for the drag's velocity
  bool dragging_ = false;
  float dragStartPosition_ = 0;
  float dragStartPointer_ = 0;
  std::vector<Ref<EnhancedScrollerCellView>> active_;  // by data index
  std::vector<Ref<EnhancedScrollerCellView>> recycled_;
  int first_ = 0, last_ = -1;  // the data indices shown
  int created_ = 0;
};

template <>
struct EnumNames<EnhancedScroller::ScrollDirection> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, EnhancedScroller::ScrollDirection> names[] = {
      {"Vertical", EnhancedScroller::ScrollDirection::Vertical},
      {"Horizontal", EnhancedScroller::ScrollDirection::Horizontal}};
};

template <>
struct EnumNames<EnhancedScroller::MovementType> {
  static constexpr bool defined = true;
  static constexpr std::pair<const char*, EnhancedScroller::MovementType> names[] = {
      {"Elastic", EnhancedScroller::MovementType::Elastic}, {"Clamped", EnhancedScroller::MovementType::Clamped}};
};

}  // namespace engine
