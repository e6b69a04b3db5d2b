/*
 * Drives a fill image and a list of text labels from a pair of amounts. SetFillAmount stores the
 * amounts, derives the fraction from them, and then updates the image and the labels.
 * SetCurrentFillAmount goes straight to the image and rewrites the labels from whatever amounts
 * were stored last. The image and the single labels are optional, and missing ones are skipped.
 */
#include "game/UI/GamePlay/UIImageFillAmountImmediate.h"

#include <string>

#include "engine/base/Math.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Utility/StringBuilderUtility.h"

void UIImageFillAmountImmediate::Register(engine::Registry& r) {
  using Self = UIImageFillAmountImmediate;
  // SetFillAmount takes two amounts, more than an authored binding can pass.
  r.Add<Self, engine::Component>("UIImageFillAmountImmediate")
      .Field("_usedIntProgress", &Self::_usedIntProgress)
      .Field("_onlyShowCurrentAmount", &Self::_onlyShowCurrentAmount)
      .Field("currentAmount", &Self::currentAmount)
      .Field("totalAmount", &Self::totalAmount)
      .Field("currentFillAmount", &Self::currentFillAmount)
      .Field("arrProgress", &Self::arrProgress)
      .Field("_imageFillAmount", &Self::_imageFillAmount)
      .Field("percent", &Self::percent)
      .Method("SetCurrentFillAmount", &Self::SetCurrentFillAmount);
}

// Pushes the stored fraction, authored or left by an earlier SetFillAmount, to the image. The
// labels keep their text until one of the setters runs.
void UIImageFillAmountImmediate::Start() {
  if (_imageFillAmount) _imageFillAmount->SetFillAmount(currentFillAmount);
}

void UIImageFillAmountImmediate::SetFillAmount(float total, float current) {
  totalAmount = total;
  currentAmount = current;
  // A total of 0 gives an infinite or NaN fraction; the image clamps it into 0..1.
  percent = 1.0f / total;
  // With a total of 4 and a current of 3, percent is 0.25 and the fill is 0.75.
  currentFillAmount = percent * current;
  if (_imageFillAmount) _imageFillAmount->SetFillAmount(currentFillAmount);
  RefreshLabels();
}

// The fill given here is not kept in currentFillAmount, so that field still holds the fraction
// from SetFillAmount or the authored one.
void UIImageFillAmountImmediate::SetCurrentFillAmount(float fill) {
  if (_imageFillAmount) _imageFillAmount->SetFillAmount(fill);
  RefreshLabels();
}

void UIImageFillAmountImmediate::RefreshLabels() {
  std::string current;
  std::string total;
  // Whole-number labels round down: 2.7 of 5 reads "2/5". Only the text is rounded; the bar uses
  // the exact amounts.
  if (_usedIntProgress) {
    current = StringBuilderUtility::Append(engine::mathf::FloorToInt(currentAmount));
    total = StringBuilderUtility::Append(engine::mathf::FloorToInt(totalAmount));
  } else {
    current = StringBuilderUtility::Append(currentAmount);
    total = StringBuilderUtility::Append(totalAmount);
  }
  const std::string text = _onlyShowCurrentAmount ? current : StringBuilderUtility::AppendJoin(current, "/", total);
  for (const auto& label : arrProgress)
    if (label) label->SetText(text);
}
