// The showroom's free camera: pan, turn and zoom over the floor.
#include <SDL.h>

#include <cmath>
#include <glm/glm.hpp>

#include "platform/visual/camera.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "render/showroom.hpp"

namespace freshstand::render {

namespace {
// World units per second of panning at zoom 1, zoom steps, turn speed.
constexpr float kPanSpeed = 1.4f;
constexpr float kZoomStep = 1.12f;
constexpr float kMinZoom = 2.f, kMaxZoom = 40.f;
constexpr float kTurnSpeed = 60.f;  // degrees per second
}  // namespace

// Changes the world's main camera directly and keeps no copy of it. Without one, the starting zoom
// and focus are dropped.
ShowroomViewer::ShowroomViewer(World& world, std::optional<float> size, std::optional<glm::vec2> focus)
    : world_(world) {
  Camera* camera = Camera::Main(world_);
  if (!camera) return;
  if (size) camera->size = glm::clamp(*size, kMinZoom, kMaxZoom);
  if (focus) {
    // Keep the camera's distance from the floor; slide it so the point is in the middle.
    const glm::vec3 eye = camera->Position();
    const glm::vec3 f = camera->Forward();
    // Solves eye.y + f.y * along = 0. From (2, 12, 0) along (0, -0.8, 0.6) this gives 15 and a
    // centre of (2, 0, 9); a focus of 5,4 then moves the eye to (5, 12, -5). A view that doesn't
    // point down uses 0, which centres the eye itself.
    const float along = f.y < 0.f ? -eye.y / f.y : 0.f;
    const glm::vec3 centre = eye + f * along;
    camera->entity().transform().SetPosition(eye + glm::vec3(focus->x - centre.x, 0.f, focus->y - centre.z));
  }
}

void ShowroomViewer::HandleEvent(const SDL_Event& e) {
  Camera* camera = Camera::Main(world_);
  if (e.type == SDL_KEYDOWN) {
    const SDL_Keycode k = e.key.keysym.sym;
    if (k == SDLK_ESCAPE) quit_ = true;
    if (camera && (k == SDLK_PLUS || k == SDLK_EQUALS || k == SDLK_KP_PLUS)) camera->size /= kZoomStep;
    if (camera && (k == SDLK_MINUS || k == SDLK_KP_MINUS)) camera->size *= kZoomStep;
  }
  if (e.type == SDL_MOUSEWHEEL && camera) camera->size *= e.wheel.y > 0 ? 1.f / kZoomStep : kZoomStep;
  // Runs after every event, so no zoom step can leave the range: 39 * 1.12 would be 43.68 and
  // becomes 40.
  if (camera) camera->size = glm::clamp(camera->size, kMinZoom, kMaxZoom);
}

// Reads the keys held rather than key events, so movement depends on elapsed time and not on key
// repeat. Call it once per frame with that frame's time.
void ShowroomViewer::Steer(float realSeconds) {
  Camera* camera = Camera::Main(world_);
  if (!camera) return;
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  glm::vec2 move(0.f);
  if (keys[SDL_SCANCODE_LEFT] || keys[SDL_SCANCODE_A]) move.x -= 1.f;
  if (keys[SDL_SCANCODE_RIGHT] || keys[SDL_SCANCODE_D]) move.x += 1.f;
  if (keys[SDL_SCANCODE_UP] || keys[SDL_SCANCODE_W]) move.y += 1.f;
  if (keys[SDL_SCANCODE_DOWN] || keys[SDL_SCANCODE_S]) move.y -= 1.f;
  float turn = 0.f;
  if (keys[SDL_SCANCODE_Q]) turn -= 1.f;
  if (keys[SDL_SCANCODE_E]) turn += 1.f;
  Transform& t = camera->entity().transform();
  const float yaw = glm::radians(camera->yaw);
  const glm::vec3 right(std::cos(yaw), 0.f, -std::sin(yaw)), ahead(std::sin(yaw), 0.f, std::cos(yaw));
  // Pan speed grows with `size`, so it feels alike at any zoom: at size 5, half a second of one
  // key covers 3.5 units.
  t.SetPosition(t.position() + (right * move.x + ahead * move.y) * kPanSpeed * camera->size * realSeconds);
  camera->yaw += turn * kTurnSpeed * realSeconds;
}

}  // namespace freshstand::render
