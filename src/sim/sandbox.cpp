/*
 * Drives three independent components by three different clocks: a routine that starts a tween per
 * turn, a fixed step that sets a body's velocity, and a trigger callback that counts and stores.
 * They share no state with each other. The register function at the end ties their tunable members
 * to map names.
 */
#include "sim/sandbox.hpp"

#include "core/global_data.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/routine/routine_awaiters.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

void Spinner::Start() { StartRoutine(Spin()); }

Routine Spinner::Spin() {
  for (;;) {
    // The wait comes first, so with the defaults the first turn runs from 1.0 s to 1.4 s and the
    // second starts at 2.0 s. It is also the loop's only suspension point; without it the routine
    // would never hand control back.
    co_await WaitForSeconds{interval};
    glm::vec3 euler = entity().transform().localEulerAngles();
    euler.y += stepDegrees;
    world()
        .tweens()
        .RotateEuler(entity(), euler, turnSeconds, Space::Local)
        .SetEase(Ease::InOutBack)
        .OnComplete([this] { ++turns; });
  }
}

void Patrol::Start() {
  // FixedUpdate moves the entity only through a body, so one is added when the map gave none.
  if (!entity().GetComponent<Rigidbody>()) entity().AddComponent<Rigidbody>();
}

void Patrol::FixedUpdate() {
  Rigidbody* body = entity().GetComponent<Rigidbody>();
  Entity* goal = towardsB_ ? pointB.get() : pointA.get();
  if (!body || !goal) {
    // With a point missing the body is stopped, or it would coast on at its last velocity.
    if (body) body->velocity = glm::vec3(0.f);
    return;
  }
  glm::vec3 to = goal->transform().position() - entity().transform().position();
  // Height is dropped so that points above or below the body can still be reached and the velocity
  // stays level.
  to.y = 0;
  // Arrival only switches the goal; the new heading is set on the next step. Returning here also
  // keeps a zero-length vector away from normalize below.
  if (glm::length(to) <= arriveDistance) {
    towardsB_ = !towardsB_;
    return;
  }
  // For an offset of (3, 0, 4) and speed 2 the velocity is (1.2, 0, 1.6).
  body->velocity = glm::normalize(to) * speed;
}

void VisitCounter::Start() { visits = static_cast<int>(GlobalData::Store().GetInt(storeKey)); }

void VisitCounter::OnTriggerEnter(Entity& other) {
  if (!other.CompareTag(countTag)) return;
  ++visits;
  GlobalData::Store().SetInt(storeKey, visits);
  // The marker is optional: the visit is already counted and stored by now.
  if (Entity* m = marker.get()) {
    const glm::vec3 at = m->transform().localPosition();
    world().tweens().KillTarget(*m, true);
    world().tweens().Jump(*m, at, hopHeight, 1, hopSeconds, Space::Local);
  }
}

void RegisterSandboxTypes(TypeRegistry& r) {
  r.Component<Spinner>("Spinner")
      .Field("interval", &Spinner::interval)
      .Field("turnSeconds", &Spinner::turnSeconds)
      .Field("stepDegrees", &Spinner::stepDegrees);
  r.Component<Patrol>("Patrol")
      .Field("pointA", &Patrol::pointA)
      .Field("pointB", &Patrol::pointB)
      .Field("speed", &Patrol::speed)
      .Field("arriveDistance", &Patrol::arriveDistance);
  r.Component<VisitCounter>("VisitCounter")
      .Field("countTag", &VisitCounter::countTag)
      .Field("storeKey", &VisitCounter::storeKey)
      .Field("marker", &VisitCounter::marker)
      .Field("hopHeight", &VisitCounter::hopHeight)
      .Field("hopSeconds", &VisitCounter::hopSeconds);
}

}  // namespace freshstand
