#include "ui/guidance/arrow_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_element.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "ui/hud_placement.hpp"

namespace freshstand {

void ArrowController::SetTarget(Entity* target) {
  target3D = target;
  a.reset();
  aInChild.reset();
}

void ArrowController::OnEnable() { ShowIndicator(true); }

void ArrowController::OnDisable() { ShowIndicator(false); }

void ArrowController::ShowIndicator(bool shown) {
  if (Entity* indicator = LookAtArrow.get(); indicator && indicator->activeSelf() != shown) {
    indicator->SetActive(shown);
  }
}

glm::vec2 ArrowController::ScreenSize() {
  if (!hud_) hud_ = Hud::Find(world());
  return HudScreenSize(hud_.get());
}

void ArrowController::LateUpdate() {
  const Entity* target = target3D.get();
  if (!target) return;
  const glm::vec2 size = ScreenSize();
  const auto screen = ScreenPointOf(world(), target->transform().position(), size);
  if (!screen) return;  // no camera this frame
  HudElement* arrow = entity().GetComponent<HudElement>();
  if (arrow) PinToScreenPoint(*arrow, glm::vec2(*screen), OffSetAtY, size);

  const Entity* picture = a ? a.get() : aInChild ? aInChild.get() : target;
  isVisible = OnScreen(world(), picture->transform().position(), size);
  ShowIndicator(!isVisible);
  if (!isVisible) {
    const float lift = arrow ? OffSetAtY * ReferenceScale(*arrow, size) : 0.f;
    AimIndicator(glm::vec2(*screen) - glm::vec2(0.f, lift), size);
  }
}

void ArrowController::AimIndicator(glm::vec2 arrowScreen, glm::vec2 size) {
  Entity* indicatorEntity = LookAtArrow.get();
  if (!indicatorEntity) return;
  HudElement* indicator = indicatorEntity->GetComponent<HudElement>();
  if (!indicator) return;
  const float scale = ReferenceScale(*indicator, size);
  glm::vec2 at = indicator->layoutRect().center();
  if (keepOnEdge) {
    // On the way from the screen's centre to the target, where it meets the
    // edge less the margin: the arrow sits on the side the target lies beyond,
    // in line with it, on a screen of any shape.
    const glm::vec2 centre = size * 0.5f;
    const glm::vec2 reach = glm::max(centre - glm::vec2(edgeMargin * scale), glm::vec2(1.f));
    const glm::vec2 d = arrowScreen - centre;
    float t = 1.f;
    for (int axis = 0; axis < 2; ++axis) {
      if (std::abs(d[axis]) > reach[axis]) t = std::min(t, reach[axis] / std::abs(d[axis]));
    }
    at = centre + d * t;
    PinToScreenPoint(*indicator, at, 0.f, size);
  }
  // Screen y runs down; the angle is measured the usual way, y up.
  const glm::vec2 d = arrowScreen - at;
  if (d.x != 0.f || d.y != 0.f) indicatorAngle = glm::degrees(std::atan2(-d.y, d.x));
  indicatorEntity->transform().SetLocalEulerAngles({0.f, 0.f, indicatorAngle});
}

}  // namespace freshstand
