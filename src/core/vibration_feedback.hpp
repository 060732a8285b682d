#pragma once
// The one haptic pulse the core's own panels ask for: the settings panel
// confirms a switch with a success pulse. The map's vibration component
// (VibrationExample, src/services/) implements it; the panel finds it in the
// world through this interface and skips the pulse when there is none.

namespace freshstand {

class VibrationFeedback {
 public:
  virtual ~VibrationFeedback() = default;
  // A success pulse, when the stored "Vibration" switch is on.
  virtual void VibrateSuccess() = 0;
};

}  // namespace freshstand
