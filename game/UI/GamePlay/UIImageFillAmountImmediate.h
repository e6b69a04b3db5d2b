#pragma once
// A fill bar set at once (no animation) from a current and a total amount, with labels
// reading "current/total" or just "current".

#include <vector>

#include "engine/base/Object.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIImageFillAmountImmediate : public engine::Component {
 public:
  static void Register(engine::Registry& r);

  void Start() override;

  void SetFillAmount(float totalAmount, float currentAmount);
  // Moves the bar only; the stored amounts (and so the labels) stay as they were.
  void SetCurrentFillAmount(float currentFillAmount);

  bool _usedIntProgress = false;
  bool _onlyShowCurrentAmount = false;
  float currentAmount = 0;
  float totalAmount = 0;
  float currentFillAmount = 0;
  std::vector<engine::Ref<engine::Text>> arrProgress;
  engine::Ref<engine::Image> _imageFillAmount;
  float percent = 0;

 private:
  void RefreshLabels();
};
