#pragma once
// The world's offline services as the game uses them. Unless told otherwise
// (tests do), the first use points them at the progress store's folder (the
// data folder) and at the active map: its build index from MapScenes, its
// name from GlobalData.

#include "platform/services/offline_services.hpp"

namespace freshstand {

class World;

OfflineServices& GameServices(World& world);

// The active map's build index as the services see it (1 the juice map, 2 the
// ice-cream map, 3 the fruit map); -1 when unknown.
int MapIndex(World& world);

}  // namespace freshstand
