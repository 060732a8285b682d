#pragma once
// The component kit's placement: a spot that reacts to what its entity's
// Trigger lets in. It is shown from the start; while hidden it ignores
// entries. Without a delay an entry raises OnEnterPlacement at once; with
// one, the entity must stay for `_delayTime` seconds (the progress bar, when
// used, fills meanwhile), and leaving earlier raises no enter event. Leaving
// stops the wait, resets the bar when `_resetOnExit` is set and raises
// OnExitPlacement.

#include <string_view>

#include "platform/hud/hud_types.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/handle.hpp"
#include "ui/kit/progress_bar.hpp"
#include "ui/kit/ui_element.hpp"

namespace freshstand::Quenholt {

class Placement : public UIElement {
 public:
  std::string_view TypeName() const override { return "Placement"; }

  bool _useDelay = false;
  float _delayTime = 0.f;  // seconds
  bool _useProgressBar = false;
  Handle<ProgressBar> _progressBar;
  bool _resetOnExit = false;
  HudEvent<Entity&> OnEnterPlacement;
  HudEvent<Entity&> OnExitPlacement;

  void Awake() override;
  void Start() override;
  // Its routines stop with it: a wait under way ends without an enter event.
  void OnDisable() override { waiting_ = false; }

  void Enter(Entity& other);
  void Exit(Entity& other);
  bool isWaiting() const { return waiting_; }

 private:
  Routine WaitThenEnter(Handle<Entity> other);
  RoutineHandle wait_;
  bool waiting_ = false;
};

}  // namespace freshstand::Quenholt
