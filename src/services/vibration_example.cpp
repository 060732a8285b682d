/*
 * Turns the game's feedback moments into calls on the haptics service. The Vibrate methods test
 * the stored switch and go through Pulse, while the Tap methods call the service directly and play
 * their timed vibrations only on a mobile device. Awake offers this component to the map registry,
 * which is where Find looks first.
 */
#include "services/vibration_example.hpp"

#include "core/global_data.hpp"
#include "core/map/instance_manager.hpp"
#include "platform/world/world.hpp"
#include "services/game_services.hpp"

namespace freshstand {

// The registry's component is taken only if it lives in the world asked for; otherwise that world
// is searched.
VibrationExample* VibrationExample::Find(World& world) {
  if (InstanceManager* registry = InstanceManager::instance.get()) {
    if (VibrationExample* named = registry->vibrationManager.get(); named && &named->world() == &world)
      return named;
  }
  return world.FindComponent<VibrationExample>();
}

// Read again at each pulse, so a changed setting counts from the next one. A stored value other
// than 1 means off.
bool VibrationExample::SwitchOn() { return GlobalData::Vibration() == 1; }

void VibrationExample::Awake() {
  // Only an empty slot is filled, so a component already named there keeps its place.
  if (InstanceManager* registry = InstanceManager::instance.get(); registry && !registry->vibrationManager)
    registry->vibrationManager = this;
}

void VibrationExample::Start() { GameServices(world()).haptics().Initialise(); }

void VibrationExample::Pulse(HapticKind kind) { GameServices(world()).haptics().Play(kind); }

void VibrationExample::VibrateSelection() {
  if (SwitchOn()) Pulse(HapticKind::Selection);
}

void VibrationExample::VibrateSuccess() {
  if (SwitchOn()) Pulse(HapticKind::Success);
}

void VibrationExample::VibrateSoft() {
  if (SwitchOn()) Pulse(HapticKind::SoftImpact);
}

void VibrationExample::VibrateLight() {
  if (SwitchOn()) Pulse(HapticKind::LightImpact);
}

void VibrationExample::TapPopVibrate() {
  Haptics& haptics = GameServices(world()).haptics();
  if (SwitchOn() && haptics.isMobileDevice())
    haptics.Play(StandardPulse(HapticKind::Vibrate, kPopMilliseconds));
}

void VibrationExample::TapPeekVibrate() {
  Haptics& haptics = GameServices(world()).haptics();
  if (SwitchOn() && haptics.isMobileDevice())
    haptics.Play(StandardPulse(HapticKind::Vibrate, kPeekMilliseconds));
}

void VibrationExample::TapVibrate() {
  Haptics& haptics = GameServices(world()).haptics();
  if (haptics.isMobileDevice())
    haptics.Play(StandardPulse(HapticKind::Vibrate, kDefaultVibrationMilliseconds));
}

void VibrationExample::TapNopeVibrate() { GameServices(world()).haptics().Play(HapticKind::Nope); }

void VibrationExample::TapCancelVibrate() { GameServices(world()).haptics().Cancel(); }

}  // namespace freshstand
