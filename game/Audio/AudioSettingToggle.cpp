/*
 * OnToggle saves the flipped value and goes on to OnApply, which raises the channel and then
 * redraws the label. Enabling the component only redraws the label.
 */
#include "game/Audio/AudioSettingToggle.h"

#include "engine/reflect/Registry.h"

namespace ZK_Audio {

void AudioSettingToggle::Register(engine::Registry& r) {
  using Self = AudioSettingToggle;
  r.Add<Self, engine::Component>("ZK_Audio::AudioSettingToggle")
      .Field("_settingSave", &Self::_settingSave)
      .Field("_onSettingChangedEvent", &Self::_onSettingChangedEvent)
      .Field("_stateText", &Self::_stateText)
      .Field("_onText", &Self::_onText)
      .Field("_offText", &Self::_offText)
      .Method("OnToggle", &Self::OnToggle)
      .Method("OnApply", &Self::OnApply);
}

void AudioSettingToggle::OnToggle() {
  if (!_settingSave) return;
  // Any value but 1 counts as off, so 1 becomes 0, while 0 or 2 becomes 1. Saving must precede the
  // raise, since the audio manager's listeners read the stored value.
  _settingSave->Save(_settingSave->Variable() == 1 ? 0 : 1);
  OnApply();
}

void AudioSettingToggle::OnApply() {
  if (_onSettingChangedEvent) _onSettingChangedEvent->Raise();
  Refresh();
}

void AudioSettingToggle::Refresh() {
  if (_stateText && _settingSave) _stateText->SetText(_settingSave->Variable() == 1 ? _onText : _offText);
}

}  // namespace ZK_Audio
