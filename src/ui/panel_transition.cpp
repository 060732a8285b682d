/*
 * Plays the wipe as a clock: Update starts it on the trigger and adds real time, and Apply turns
 * the elapsed seconds into a progress from 0 to 2 and a sideways offset for the cover.
 */
#include "ui/panel_transition.hpp"

#include <algorithm>

#include "platform/animation/animator.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "ui/ui_manager.hpp"

namespace freshstand {

namespace {
// Before the first layout the screen's width in reference pixels is unknown; this clears any.
constexpr float kFallbackWidth = 4000.f;

// Cubic curves that meet the hold gently: halfway through, EaseOut is already at 0.875 while
// EaseIn is only at 0.125.
float EaseOut(float t) { return 1.f - (1.f - t) * (1.f - t) * (1.f - t); }
float EaseIn(float t) { return t * t * t; }
}  // namespace

void PanelTransition::Update() {
  if (Animator* animator = entity().GetComponent<Animator>();
      animator && animator->ConsumeTrigger(UIManager::kTransitionTrigger)) {
    // A wipe asked for while one runs restarts from covered, never uncovering mid-swap.
    elapsed_ = running_ && elapsed_ >= kSlideInSeconds ? kSlideInSeconds : 0.0;
    running_ = true;
    if (HudElement* c = cover.get()) c->entity().SetActive(true);
  }
  if (!running_) return;
  elapsed_ += world().time().unscaledDeltaTime;
  Apply();
}

void PanelTransition::Apply() {
  HudElement* c = cover.get();
  if (elapsed_ < kSlideInSeconds) {
    progress_ = EaseOut(static_cast<float>(elapsed_ / kSlideInSeconds));
  } else if (elapsed_ < kHoldUntilSeconds) {
    progress_ = 1.f;
  } else if (elapsed_ < kSlideOutUntilSeconds) {
    // At 0.85 s the slide out is half done, so the progress is 1 + 0.125 = 1.125.
    progress_ = 1.f + EaseIn(static_cast<float>((elapsed_ - kHoldUntilSeconds) /
                                                (kSlideOutUntilSeconds - kHoldUntilSeconds)));
  } else {
    progress_ = 2.f;
    running_ = false;
    if (c) c->entity().SetActive(false);
    return;
  }
  // The clock has already advanced, so a wipe without a cover still runs to its end.
  if (!c) return;
  const float scale = c->canvasScale();
  const float width =
      c->layoutRect().size().x > 0.f && scale > 0.f ? c->layoutRect().size().x / scale : kFallbackWidth;
  // With a width of 1080, progress 0 gives -1080, 1 gives 0 and 2 gives 1080. Dividing the layout
  // width by the canvas scale put it in reference pixels.
  c->animationOffset = {(progress_ - 1.f) * width, 0.f};
}

}  // namespace freshstand
