#pragma once
// Empties a fill image as a countdown runs down (bound to its remaining-time callback).

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class TimeLimitedUIImage : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void _Inspector_ReturnDefault();
  void _Inspector_Fill(float time);

  float _totalTime = 5;
  engine::Ref<engine::Image> _fillImage;
  float _percent = 0;

 private:
  engine::Image* GetImage();
};
