/*
 * Links the platform's offline services to the game's own data on first use, while a folder or map
 * source set earlier is left alone.
 */
#include "services/game_services.hpp"

#include "core/global_data.hpp"
#include "core/map/map_scenes.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

OfflineServices& GameServices(World& world) {
  OfflineServices& services = OfflineServices::Of(world);
  if (!services.hasDataFolder()) {
    const std::filesystem::path& store = GlobalData::Store().file();
    services.SetDataFolder(store.empty() ? std::filesystem::path() : store.parent_path());
  }
  // Passed as callables, so each call reads the map active at that moment.
  if (!services.hasMapSource()) {
    services.SetMapSource([] { return MapScenes::MapIndex(); }, [] { return GlobalData::MapName(); });
  }
  return services;
}

int MapIndex(World& world) { return GameServices(world).mapIndex(); }

}  // namespace freshstand
