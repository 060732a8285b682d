/*
 * Turns the events of a Trigger on the same entity into the placement's own enter and exit events,
 * with an optional wait between. Enter starts the wait routine and Exit cancels it, with waiting_
 * telling both whether wait_ still has something to stop.
 */
#include "unlocks/kit/placement.hpp"

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "player/kit_settings.hpp"
#include "unlocks/kit/trigger.hpp"

namespace freshstand::Quenholt {

void Placement::Awake() { ShowElement(); }

void Placement::Start() {
  if (Settings::ShowWarnings) {
    if (_useDelay && _delayTime == 0.f) Log::Warning("Placement: time delay is 0.");
    if (_useProgressBar && !_progressBar) Log::Error("Placement: progress bar is null.");
  }
  Trigger* trigger = entity().GetComponent<Trigger>();
  if (!trigger) return;
  const Handle<Placement> self(this);
  trigger->OnEnterTrigger.AddListener([self](Entity& other) {
    if (Placement* p = self.get()) p->Enter(other);
  });
  trigger->OnExitTrigger.AddListener([self](Entity& other) {
    if (Placement* p = self.get()) p->Exit(other);
  });
}

void Placement::Enter(Entity& other) {
  if (!IsShowed) return;
  if (!_useDelay) {
    OnEnterPlacement.Invoke(other);
    return;
  }
  // A new entry replaces the wait under way, so the time starts again from zero for the latest
  // entity.
  if (waiting_) StopRoutine(wait_);
  waiting_ = true;
  wait_ = StartRoutine(WaitThenEnter(Handle<Entity>(&other)));
}

Routine Placement::WaitThenEnter(Handle<Entity> other) {
  double elapsed = 0;
  ProgressBar* bar = _useProgressBar ? _progressBar.get() : nullptr;
  if (bar) bar->SetProgress(0.f, _delayTime);
  while (elapsed < _delayTime) {
    co_await WaitForNextFrame{};
    elapsed += world().time().deltaTime;
    // The bar is looked up again after each frame, since it may have gone during the wait.
    if (bar = _useProgressBar ? _progressBar.get() : nullptr; bar) {
      bar->SetProgress(static_cast<float>(elapsed), _delayTime);
    }
  }
  // Cleared before the event, so a listener that leads to Exit does not try to stop this routine
  // while it is running.
  waiting_ = false;
  if (Entity* who = other.get()) OnEnterPlacement.Invoke(*who);
}

void Placement::Exit(Entity& other) {
  if (waiting_) {
    StopRoutine(wait_);
    waiting_ = false;
  }
  if (_useProgressBar && _resetOnExit) {
    if (ProgressBar* bar = _progressBar.get()) bar->ResetValues();
  }
  OnExitPlacement.Invoke(other);
}

}  // namespace freshstand::Quenholt
