#pragma once
// A point that follows a body smoothly between physics steps. The body moves
// only when a physics step runs (50 times a second), so at 30 or 144 frames a
// second its position advances by uneven amounts from frame to frame; a
// camera trailing it would inherit that unevenness. Every frame this entity
// takes the body's pose interpolated between the last two physics steps, one
// step behind the body, which moves by the same amount each frame at a
// steady speed. The map camera follows this point instead of the body.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class SmoothFollowPoint : public Component {
 public:
  std::string_view TypeName() const override { return "SmoothFollowPoint"; }

  Handle<Entity> source;  // the body followed

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // How far the frame is past the last physics step, 0..1 of a step.
  double StepFraction() const;

 private:
  void Snap();
  glm::vec3 previousPosition_{0.f};  // the source after the physics step before the last
  glm::quat previousRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace freshstand
