#include "render/showroom.hpp"

#include <SDL.h>

#include "platform/animation/animator.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/visual/visual_types.hpp"
#include "platform/world/world.hpp"

namespace freshstand::render {

namespace {
constexpr const char* kShowroomFile = "showroom.json";
}  // namespace

const TypeRegistry& ShowroomTypes() {
  static const TypeRegistry& registry = []() -> const TypeRegistry& {
    static TypeRegistry r;
    RegisterVisualTypes(r);
    r.Component<Animator>("Animator").Field("speed", &Animator::speed);
    return r;
  }();
  return registry;
}

std::filesystem::path FindShowroomFile(const std::filesystem::path& mapsDir) {
  std::vector<std::filesystem::path> candidates;
  if (!mapsDir.empty()) candidates.push_back(mapsDir / kShowroomFile);
  candidates.push_back(std::filesystem::path("maps") / kShowroomFile);
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path exe(base);
    SDL_free(base);
    // The program sits in build/<preset>/ of the source tree.
    for (const char* up : {"../../maps", "../maps", "maps"}) candidates.push_back(exe / up / kShowroomFile);
  }
  std::error_code ec;
  for (const auto& c : candidates) {
    if (std::filesystem::is_regular_file(c, ec)) return c;
  }
  return {};
}

bool BuildShowroom(World& world, std::string& error, const std::filesystem::path& file) {
  const std::filesystem::path path = file.empty() ? FindShowroomFile() : file;
  if (path.empty()) {
    error = std::string("maps/") + kShowroomFile + ": not found (looked in maps/ and next to the program)";
    return false;
  }
  const LoadResult result = LoadMapFile(path, world, ShowroomTypes());
  if (!result) {
    error = result.error;
    return false;
  }
  return true;
}

}  // namespace freshstand::render
