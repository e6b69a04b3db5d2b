/*
 * Converts remaining time to an image's fill amount through a cached factor.
 * _Inspector_ReturnDefault has to run before the first _Inspector_Fill, because _percent is 0
 * until then.
 */
#include "game/Utility/Time/TimeLimitedUIImage.h"

#include "engine/reflect/Registry.h"

void TimeLimitedUIImage::Register(engine::Registry& r) {
  using Self = TimeLimitedUIImage;
  r.Add<Self, engine::Component>("TimeLimitedUIImage")
      .Field("_totalTime", &Self::_totalTime)
      .Field("_fillImage", &Self::_fillImage)
      .Method("_Inspector_ReturnDefault", &Self::_Inspector_ReturnDefault)
      .Method("_Inspector_Fill", &Self::_Inspector_Fill);
}

engine::Image* TimeLimitedUIImage::GetImage() {
  // Looked up on this object when no image is set, then kept in the field for later calls.
  if (!_fillImage) _fillImage = engine::Ref<engine::Image>(GetComponent<engine::Image>());
  return _fillImage.Get();
}

void TimeLimitedUIImage::_Inspector_ReturnDefault() {
  // A total of 5 gives 0.2, so a remaining time of 2.5 fills the image to 0.5. A later change of
  // _totalTime counts from the next call on.
  _percent = 1 / _totalTime;
  if (engine::Image* image = GetImage()) image->SetFillAmount(1);
}

void TimeLimitedUIImage::_Inspector_Fill(float time) {
  if (engine::Image* image = GetImage()) image->SetFillAmount(_percent * time);
}
