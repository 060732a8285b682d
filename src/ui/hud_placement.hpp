#pragma once
// Putting HUD elements over points of the world: where the main camera shows
// a world point on the HUD's screen, and pinning an element there. A pinned
// element's parent should cover the screen (a canvas or a full-screen panel).

#include <glm/glm.hpp>
#include <optional>

namespace freshstand {

class Camera;
class Hud;
class HudElement;
class World;

// Each takes the HUD's screen size, or looks it up (HudScreenSize) when not given;
// a caller running every frame passes the size of a Hud it keeps a handle to.

// Screen pixels from the top-left corner of the HUD's screen; z is the depth
// in front of the camera. Nothing without a main camera.
std::optional<glm::vec3> ScreenPointOf(const World& world, const glm::vec3& worldPoint);
std::optional<glm::vec3> ScreenPointOf(const World& world, const glm::vec3& worldPoint, glm::vec2 screenSize);
// Whether the main camera shows the point (false without a camera).
bool OnScreen(const World& world, const glm::vec3& worldPoint);
bool OnScreen(const World& world, const glm::vec3& worldPoint, glm::vec2 screenSize);
// Screen pixels per reference pixel of the element's canvas on the HUD's screen.
float ReferenceScale(const HudElement& element);
float ReferenceScale(const HudElement& element, glm::vec2 screenSize);
// Pins the element's pivot on a screen point, `liftReference` reference pixels
// higher; the layout then leaves it there (keepInside off), even off screen.
void PinToScreenPoint(HudElement& element, glm::vec2 screen, float liftReference = 0.f);
void PinToScreenPoint(HudElement& element, glm::vec2 screen, float liftReference, glm::vec2 screenSize);
// The screen size the HUD lays out for (its default before there is a HUD).
glm::vec2 HudScreenSize(const World& world);
glm::vec2 HudScreenSize(const Hud* hud);

}  // namespace freshstand
