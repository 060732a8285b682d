// Feeds arbitrary bytes to the map loader as a map file. Whatever the input,
// loading must end in a built map or in one error line with an empty world;
// a built map must survive instantiating each template and running a frame.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../tests/maps_probe_types.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/world/world.hpp"

namespace {

using namespace freshstand;

TypeRegistry& FuzzTypes() {
  static TypeRegistry& r = *[] {
    auto* types = new TypeRegistry;
    maps_probe::RegisterTestTypes(*types);
    return types;
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  maps_probe::AwakeLog().clear();
  World world;
  // "uses" entries point into a folder that does not exist: the fuzzer reads no files.
  const LoadResult result =
      LoadMapFromString(text, "fuzz.json", world, FuzzTypes(), "/nonexistent/fuzz-uses");
  if (!result.ok) {
    if (result.error.empty() || result.error.find('\n') != std::string::npos) std::abort();
    if (world.entityCount() != 0) std::abort();
    return 0;
  }
  for (const auto& t : result.map->templates()) result.map->Instantiate(t.name, nullptr, world);
  world.Frame(1.0 / 60);
  return 0;
}
