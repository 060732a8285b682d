/*
 * Enters a body in its world's physics at Awake and withdraws it at OnDestroy or, failing that,
 * destruction.
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/physics/physics_world.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

Rigidbody::~Rigidbody() {
  // Without this, a body destroyed while still registered would leave the physics world a dangling
  // pointer.
  if (physics_) physics_->Unregister(*this);
}

void Rigidbody::Awake() { world().physics().Register(*this); }

void Rigidbody::OnDestroy() {
  if (physics_) physics_->Unregister(*this);
}

}  // namespace freshstand
