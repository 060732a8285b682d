#pragma once
// The component kit's panels: a settings panel that switches the kit's sound
// and vibration in its save record, and shop and upgrades panels that only
// close. Each fades in and out as a UIElement.

#include <string>
#include <string_view>

#include "platform/hud/hud_widgets.hpp"
#include "platform/world/handle.hpp"
#include "ui/kit/ui_element.hpp"

namespace freshstand::Quenholt {

// Sound on sets the application's master volume to 1, off to 0; the switches
// are kept in the kit's record (`Sounds`, `Vibration`) and saved at each flip.
// Each switch button shows its state by the sprite of its first image.
class SettingsPanel : public UIElement {
 public:
  std::string_view TypeName() const override { return "SettingsPanel"; }

  Handle<HudButton> _close;
  Handle<HudButton> _sounds;
  Handle<HudButton> _vibration;
  std::string _soundsOn;  // sprite names
  std::string _soundsOff;
  std::string _vibrationOn;
  std::string _vibrationOff;

  void Start() override;
  void ToggleSounds();
  void ToggleVibration();

 protected:
  void OnShow() override { RefreshSprites(); }

 private:
  void RefreshSprites();
  void ApplyVolume(bool sounds);
};

class ShopPanel : public UIElement {
 public:
  std::string_view TypeName() const override { return "ShopPanel"; }
  Handle<HudButton> _close;
  void Start() override;
};

class UpgradesPanel : public UIElement {
 public:
  std::string_view TypeName() const override { return "UpgradesPanel"; }
  Handle<HudButton> _close;
  void Start() override;
};

}  // namespace freshstand::Quenholt
