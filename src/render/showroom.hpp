#pragma once
// The showroom: maps/showroom.json puts every model, pose, theme variant,
// sprite and particle effect on one floor under a camera, to judge the look
// of the renderer. RunShowroom opens a window on it.
//
//   freshstand --map showroom [--screenshot FILE --frames N] [--width W --height H]
//                             [--size S] [--focus X,Z] [--showroom-file FILE]
//
// In the window: arrow keys or WASD pan, the mouse wheel or +/- zoom, Q/E turn,
// F11 switches full screen, Escape quits.

#include <filesystem>
#include <string>

namespace freshstand {
class TypeRegistry;
class World;
}  // namespace freshstand

namespace freshstand::render {

// The types the showroom's map uses: the visual components and Animator.
const TypeRegistry& ShowroomTypes();
// Where maps/showroom.json is, looked for under `mapsDir` when given, else
// next to the working directory and the program. Empty when not found.
std::filesystem::path FindShowroomFile(const std::filesystem::path& mapsDir = {});
// Loads the showroom into the world's active scene; false with one line naming the problem.
bool BuildShowroom(World& world, std::string& error, const std::filesystem::path& file = {});

// The showroom program; returns the exit status (0, or 2 after a one-line error).
int RunShowroom(int argc, char** argv, const std::filesystem::path& mapsDir = {});

}  // namespace freshstand::render
