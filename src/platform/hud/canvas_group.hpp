#pragma once
// A setting for an element and everything below it, so a whole panel fades
// and stops reacting at once:
//   - `alpha` multiplies the opacity of everything drawn in the group;
//   - `interactable` off keeps its buttons and sliders from reacting (they
//     look as they are: fading is the alpha's job);
//   - `blocksRaycasts` off lets presses and taps pass through the group to
//     whatever lies beneath, the joystick included.
// Nested groups multiply their alphas and both flags must be on.

#include <string_view>

#include "platform/world/component.hpp"

namespace freshstand {

class Entity;

class HudCanvasGroup final : public Component {
 public:
  std::string_view TypeName() const override { return "HudCanvasGroup"; }

  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;

  // What every group on and above an entity adds up to (up to its canvas).
  struct State {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // This state inside an enclosing one.
    State Within(const State& outer) const {
      return {alpha * outer.alpha, interactable && outer.interactable,
              blocksRaycasts && outer.blocksRaycasts};
    }
  };
  // The enabled group components on the entity and its ancestors, combined.
  static State Resolve(const Entity& entity);
  // This group's own part (all open when disabled).
  State Own() const;
};

}  // namespace freshstand
