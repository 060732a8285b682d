/*
 * Keeps the agent's side of a path request and forwards the rest to the Navigation it is
 * registered with. Enabling registers the agent, disabling or destroying it unregisters it, and
 * calls that need the crowd check nav_ first. SetDestination plans nothing itself: it records the
 * target and raises requestDue_.
 */
#include "platform/navigation/nav_agent.hpp"

#include "platform/navigation/navigation.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

NavAgent::~NavAgent() { Leave(); }

void NavAgent::OnEnable() {
  bodyLooked_ = false;  // components may have changed while it was off
  if (!nav_) world().navigation().Register(*this);
}

Rigidbody* NavAgent::Body() {
  // An agent that had no body is not searched again until it is re-enabled; hadBody_ tells that
  // case from a body that was destroyed.
  if (!bodyLooked_ || (hadBody_ && !body_)) {
    body_ = entity().GetComponent<Rigidbody>();
    hadBody_ = static_cast<bool>(body_);
    bodyLooked_ = true;
  }
  return body_.get();
}

void NavAgent::OnDisable() {
  Leave();
  hasDestination_ = false;
  requestDue_ = false;
  arrived_ = false;
  velocity_ = glm::vec3(0.f);
}

void NavAgent::OnDestroy() { Leave(); }

void NavAgent::Leave() {
  if (nav_) nav_->Unregister(*this);
}

bool NavAgent::SetDestination(glm::vec3 target) {
  if (!nav_) return false;
  requested_ = target;
  destination_ = target;
  hasDestination_ = true;
  requestDue_ = true;
  arrived_ = false;
  partial_ = false;
  return true;
}

void NavAgent::ResetPath() {
  hasDestination_ = false;
  requestDue_ = false;
  arrived_ = false;
  partial_ = false;
  sidestepSeconds_ = 0.f;
  unguardedSeconds_ = 0.f;
  if (nav_) nav_->Brake(*this);
}

bool NavAgent::Warp(glm::vec3 position) { return nav_ && nav_->Warp(*this, position); }

float NavAgent::remainingDistance() const { return nav_ ? nav_->RemainingDistance(*this) : 0.f; }

bool NavAgent::RemainsFartherThan(float distance) const {
  // Without a navigation the distance counts as 0, so a check against 0.1 gives false.
  return nav_ ? nav_->RemainsFartherThan(*this, distance) : 0.f > distance;
}
bool NavAgent::pathPending() const { return nav_ && nav_->PathPending(*this); }
bool NavAgent::hasPath() const { return nav_ && nav_->HasPath(*this); }

}  // namespace freshstand
