/*
 * Measures a row of children and then places them, one axis at a time. CalculateLayoutInput
 * gathers the children and caches the row's totals; SetLayout turns those totals and the group's
 * actual size into positions, then drops the cached state for that axis. Along x the children
 * share the width in sequence, while along y each is fitted into the height on its own. The same
 * totals answer GetLayoutSizes, which is how a group nested in another group reports its needs.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// Clamps with the lower bound winning when the bounds cross.
float ClampLowFirst(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Puts a child `pos` in from the parent's left edge (axis 0) or top edge (axis 1).
void PlaceAlongAxis(RectTransform* child, int axis, float pos, float size, float scale) {
  child->SetAnchorMin({0, 1});
  child->SetAnchorMax({0, 1});
  Vector2 sd = child->sizeDelta();
  SetAxis(sd, axis, size);
  child->SetSizeDelta(sd);
  Vector2 ap = child->anchoredPosition();
  const float pivot = Axis(child->pivot(), axis);
  SetAxis(ap, axis, axis == 0 ? pos + size * pivot * scale : -pos - size * (1 - pivot) * scale);
  child->SetAnchoredPosition(ap);
}

}  // namespace

// Reversing the gathered list is all that reverseArrangement needs, since placement follows list
// order.
void HorizontalLayoutGroup::GatherChildren(std::vector<RectTransform*>& out) const {
  out.clear();
  for (Transform* t : transform()->children())
    if (RectTransform* rt = RectTransform::Of(t); rt && rt->gameObject()->activeSelf() && rt->IsAlive())
      out.push_back(rt);
  if (reverseArrangement_) std::reverse(out.begin(), out.end());
}

HorizontalLayoutGroup::Sizes HorizontalLayoutGroup::ChildSizes(RectTransform* child, int axis) const {
  Sizes s;
  const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  // An uncontrolled child has equal minimum and preferred sizes, so a tight row does not shrink
  // its cell.
  if (!control) {
    s.min = s.preferred = Axis(child->sizeDelta(), axis);
  } else {
    // Every enabled layout element on the child has its say; the largest wins.
    for (const auto& c : child->gameObject()->components()) {
      auto* e = dynamic_cast<const ILayoutElement*>(c.get());
      if (!e || !c->enabled()) continue;
      Sizes one;
      e->GetLayoutSizes(axis, one.min, one.preferred, one.flexible);
      s.min = std::max(s.min, one.min);
      s.preferred = std::max(s.preferred, one.preferred);
      s.flexible = std::max(s.flexible, one.flexible);
    }
    // Layout elements are merged field by field, so one may supply the minimum and another a
    // smaller preferred size; this keeps min <= preferred.
    s.preferred = std::max(s.min, s.preferred);
  }
  // Raises the share to at least 1 and leaves a larger one alone, so a child asking for 3 still
  // gets three times the share of a child that asks for none.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

HorizontalLayoutGroup::Sizes HorizontalLayoutGroup::Totals(int axis,
                                                           const std::vector<RectTransform*>& children) const {
  const float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
  // Padding is in the totals from the start, so an empty group still asks for its padding.
  Sizes total{pad, pad, 0};
  for (RectTransform* child : children) {
    Sizes s = ChildSizes(child, axis);
    if (useScale) {
      const float k = Axis(child->localScale(), axis);
      s.min *= k;
      s.preferred *= k;
      s.flexible *= k;
    }
    if (axis == 1) {  // across the row: the tallest child decides
      total.min = std::max(total.min, s.min + pad);
      total.preferred = std::max(total.preferred, s.preferred + pad);
      total.flexible = std::max(total.flexible, s.flexible);
    } else {
      total.min += s.min + spacing_;
      total.preferred += s.preferred + spacing_;
      total.flexible += s.flexible;
    }
  }
  // The loop adds a gap after each child, one more than there are gaps between them. With padding
  // 20, spacing 10 and three children of 50, the sum 200 comes back to 190.
  if (axis == 0 && !children.empty()) {
    total.min -= spacing_;
    total.preferred -= spacing_;
  }
  total.preferred = std::max(total.min, total.preferred);
  return total;
}

void HorizontalLayoutGroup::GetLayoutSizes(int axis, float& min, float& preferred, float& flexible) const {
  Sizes t;
  // In the parents-first half a parent asks again while this group's totals are still cached.
  // Outside a pass they are worked out into a local list, leaving children_ and the cache
  // untouched.
  if (inputReady_[axis]) {
    t = totals_[axis];
  } else {
    std::vector<RectTransform*> children;
    GatherChildren(children);
    t = Totals(axis, children);
  }
  min = t.min;
  preferred = t.preferred;
  flexible = t.flexible;
}

// Padding is added back so that the spare space is what remains after both content and padding.
// With width 300, left 10, right 20, content 100 and alignment 0.5, the spare 170 gives 10 + 85 =
// 95.
float HorizontalLayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const RectTransform* rt = RectTransform::Of(transform());
  const float required =
      requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
  const float available = rt ? Axis(rt->size(), axis) : 0.0f;
  return static_cast<float>(axis == 0 ? padding_.left : padding_.top) +
         (available - required) * AlignmentOnAxis(childAlignment_, axis);
}

void HorizontalLayoutGroup::SetChildrenAlongAxis(int axis) {
  RectTransform* self = RectTransform::Of(transform());
  if (!self) return;
  if (!inputReady_[axis]) CalculateLayoutInput(axis);
  const std::vector<RectTransform*>& children = children_;
  const float size = Axis(self->size(), axis);
  const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
  const float alignment = AlignmentOnAxis(childAlignment_, axis);
  const float pad = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());

  if (axis == 1) {
    const float inner = size - pad;
    for (RectTransform* child : children) {
      const Sizes s = ChildSizes(child, axis);
      const float scale = useScale ? Axis(child->localScale(), axis) : 1.0f;
      // A flexible child may grow to fill the inner height; any other stops at its preferred
      // height, and StartOffset aligns what is left.
      const float required = ClampLowFirst(inner, s.min, s.flexible > 0 ? size : s.preferred);
      const float start = StartOffset(axis, required * scale);
      if (control) {
        PlaceAlongAxis(child, axis, start, required, scale);
      } else {
        const float own = Axis(child->sizeDelta(), axis);
        PlaceAlongAxis(child, axis, start + (required - own) * alignment, own, scale);
      }
    }
    return;
  }

  const Sizes total = totals_[axis];
  float pos = static_cast<float>(padding_.left);
  float flexibleShare = 0;
  // Surplus is either shared out or, when no child is flexible, used to shift the whole row. Width
  // 300, spacing 10 and two children preferring 100 with flexible 1 leave 90, so each cell is 145
  // and they start at 0 and 155.
  const float surplus = size - total.preferred;
  if (surplus > 0) {
    if (total.flexible == 0)
      pos = StartOffset(axis, total.preferred - pad);
    else if (total.flexible > 0)
      flexibleShare = surplus / total.flexible;
  }
  float minToPreferred = 0;
  // When the row is too narrow, all cells shrink by the same fraction between minimum and
  // preferred. Totals of 100 and 200 in a width of 150 give 0.5, so a child with 20 and 60 gets
  // 40. The test above avoids dividing by zero.
  if (total.min != total.preferred) minToPreferred = mathf::Clamp01((size - total.min) / (total.preferred - total.min));
  for (RectTransform* child : children) {
    const Sizes s = ChildSizes(child, axis);
    const float scale = useScale ? Axis(child->localScale(), axis) : 1.0f;
    const float cell = mathf::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleShare;
    if (control) {
      PlaceAlongAxis(child, axis, pos, cell, scale);
    } else {
      const float own = Axis(child->sizeDelta(), axis);
      PlaceAlongAxis(child, axis, pos + (cell - own) * alignment, own, scale);
    }
    // Cells are in the child's unscaled units, so the step applies the scale that Totals also
    // counted.
    pos += cell * scale + spacing_;
  }
}

// Along y, children_ is reused while the x totals are still pending; once SetLayout(0) has cleared
// them, y gathers again.
void HorizontalLayoutGroup::CalculateLayoutInput(int axis) {
  // Children are gathered once a pass, along x; y reuses them.
  if (axis == 0 || !inputReady_[0]) GatherChildren(children_);
  totals_[axis] = Totals(axis, children_);
  inputReady_[axis] = true;
}

void HorizontalLayoutGroup::SetLayout(int axis) {
  SetChildrenAlongAxis(axis);
  // What the children need is read afresh next time; they may change in between.
  inputReady_[axis] = false;
}

// Measures again even if totals are cached, so a direct call sees the children as they are now.
void HorizontalLayoutGroup::SetLayoutHorizontal() {
  CalculateLayoutInput(0);
  SetLayout(0);
}

void HorizontalLayoutGroup::SetLayoutVertical() {
  CalculateLayoutInput(1);
  SetLayout(1);
}

void HorizontalLayoutGroup::Register(Registry& r) {
  r.Add<HorizontalLayoutGroup, LayoutController>("HorizontalLayoutGroup")
      .Field("padding", &HorizontalLayoutGroup::padding_)
      .Field("spacing", &HorizontalLayoutGroup::spacing_)
      .Field("childAlignment", &HorizontalLayoutGroup::childAlignment_)
      .Field("reverseArrangement", &HorizontalLayoutGroup::reverseArrangement_)
      .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth_)
      .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight_)
      .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth_)
      .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight_)
      .Field("childScaleWidth", &HorizontalLayoutGroup::childScaleWidth_)
      .Field("childScaleHeight", &HorizontalLayoutGroup::childScaleHeight_)
      .Method("set_spacing", &HorizontalLayoutGroup::SetSpacing)
      .Method("SetLayoutHorizontal", &HorizontalLayoutGroup::SetLayoutHorizontal)
      .Method("SetLayoutVertical", &HorizontalLayoutGroup::SetLayoutVertical);
}

}  // namespace engine
