#pragma once
// Haptics: short pulses of a kind (selection, success, light impact, ...),
// plain vibrations of a length, a refusal pattern and cancelling. The back-end
// counts every pulse (tests read the counts) and hands it to an output when
// one is attached: the window plugs its gamepad rumble in through
// HapticsOutput. A device without haptics (SetSupported(false), the failure
// tests inject) drops every pulse and counts it as dropped.

#include <array>
#include <cstddef>
#include <string_view>

namespace freshstand {

enum class HapticKind {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  Vibrate,  // a plain vibration of `milliseconds`
  Nope,     // the refusal pattern: three short knocks
};
inline constexpr std::size_t kHapticKindCount = 11;
std::string_view HapticKindName(HapticKind kind);

struct HapticPulse {
  HapticKind kind = HapticKind::Selection;
  int milliseconds = 0;  // how long the output should rumble
  float strength = 0;    // 0..1
  // The game never lets a device without haptics fall back to a plain buzz,
  // and always rumbles a connected controller too.
  bool allowVibrationFallback = false;
  bool includeControllers = true;
};

// The standard pulse of a kind; Vibrate pulses take their length from the caller.
HapticPulse StandardPulse(HapticKind kind, int milliseconds = 0);

// What the window implements to rumble the gamepad.
class HapticsOutput {
 public:
  virtual ~HapticsOutput() = default;
  virtual void Play(const HapticPulse& pulse) = 0;
  virtual void Stop() = 0;
};

class Haptics {
 public:
  void Initialise() { initialised_ = true; }
  bool initialised() const { return initialised_; }

  void Play(const HapticPulse& pulse);
  void Play(HapticKind kind) { Play(StandardPulse(kind)); }
  // Stops a running vibration.
  void Cancel();

  // The window's rumble; nullptr detaches it. Not owned: the window detaches before it goes.
  void SetOutput(HapticsOutput* output) { output_ = output; }
  // Injected failure: a device without haptics.
  void SetSupported(bool supported) { supported_ = supported; }
  bool supported() const { return supported_; }
  // Plain vibrations exist only on phones; the desktop is not one (tests may say it is).
  void SetMobileDevice(bool mobile) { mobile_ = mobile; }
  bool isMobileDevice() const { return mobile_; }

  int count(HapticKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
  int total() const { return total_; }
  int dropped() const { return dropped_; }
  int cancels() const { return cancels_; }
  // The last pulse played (kind Selection, length 0 before any).
  const HapticPulse& last() const { return last_; }
  void ResetCounts();

 private:
  HapticsOutput* output_ = nullptr;
  bool initialised_ = false;
  bool supported_ = true;
  bool mobile_ = false;
  std::array<int, kHapticKindCount> counts_{};
  int total_ = 0;
  int dropped_ = 0;
  int cancels_ = 0;
  HapticPulse last_;
};

}  // namespace freshstand
