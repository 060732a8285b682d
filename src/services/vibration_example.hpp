#pragma once
// The game's one entry point for haptics, gated by the stored "Vibration"
// switch: with it off, every pulse that depends on it does nothing. Pulses
// never fall back to a plain vibration and also rumble a connected
// controller. One per map (the map manager keeps it as its vibration manager).

#include <string_view>

#include "core/vibration_feedback.hpp"
#include "platform/services/haptics.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class World;

class VibrationExample : public Component, public VibrationFeedback {
 public:
  std::string_view TypeName() const override { return "VibrationExample"; }
  // Lengths of the phone's plain vibrations.
  static constexpr int kPopMilliseconds = 50;
  static constexpr int kPeekMilliseconds = 100;
  static constexpr int kDefaultVibrationMilliseconds = 400;  // the phone's own default buzz

  // The map's one, for callers without a reference (the settings panel, the
  // item-transfer pulse): the map registry's vibration manager, else the
  // first in the world; nullptr when none.
  static VibrationExample* Find(World& world);

  // Becomes the map registry's vibration manager when the map names none.
  void Awake() override;
  // Initialises the haptics back-end.
  void Start() override;

  void VibrateSelection();         // every item handed over, pick-ups, cash collection
  void VibrateSuccess() override;  // the settings panel
  void VibrateSoft();
  void VibrateLight();      // every paying tick of a price pad
  void TapPopVibrate();     // switch on and a phone: 50 ms
  void TapPeekVibrate();    // switch on and a phone: 100 ms
  void TapVibrate();        // a phone, whatever the switch: the default vibration
  void TapNopeVibrate();    // the refusal pattern, whatever the switch
  void TapCancelVibrate();  // stops a running vibration
  // Kept for the kit's callers; they do nothing.
  void TapVibrateCustom() {}
  void TapVibratePattern() {}
  void VibrateContinuous() {}

 private:
  static bool SwitchOn();
  void Pulse(HapticKind kind);
};

}  // namespace freshstand
