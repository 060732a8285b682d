/*
 * Projects world points to HUD pixels through the main camera and turns such pixels into an
 * element's anchored position. The overloads without a screen size look it up and forward to those
 * that take one, so both follow the same path. Pinning divides by the canvas scale, because the
 * point comes in screen pixels while the lift and the anchored position are in reference pixels.
 */
#include "ui/hud_placement.hpp"

#include "platform/hud/hud.hpp"
#include "platform/visual/camera.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

glm::vec2 HudScreenSize(const Hud* hud) {
  // Without a HUD, the default screen.
  return hud ? glm::vec2(hud->screenSize()) : glm::vec2(Hud::kDefaultScreenSize);
}

glm::vec2 HudScreenSize(const World& world) { return HudScreenSize(Hud::Find(world)); }

std::optional<glm::vec3> ScreenPointOf(const World& world, const glm::vec3& worldPoint) {
  return ScreenPointOf(world, worldPoint, HudScreenSize(world));
}

std::optional<glm::vec3> ScreenPointOf(const World& world, const glm::vec3& worldPoint,
                                       glm::vec2 screenSize) {
  const Camera* camera = Camera::Main(world);
  if (!camera) return std::nullopt;
  return camera->WorldToScreen(worldPoint, screenSize);
}

bool OnScreen(const World& world, const glm::vec3& worldPoint) {
  return OnScreen(world, worldPoint, HudScreenSize(world));
}

bool OnScreen(const World& world, const glm::vec3& worldPoint, glm::vec2 screenSize) {
  const Camera* camera = Camera::Main(world);
  if (!camera) return false;
  // The camera needs only the aspect ratio here: 1920 by 1080 passes about 1.78.
  return camera->IsVisible(worldPoint, screenSize.x / screenSize.y);
}

float ReferenceScale(const HudElement& element) {
  return ReferenceScale(element, HudScreenSize(element.world()));
}

float ReferenceScale(const HudElement& element, glm::vec2 screenSize) {
  const Canvas* canvas = element.entity().GetComponentInParent<Canvas>();
  if (!canvas) return 1.f;
  const float scale = canvas->ScaleFor(screenSize);
  // PinToScreenPoint divides by this, so a scale of zero or less becomes 1.
  return scale > 0.f ? scale : 1.f;
}

void PinToScreenPoint(HudElement& element, glm::vec2 screen, float liftReference) {
  PinToScreenPoint(element, screen, liftReference, HudScreenSize(element.world()));
}

void PinToScreenPoint(HudElement& element, glm::vec2 screen, float liftReference, glm::vec2 screenSize) {
  glm::vec2 parentMin{0.f};
  if (const Entity* parent = element.entity().parent()) {
    // The position is relative to the parent, so a HUD parent's corner is subtracted; a canvas
    // counts as starting at the screen's origin.
    if (const HudElement* p = parent->GetComponent<HudElement>(); p && p->kind() != HudKind::Canvas) {
      parentMin = p->layoutRect().min;
    }
  }
  const float scale = ReferenceScale(element, screenSize);
  element.keepInside = false;  // it goes where its point is, on screen or not
  element.anchorMin = {0.f, 0.f};
  element.anchorMax = {0.f, 0.f};
  // With scale 2, a parent corner at (100, 50) and a screen point (500, 250) the position is (200,
  // 100); a lift of 30 makes it (200, 70), higher because y grows downwards.
  element.anchoredPosition = (screen - parentMin) / scale - glm::vec2(0.f, liftReference);
}

}  // namespace freshstand
