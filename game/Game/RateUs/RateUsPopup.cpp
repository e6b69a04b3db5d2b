#include "game/Game/RateUs/RateUsPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

void RateUsPopup::Register(engine::Registry& r) {
  r.Add<RateUsPopup, ZK_Popup::ZKPopup>("RateUsPopup")
      .Field("_dstThreshold", &RateUsPopup::_dstThreshold)
      .Field("_buttonRate", &RateUsPopup::_buttonRate)
      .Field("_countStarRate", &RateUsPopup::_countStarRate)
      .Field("_arrStarLight", &RateUsPopup::_arrStarLight);
}

void RateUsPopup::OnEnable() {
  _colorClear.a = 0;
  _colorHighlight.a = 0.5f;
  HideAllStar();
  if (_buttonRate) _buttonRate->SetInteractable(false);
}

void RateUsPopup::Update() { SearchStarFromDistance(); }

void RateUsPopup::SearchStarFromDistance() {
  engine::Vector3 point;
  if (!PointerPoint(point)) return;  // no space to compare in: keep the current choice
  int candidate = _countStarRate ? _countStarRate->intValue : -1;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < _arrStarLight.size(); ++i) {
    engine::Image* star = _arrStarLight[i].Get();
    if (!star) continue;
    const engine::Vector3 at = star->transform()->position();
    const float dx = point.x - at.x;
    const float dy = point.y - at.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Strictly nearer only, so the first of equally near stars wins.
    if (d <= _dstThreshold && d < best) {
      candidate = static_cast<int>(i);
      best = d;
    }
  }
  SelectedStar(candidate);
}

// Stars drawn by a canvas are compared in that canvas's world space: screen pixels for an
// overlay canvas, the camera's plane for a camera canvas. Stars outside any canvas, or
// on a camera canvas whose camera is gone, use the main camera.
bool RateUsPopup::PointerPoint(engine::Vector3& point) const {
  const engine::Vector3 screen = engine::Input::Of(world()).mousePosition();
  if (const engine::Canvas* canvas = engine::Canvas::Enclosing(gameObject()))
    if (canvas->rootCanvas()->ScreenToCanvasPoint({screen.x, screen.y}, point)) return true;
  engine::Camera* camera = engine::Camera::main(world());
  if (!camera) return false;
  point = camera->ScreenToWorldPoint(screen);
  return true;
}

void RateUsPopup::SelectedStar(int index) {
  const int last = static_cast<int>(_arrStarLight.size()) - 1;
  const int i = std::min(index, last);
  if (_countStarRate) _countStarRate->intValue = i;
  if (_buttonRate) _buttonRate->SetInteractable(i > 0);
  for (int k = 0; k <= last; ++k)
    if (engine::Image* star = _arrStarLight[static_cast<size_t>(k)].Get())
      star->SetColor(k <= i ? _colorStar : _colorClear);
}

void RateUsPopup::HideAllStar() {
  for (const auto& star : _arrStarLight)
    if (star) star->SetColor(_colorClear);
}
