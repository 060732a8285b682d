#pragma once
// Sets animator parameters when its entity starts, so that a map can show a
// pose from the first frame (showrooms, previews, decorative figures). Adds an
// Animator to the entity when there is none.

#include <string>
#include <string_view>
#include <vector>

#include "platform/world/component.hpp"

namespace freshstand {

struct AnimatorValue {
  std::string name;
  float value = 0.f;
};

class AnimatorPreset final : public Component {
 public:
  std::string_view TypeName() const override { return "AnimatorPreset"; }

  std::vector<std::string> on;        // bools set true
  std::vector<AnimatorValue> values;  // floats
  std::vector<std::string> triggers;  // triggers set
  std::vector<std::string> play;      // states played, in order
  float speed = 1.f;                  // playback speed

  void Awake() override;
};

}  // namespace freshstand
