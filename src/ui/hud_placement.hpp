#pragma once
// Putting HUD elements over points of the world: where the main camera shows
// a world point on the HUD's screen, and pinning an element there. A pinned
// element's parent should cover the screen (a canvas or a full-screen panel).

#include <glm/glm.hpp>
#include <optional>

namespace freshstand {

class Camera;
class HudElement;
class World;

// Screen pixels from the top-left corner of the HUD's screen; z is the depth
// in front of the camera. Nothing without a main camera.
std::optional<glm::vec3> ScreenPointOf(const World& world, const glm::vec3& worldPoint);
// Whether the main camera shows the point (false without a camera).
bool OnScreen(const World& world, const glm::vec3& worldPoint);
// Screen pixels per reference pixel of the element's canvas on the HUD's screen.
float ReferenceScale(const HudElement& element);
// Pins the element's pivot on a screen point, `liftReference` reference pixels higher.
void PinToScreenPoint(HudElement& element, glm::vec2 screen, float liftReference = 0.f);
// The screen size the HUD lays out for (its default before there is a HUD).
glm::vec2 HudScreenSize(const World& world);

}  // namespace freshstand
