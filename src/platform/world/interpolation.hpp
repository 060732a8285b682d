#pragma once
// Poses of entities recorded after every physics step, so that a renderer can
// draw things the physics step moves (bodies, the carried tower) between the
// last two steps instead of jumping with each one. At 30 or 144 frames a
// second a body moving at a steady speed would otherwise advance by uneven
// amounts from frame to frame.
//
// An entity takes part when asked (Transform::SetInterpolated) or when it has
// a non-kinematic, enabled Rigidbody. The world records every taking part
// entity's world pose at the end of each physics step. The start of the blend
// is where the entity stood when the step began: the previous record, unless
// something (a tween, a script) moved it between the steps, in which case the
// blend starts where that left it. What a renderer does with it (draw the blend
// by Time::fixedStepAlpha unless something moved the entity after the step)
// is the renderer's business: nothing here changes where anything stands.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/world/handle.hpp"

namespace freshstand {

class Entity;
class Rigidbody;

// World poses at the start and at the end of the last physics step.
struct InterpolatedPose {
  glm::vec3 previousPosition{0.f};
  glm::quat previousRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 currentPosition{0.f};
  glm::quat currentRotation{1.f, 0.f, 0.f, 0.f};
};

class PoseHistory {
 public:
  // A step that carries an entity further than this (metres) is a cut, not
  // motion (something put it somewhere else): both records start over there,
  // so nothing is drawn streaking across the floor. Far beyond any walking
  // speed (10 m/s is 0.2 m a step).
  static constexpr float kCutDistance = 2.f;

  PoseHistory() = default;
  PoseHistory(const PoseHistory&) = delete;
  PoseHistory& operator=(const PoseHistory&) = delete;

  // Opt-in by request (Transform::SetInterpolated).
  void SetRequested(Entity& entity, bool requested);
  bool Requested(const Entity& entity) const;
  // A Rigidbody was attached to the entity: it takes part while the body is
  // enabled and not kinematic.
  void AddBody(Entity& entity, Rigidbody& body);
  // The entity is being freed.
  void Remove(Entity& entity);

  // Called by the world at the start and at the end of every physics step.
  void BeginStep();
  void Record();

  // The entity's recorded poses, or nullptr when it does not take part or no
  // step has been recorded for it since it started taking part.
  const InterpolatedPose* Find(const Entity& entity) const;
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Entity* entity;  // removed from here before the entity is freed
    Handle<Rigidbody> body;
    InterpolatedPose pose;
    bool requested = false;
    bool recorded = false;  // the pose holds at least one step
  };
  Entry& EntryFor(Entity& entity);
  void Erase(std::size_t slot);

  std::vector<Entry> entries_;
};

}  // namespace freshstand
