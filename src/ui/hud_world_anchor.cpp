/*
 * Projects the target's position plus the offset each LateUpdate and pins the element to the
 * resulting pixel, using one screen size for both steps.
 */
#include "ui/hud_world_anchor.hpp"

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_element.hpp"
#include "platform/world/entity.hpp"
#include "ui/hud_placement.hpp"

namespace freshstand {

void HudWorldAnchor::LateUpdate() {
  const Entity* t = target.get();
  HudElement* element = entity().GetComponent<HudElement>();
  if (!t || !element) return;
  if (!hud_) hud_ = Hud::Find(world());
  const glm::vec2 size = HudScreenSize(hud_.get());
  // Without a main camera the element keeps its last place.
  if (const auto screen = ScreenPointOf(world(), t->transform().position() + worldOffset, size)) {
    PinToScreenPoint(*element, glm::vec2(*screen), liftPixels, size);
  }
}

}  // namespace freshstand
