#include "engine/ui/EventSystem.h"

#include <array>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/IBeginDragHandler.h"
#include "engine/input/IDragHandler.h"
#include "engine/input/IEndDragHandler.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/input/IPointerUpHandler.h"
#include "engine/input/IScrollHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TypeMarks.h"

namespace engine {

namespace {

template <class Handler>
constexpr std::uint32_t kMark = 0;
template <>
constexpr std::uint32_t kMark<IPointerDownHandler> = TypeMarks::kPointerDown;
template <>
constexpr std::uint32_t kMark<IPointerUpHandler> = TypeMarks::kPointerUp;
template <>
constexpr std::uint32_t kMark<IPointerClickHandler> = TypeMarks::kPointerClick;
template <>
constexpr std::uint32_t kMark<IBeginDragHandler> = TypeMarks::kBeginDrag;
template <>
constexpr std::uint32_t kMark<IDragHandler> = TypeMarks::kDrag;
template <>
constexpr std::uint32_t kMark<IEndDragHandler> = TypeMarks::kEndDrag;
template <>
constexpr std::uint32_t kMark<IScrollHandler> = TypeMarks::kScroll;

template <class Handler>
bool HasHandler(const GameObject* go) {
  static_assert(kMark<Handler> != 0, "a handler kind without a mark");
  for (const auto& c : go->components())
    if (TypeMarks::Has(*c, kMark<Handler>) && c->isActiveAndEnabled()) return true;
  return false;
}

// The first object from `from` upward with an enabled handler of this kind.
template <class Handler>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
    if (t->gameObject()->activeInHierarchy() && HasHandler<Handler>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Tells every handler on `go` that is enabled when the event begins, all of them even
// when an earlier one hides the object (a button closing its own popup still has its
// click sound played). They are held by reference first, on the stack for the usual few:
// a drag tells its handler on every move.
template <class Handler, class Fn>
void Execute(GameObject* go, Fn&& fn) {
  if (!go) return;
  constexpr size_t kInline = 8;
  std::array<Ref<Component>, kInline> inlineTargets;
  std::vector<Ref<Component>> moreTargets;
  size_t n = 0;
  for (const auto& c : go->components()) {
    if (!TypeMarks::Has(*c, kMark<Handler>) || !c->isActiveAndEnabled()) continue;
    if (n < kInline)
      inlineTargets[n] = Ref<Component>(c.get());
    else
      moreTargets.emplace_back(c.get());
    ++n;
  }
  for (size_t i = 0; i < n; ++i) {
    Component* c = i < kInline ? inlineTargets[i].Get() : moreTargets[i - kInline].Get();
    if (!c) continue;  // destroyed at once by an earlier handler
    fn(*dynamic_cast<Handler*>(c));
  }
}

}  // namespace

EventSystem& EventSystem::Of(World& world) { return world.Get<EventSystem>(); }

void EventSystem::Install(World& world) {
  if (world.TryGet<EventSystem>()) return;
  world.Install<EventSystem>(std::make_unique<EventSystem>()).world_ = &world;
  Input::Install(world);
  Input::Of(world).SetPointerSink([&world](const Input::Event& e) { Of(world).HandlePointer(e); });
}

Graphic* EventSystem::Raycast(Vector2 p, Vector3* worldPoint) {
  if (!world_) return nullptr;
  // Canvases follow the screen and their cameras; place them before testing against them.
  Canvas::PlaceAll(*world_);

  RaycastState st;
  st.screen = p;
  // Tree order, as drawn: later scenes' roots after earlier ones', the persistent scene last.
  for (const auto& scene : world_->scenes())
    if (!scene->isPersistent())
      for (GameObject* root : scene->roots()) RaycastTree(root, st);
  for (const auto& scene : world_->scenes())
    if (scene->isPersistent())
      for (GameObject* root : scene->roots()) RaycastTree(root, st);
  Graphic* best = st.best;
  const Vector3 bestPoint = st.bestPoint;
  if (best && worldPoint) *worldPoint = bestPoint;
  return best;
}

// A walk of its own rather than a search of the world: a drag raycasts on every move.
void EventSystem::RaycastTree(GameObject* go, RaycastState& st) {
  if (!go->IsAlive() || !go->activeInHierarchy()) return;
  for (const auto& c : go->components()) {
    if (!TypeMarks::Has(*c, TypeMarks::kGraphic)) continue;
    auto* g = static_cast<Graphic*>(c.get());
    ++st.index;
    if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
    Canvas* canvas = g->canvas();
    if (!canvas) continue;
    Canvas* root = canvas->rootCanvas();
    Vector3 wp;
    if (!root->ScreenToCanvasPoint(st.screen, wp)) continue;
    if (!CanvasGroup::AllowsRaycasts(g->gameObject()) || !g->Raycast(wp)) continue;
    const Camera* cam = root->viewCamera();
    const RaycastState::Key key{root->isOverlay() ? 1 : 0, cam ? cam->depth() : 0.0f, root->sortingOrder(), st.index};
    if (!st.best || key > st.bestKey) {
      st.best = g;
      st.bestKey = key;
      st.bestPoint = wp;
    }
  }
  for (Transform* child : go->transform()->children()) RaycastTree(child->gameObject(), st);
}

GameObject* EventSystem::ObjectUnder(Vector2 p) {
  Graphic* g = Raycast(p);
  return g ? g->gameObject() : nullptr;
}

void EventSystem::HandlePointer(const Input::Event& e) {
  switch (e.kind) {
    case Input::Event::Kind::PointerDown:
      PointerDown(e.position);
      break;
    case Input::Event::Kind::PointerUp:
      PointerUp(e.position);
      break;
    case Input::Event::Kind::PointerMove:
      PointerMove(e.position);
      break;
    case Input::Event::Kind::Scroll:
      Scroll(e.position, e.scrollDelta);
      break;
    default:
      break;
  }
}

void EventSystem::PointerDown(Vector2 p) {
  Vector3 wp;
  Graphic* hit = Raycast(p, &wp);
  GameObject* hitObject = hit ? hit->gameObject() : nullptr;
  // The targets are found before any handler runs, since OnPointerDown may change the tree. They
  // can differ: a press on a button in a scrolling list clicks the button but drags the list.
  GameObject* down = FindHandler<IPointerDownHandler>(hitObject);
  GameObject* click = FindHandler<IPointerClickHandler>(hitObject);
  pressing_ = true;
  upTarget_ = Ref<GameObject>(FindHandler<IPointerUpHandler>(hitObject));
  clickTarget_ = Ref<GameObject>(click);

  data_ = PointerEventData{};
  data_.position = data_.pressPosition = p;
  data_.pointerEnter = Ref<GameObject>(hitObject);
  data_.pointerPress = Ref<GameObject>(down ? down : click);
  data_.pointerDrag = Ref<GameObject>(FindHandler<IDragHandler>(hitObject));
  data_.worldPosition = wp;
  const PointerEventData data = data_;
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(Vector2 p) {
  if (!pressing_) return;
  // Counted from the last move, not the press, so the first OnDrag carries just the final step;
  // pressPosition has the start.
  const Vector2 delta = p - data_.position;
  if (delta.x == 0 && delta.y == 0) return;
  data_.position = p;
  data_.delta = delta;
  GameObject* target = data_.pointerDrag.Get();
  // Without a drag target a move changes nothing: the press may wander and still click.
  if (!target) return;
  Vector3 wp;
  Graphic* hit = Raycast(p, &wp);
  data_.pointerEnter = Ref<GameObject>(hit ? hit->gameObject() : nullptr);
  data_.worldPosition = wp;
  if (!data_.dragging) {
    const Vector2 moved = p - data_.pressPosition;
    // Squared on both sides to spare a root. With a threshold of 10, a move of (6, 7) gives 85 and
    // waits, while (6, 8) gives 100 and drags.
    if (moved.x * moved.x + moved.y * moved.y < dragThreshold_ * dragThreshold_) return;
    data_.dragging = true;
    clickTarget_.Reset();
    // The pressed object loses the press to the drag target, so the up is sent now instead of
    // leaving it pressed. When it is the drag target itself, the up waits for the release.
    if (data_.pointerPress.Get() != target) {
      const PointerEventData up = data_;
      Execute<IPointerUpHandler>(upTarget_.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
      upTarget_.Reset();
    }
    data_.pointerPress.Reset();
    const PointerEventData begin = data_;
    Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
  }
  const PointerEventData drag = data_;
  // Looked up again, as OnBeginDrag may have destroyed the target.
  Execute<IDragHandler>(data_.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(drag); });
}

void EventSystem::PointerUp(Vector2 p) {
  if (!pressing_) return;
  // A release away from the last move is a move first, so a drag follows it to the end.
  PointerMove(p);
  // Cleared after the move above, which does nothing once pressing_ is false, and before the
  // handlers, so a release raised by one of them returns at once.
  pressing_ = false;
  Vector3 wp;
  Graphic* hit = Raycast(p, &wp);
  const Ref<GameObject> hitObject(hit ? hit->gameObject() : nullptr);

  data_.position = p;
  data_.pointerEnter = hitObject;
  data_.worldPosition = wp;
  const PointerEventData data = data_;
  const Ref<GameObject> click = clickTarget_;
  // Stays empty unless the threshold was crossed, so OnEndDrag is sent only after a begun drag.
  const Ref<GameObject> drag = data_.dragging ? data_.pointerDrag : Ref<GameObject>();
  Execute<IPointerUpHandler>(upTarget_.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  // An up handler may have changed what is under the pointer; ask again.
  GameObject* releasedOver = FindHandler<IPointerClickHandler>(hitObject.Get());
  // Press and release must lead to the same click handler: sliding from a button's label to its
  // icon still clicks, sliding off it doesn't. A drag has already cleared clickTarget_.
  if (click && releasedOver == click.Get()) {
    PointerEventData clicked = data;
    clicked.clickCount = 1;
    Execute<IPointerClickHandler>(click.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(clicked); });
  }
  Execute<IEndDragHandler>(drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  upTarget_.Reset();
  clickTarget_.Reset();
  data_ = PointerEventData{};
}

void EventSystem::Scroll(Vector2 p, Vector2 delta) {
  Vector3 wp;
  Graphic* hit = Raycast(p, &wp);
  GameObject* hitObject = hit ? hit->gameObject() : nullptr;
  GameObject* target = FindHandler<IScrollHandler>(hitObject);
  if (!target) return;
  // A fresh event, leaving data_ alone, so turning the wheel mid-drag doesn't disturb the press.
  PointerEventData data;
  data.position = p;
  data.scrollDelta = delta;
  data.pointerEnter = Ref<GameObject>(hitObject);
  data.worldPosition = wp;
  Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
}

}  // namespace engine
