#include "ui/hud_world_anchor.hpp"

#include "platform/hud/hud_element.hpp"
#include "platform/world/entity.hpp"
#include "ui/hud_placement.hpp"

namespace freshstand {

void HudWorldAnchor::LateUpdate() {
  const Entity* t = target.get();
  HudElement* element = entity().GetComponent<HudElement>();
  if (!t || !element) return;
  if (const auto screen = ScreenPointOf(world(), t->transform().position() + worldOffset)) {
    PinToScreenPoint(*element, glm::vec2(*screen), liftPixels);
  }
}

}  // namespace freshstand
