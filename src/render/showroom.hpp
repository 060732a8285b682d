#pragma once
// The showroom: maps/showroom.json puts every model, pose, theme variant,
// sprite and particle effect on one floor under a camera, to judge the look
// of the renderer. `freshstand --map showroom` runs it like any map (window,
// --headless, --screenshot, --seconds); in the window, ShowroomViewer gives it
// a free camera:
//
//   arrow keys or WASD pan, the mouse wheel or +/- zoom, Q/E turn, Escape quits
//   (--size S sets the zoom, --focus X,Z centres the view on a floor point).

#include <SDL.h>

#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace freshstand {
class TypeRegistry;
class World;
}  // namespace freshstand

namespace freshstand::render {

// The types the showroom's map uses: the visual components and Animator.
const TypeRegistry& ShowroomTypes();
// Loads the showroom file into the world's active scene; false with one line naming the problem.
bool BuildShowroom(World& world, std::string& error, const std::filesystem::path& file);

// The free camera over the showroom's main camera.
class ShowroomViewer {
 public:
  // Applies the starting zoom and the floor point to centre on, when given.
  ShowroomViewer(World& world, std::optional<float> size, std::optional<glm::vec2> focus);
  // Zoom and quit keys, the mouse wheel.
  void HandleEvent(const SDL_Event& e);
  // Pans and turns by the keys held, over `realSeconds`.
  void Steer(float realSeconds);
  bool quitRequested() const { return quit_; }

 private:
  World& world_;
  bool quit_ = false;
};

}  // namespace freshstand::render
