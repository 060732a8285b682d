#include "ui/hud_placement.hpp"

#include "platform/hud/hud.hpp"
#include "platform/visual/camera.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

glm::vec2 HudScreenSize(const World& world) {
  // The HUD sits on a persistent root; without one, the default screen.
  for (const Entity* root : world.roots()) {
    if (const Hud* hud = root->GetComponent<Hud>()) return glm::vec2(hud->screenSize());
  }
  return glm::vec2(Hud::kDefaultScreenSize);
}

std::optional<glm::vec3> ScreenPointOf(const World& world, const glm::vec3& worldPoint) {
  const Camera* camera = Camera::Main(world);
  if (!camera) return std::nullopt;
  return camera->WorldToScreen(worldPoint, HudScreenSize(world));
}

bool OnScreen(const World& world, const glm::vec3& worldPoint) {
  const Camera* camera = Camera::Main(world);
  if (!camera) return false;
  const glm::vec2 size = HudScreenSize(world);
  return camera->IsVisible(worldPoint, size.x / size.y);
}

float ReferenceScale(const HudElement& element) {
  const Canvas* canvas = element.entity().GetComponentInParent<Canvas>();
  if (!canvas) return 1.f;
  const float scale = canvas->ScaleFor(HudScreenSize(element.world()));
  return scale > 0.f ? scale : 1.f;
}

void PinToScreenPoint(HudElement& element, glm::vec2 screen, float liftReference) {
  glm::vec2 parentMin{0.f};
  if (const Entity* parent = element.entity().parent()) {
    if (const HudElement* p = parent->GetComponent<HudElement>(); p && p->kind() != HudKind::Canvas) {
      parentMin = p->layoutRect().min;
    }
  }
  const float scale = ReferenceScale(element);
  element.anchorMin = {0.f, 0.f};
  element.anchorMax = {0.f, 0.f};
  element.anchoredPosition = (screen - parentMin) / scale - glm::vec2(0.f, liftReference);
}

}  // namespace freshstand
