/*
 * Binds the panels' buttons at Start and keeps the settings switches in step with the save record.
 * A flip changes the record, saves it, applies the volume if it was the sound switch, and redraws
 * both sprites from the record, which is the one place the state is kept. Without a save system
 * the switches do nothing, and the volume and sprites are left as they are.
 */
#include "ui/kit/kit_panels.hpp"

#include "core/startup/save_system.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "player/kit_settings.hpp"
#include "ui/kit/kit_listener.hpp"

namespace freshstand::Quenholt {

namespace {

void ShowSprite(const Handle<HudButton>& button, const std::string& sprite) {
  if (HudButton* b = button.get()) {
    if (HudImage* image = b->entity().GetComponentInChildren<HudImage>(true)) image->sprite = sprite;
  }
}

// Binds a close button to hide its panel; false when there is none.
template <class Panel>
bool BindClose(Panel& panel, const Handle<HudButton>& close) {
  HudButton* button = close.get();
  if (!button) return false;
  // UIElement is named explicitly because HideElement belongs to the base class; deduction would
  // find the derived panel from one argument and UIElement from the other, and fail to compile.
  button->onClick.AddListener(CallWhileAlive<UIElement>(panel, &UIElement::HideElement));
  return true;
}

}  // namespace

// ---------------------------------------------------------------- settings

void SettingsPanel::Start() {
  if (Settings::ShowWarnings) {
    if (!_sounds || !_vibration) Log::Error("Settings Panel: it seems like one of settings button is null.");
    if (_soundsOn.empty() || _soundsOff.empty() || _vibrationOn.empty() || _vibrationOff.empty()) {
      Log::Error("Settings Panel: it seems like one of button's sprite is null.");
    }
  }
  // The stored choice is applied here, since otherwise the volume would be set only at the next
  // flip.
  if (const SaveSystem* save = SaveSystem::Instance.get()) ApplyVolume(save->Data.Sounds);
  BindClose(*this, _close);
  if (HudButton* sounds = _sounds.get()) {
    sounds->onClick.AddListener(CallWhileAlive(*this, &SettingsPanel::ToggleSounds));
  }
  if (HudButton* vibration = _vibration.get()) {
    vibration->onClick.AddListener(CallWhileAlive(*this, &SettingsPanel::ToggleVibration));
  }
  RefreshSprites();
}

void SettingsPanel::ToggleSounds() {
  SaveSystem* save = SaveSystem::Instance.get();
  if (!save) return;
  save->Data.Sounds = !save->Data.Sounds;
  save->SaveData();
  ApplyVolume(save->Data.Sounds);
  RefreshSprites();
}

void SettingsPanel::ToggleVibration() {
  SaveSystem* save = SaveSystem::Instance.get();
  if (!save) return;
  save->Data.Vibration = !save->Data.Vibration;
  // Unlike sound, nothing is applied at once: the record and the sprite are all that change here.
  save->SaveData();
  RefreshSprites();
}

void SettingsPanel::ApplyVolume(bool sounds) {
  AudioSystem::Of(world()).SetListenerVolume(sounds ? 1.f : 0.f);
}

// Runs at Start, after each flip and whenever OnShow is called, so a record changed while the
// panel was hidden is picked up when it opens.
void SettingsPanel::RefreshSprites() {
  const SaveSystem* save = SaveSystem::Instance.get();
  if (!save) return;
  ShowSprite(_sounds, save->Data.Sounds ? _soundsOn : _soundsOff);
  ShowSprite(_vibration, save->Data.Vibration ? _vibrationOn : _vibrationOff);
}

// ---------------------------------------------------------------- shop and upgrades

void ShopPanel::Start() {
  // BindClose comes first in the condition so that the button is bound even with warnings off;
  // swapping the two would skip the binding then.
  if (!BindClose(*this, _close) && Settings::ShowWarnings) Log::Error("Shop Panel: button close is null.");
}

void UpgradesPanel::Start() {
  if (!BindClose(*this, _close) && Settings::ShowWarnings)
    Log::Error("Upgrades Panel: button close is null.");
}

}  // namespace freshstand::Quenholt
