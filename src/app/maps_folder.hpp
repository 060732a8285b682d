#pragma once
// Where the game's maps are: given on the command line or in the environment,
// else installed or built next to the program, wherever it was moved.

#include <filesystem>
#include <string>

namespace freshstand {

// The environment variable that names the maps folder when --maps-dir does not.
inline constexpr const char* kMapsDirVariable = "FRESHSTAND_MAPS_DIR";

// `override` (from --maps-dir) when given, else $FRESHSTAND_MAPS_DIR, else the
// first folder holding maps.json among <program>/../share/freshstand/maps (an
// installed game), the source tree's maps/ seen from the build folder, and
// <program>/maps. Empty with one line in `error` when none holds maps.json.
std::filesystem::path FindMapsFolder(const std::string& override, std::string& error);

}  // namespace freshstand
