#pragma once
// Small components of the sandbox map (maps/sandbox.json): a world with no
// character that still exercises routines, tweens, bodies and trigger volumes,
// for headless runs, golden tests and benchmarks of the engine layer.

#include <glm/glm.hpp>
#include <string>

#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class TypeRegistry;

// Turns its entity by `stepDegrees` about the vertical axis every `interval`
// seconds, each turn a tween of `turnSeconds`.
class Spinner : public Component {
 public:
  float interval = 1.0f;
  float turnSeconds = 0.4f;
  float stepDegrees = 90.0f;
  int turns = 0;  // turns completed

  std::string_view TypeName() const override { return "Spinner"; }
  void Start() override;

 private:
  Routine Spin();
};

// Walks its body back and forth between two points at `speed`.
class Patrol : public Component {
 public:
  Handle<Entity> pointA;
  Handle<Entity> pointB;
  float speed = 2.0f;
  float arriveDistance = 0.2f;  // metres: close enough to turn round

  std::string_view TypeName() const override { return "Patrol"; }
  void Start() override;
  void FixedUpdate() override;

 private:
  bool towardsB_ = true;
};

// Counts entities of `countTag` entering its trigger volume, keeps the count in
// the store under `storeKey`, and makes `marker` hop on every visit.
class VisitCounter : public Component {
 public:
  std::string countTag = "Customer";
  std::string storeKey = "SandboxVisits";
  Handle<Entity> marker;
  float hopHeight = 1.0f;
  float hopSeconds = 0.5f;
  int visits = 0;

  std::string_view TypeName() const override { return "VisitCounter"; }
  void Start() override;
  void OnTriggerEnter(Entity& other) override;
};

void RegisterSandboxTypes(TypeRegistry& registry);

}  // namespace freshstand
