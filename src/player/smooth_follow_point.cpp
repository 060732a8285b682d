#include "player/smooth_follow_point.hpp"

#include <algorithm>

#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

void SmoothFollowPoint::Start() { Snap(); }

void SmoothFollowPoint::Snap() {
  if (const Entity* s = source.get()) {
    previousPosition_ = s->transform().position();
    previousRotation_ = s->transform().rotation();
    entity().transform().SetPosition(previousPosition_);
    entity().transform().SetRotation(previousRotation_);
  }
}

// Physics steps run after every FixedUpdate: here the source still stands
// where the previous step left it, which becomes the start of the blend.
void SmoothFollowPoint::FixedUpdate() {
  if (const Entity* s = source.get()) {
    previousPosition_ = s->transform().position();
    previousRotation_ = s->transform().rotation();
  }
}

double SmoothFollowPoint::StepFraction() const {
  const Time& t = world().time();
  if (t.fixedDeltaTime <= 0) return 1.0;
  return std::clamp((t.time - t.fixedTime) / t.fixedDeltaTime, 0.0, 1.0);
}

void SmoothFollowPoint::Update() {
  const Entity* s = source.get();
  if (!s) return;
  const float a = static_cast<float>(StepFraction());
  Transform& t = entity().transform();
  t.SetPosition(glm::mix(previousPosition_, s->transform().position(), a));
  t.SetRotation(glm::slerp(previousRotation_, s->transform().rotation(), a));
}

}  // namespace freshstand
