#pragma once
// The tutorial's on-screen arrow. Every frame it stands over its target on the
// screen, lifted a little; while the target is off screen a second element,
// the edge indicator, waits at the screen's edge on the target's side and
// turns to point at the arrow (and so at the target). Enabling the arrow shows the
// indicator, disabling it hides it.
//
// Visibility is tested on a picture when one is set (an unlockable area's
// picture on the target, `a`, or on one of its children, `aInChild`), else on
// the target itself. The indicator stands where the line from the screen's
// centre to the target meets the screen's edge (less a margin), turned to
// point along it: an arrow (sprite "Arrow") shows the way in every screen
// shape. Its turn is kept in `indicatorAngle` and in its entity's roll
// (local Z, degrees), which the HUD draws.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Hud;

class ArrowController : public Component {
 public:
  static constexpr float kDefaultLift = 10.f;
  // The indicator keeps this far (reference pixels) from the screen's edge.
  static constexpr float kDefaultEdgeMargin = 90.f;

  std::string_view TypeName() const override { return "ArrowController"; }

  Handle<Entity> target3D;         // the world object pointed at
  Handle<Entity> LookAtArrow;      // the edge indicator (a HUD element)
  float OffSetAtY = kDefaultLift;  // reference pixels above the target's screen point
  bool isVisible = false;          // the target (or its picture) was on screen last frame
  Handle<Entity> a;                // the target's area picture, when it has one
  Handle<Entity> aInChild;         // an area picture found among the target's children
  // Moves the indicator along the screen's edge with the target; off, it stays where the map put it.
  bool keepOnEdge = true;
  float edgeMargin = kDefaultEdgeMargin;
  float indicatorAngle = 0.f;  // degrees, counter-clockwise from pointing right

  // Points the arrow at `target` (nullptr: nothing).
  void SetTarget(Entity* target);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void ShowIndicator(bool shown);
  void AimIndicator(glm::vec2 arrowScreen, glm::vec2 screenSize);
  // The HUD's screen size, from a Hud found once and kept (found again if it goes).
  glm::vec2 ScreenSize();

  Handle<Hud> hud_;
};

}  // namespace freshstand
