/*
 * Registers the component types a showroom map may use and loads such a map into a world, handing
 * a failed load's message back through `error`.
 */
#include "render/showroom.hpp"

#include "platform/animation/animator.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/visual/visual_types.hpp"
#include "platform/world/world.hpp"

namespace freshstand::render {

const TypeRegistry& ShowroomTypes() {
  // The registry is filled once, during the first call, and later calls return the same object.
  static const TypeRegistry& registry = []() -> const TypeRegistry& {
    static TypeRegistry r;
    RegisterVisualTypes(r);
    r.Component<Animator>("Animator").Field("speed", &Animator::speed);
    return r;
  }();
  return registry;
}

bool BuildShowroom(World& world, std::string& error, const std::filesystem::path& file) {
  const LoadResult result = LoadMapFile(file, world, ShowroomTypes());
  if (!result) {
    error = result.error;
    return false;
  }
  return true;
}

}  // namespace freshstand::render
