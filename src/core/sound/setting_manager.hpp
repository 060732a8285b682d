#pragma once
// The settings panel's three switches: sound effects, music and vibration.
// Each switch has an "on" and an "off" button of which one is visible and
// shows the stored state; tapping the visible one flips it:
//
//   ToggleSound(on)      stores "Sound"
//   ToggleMusic(on)      stores "Music" and starts or stops "BG"
//   ToggleVibration(on)  stores "Vibration"; turning it on gives a success pulse
//
// When it first runs it gives the switches their first-run defaults (all on,
// "Setting" = 1) and re-applies sound and vibration (so a pulse follows at
// every start while vibration is on). The switches are stored, shared by all
// maps and kept across restarts.
//
// Keep the manager on an entity that is active when the map starts (the
// panel itself may be hidden): the first-run defaults must be in place before
// the first sound plays.

#include <string_view>

#include "platform/hud/hud_widgets.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class SettingManager : public Component {
 public:
  std::string_view TypeName() const override { return "SettingManager"; }

  Handle<HudButton> MusicOn;
  Handle<HudButton> MusicOff;
  Handle<HudButton> SoundOn;
  Handle<HudButton> SoundOff;
  Handle<HudButton> VibrationOn;
  Handle<HudButton> VibrationOff;
  Handle<HudButton> BackButton;     // optional: OnClickSettingBack
  Handle<HudButton> SettingButton;  // optional: the HUD's settings button; a click, then OpenPanel
  Handle<Entity> SettingPanel;      // optional: shown by OpenPanel, hidden by the back button

  // Binds the buttons' clicks.
  void Awake() override;
  void Start() override;

  void ToggleMusic(bool status);
  void ToggleSound(bool status);
  void ToggleVibration(bool status);
  void PlayClickSound();
  // The back button: a click, then the panel closes.
  void OnClickSettingBack();
  void OpenPanel();

 private:
  static void ShowPair(const Handle<HudButton>& on, const Handle<HudButton>& off, bool status);
  void Bind(const Handle<HudButton>& button, void (SettingManager::*toggle)(bool), bool status);
};

// A settings panel under `parent` (inside a canvas): an entity "Settings"
// holding the manager and its hidden "SettingsPanel" with the rows "Sound",
// "Music" and "Vibration" (buttons "On" and "Off" each) and a "Back" button.
SettingManager& BuildSettingsPanel(Entity& parent);

}  // namespace freshstand
