/*
 * Forwards a component's requests to the world that owns its entity: enabling goes to the world's
 * activation calls, routines and named calls to its routine scheduler. The component passes itself
 * as host, which is how the scheduler can later stop or cancel by owner. All of this goes through
 * entity_, which is null until the component is attached, so none of it may be used in a
 * constructor.
 */
#include "platform/world/component.hpp"

#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

World& Component::world() const { return entity_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && entity_->activeInHierarchy(); }

// The flag changes before the world is told, so code run by Activate or Deactivate already reads
// the new state.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) {
    world().Activate(*this);
  } else {
    world().Deactivate(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || !entity_->activeInHierarchy()) return {};  // an inactive host runs nothing
  return world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { world().routines().Stop(handle); }

void Component::StopAllRoutines() { world().routines().StopAll(*this); }

void Component::Invoke(std::string name, double delay, std::function<void()> call) {
  world().routines().Invoke(*this, std::move(name), delay, 0, false, std::move(call));
}

void Component::InvokeRepeating(std::string name, double delay, double interval, std::function<void()> call) {
  world().routines().Invoke(*this, std::move(name), delay, interval, true, std::move(call));
}

void Component::CancelInvoke(std::string_view name) { world().routines().CancelInvoke(*this, name); }

void Component::CancelInvoke() { world().routines().CancelAllInvokes(*this); }

bool Component::IsInvoking(std::string_view name) const { return world().routines().IsInvoking(*this, name); }

}  // namespace freshstand
