/*
 * Finds the folder to read maps from, taking the presence of maps.json as the test. A folder named
 * by flag or variable is final: if it fails the test, the search ends in an error instead of
 * falling back. Otherwise the folders around the program are tried in order, and those that fail
 * are gathered for the error line.
 */
#include "app/maps_folder.hpp"

#include <cstdlib>
#include <system_error>
#include <vector>

// Both relative to the folder that holds the program; CMake sets them.
#ifndef FRESHSTAND_INSTALL_MAPS_DIR
#define FRESHSTAND_INSTALL_MAPS_DIR "../share/freshstand/maps"
#endif
#ifndef FRESHSTAND_BUILD_MAPS_DIR
#define FRESHSTAND_BUILD_MAPS_DIR "maps"
#endif

namespace freshstand {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSceneList = "maps.json";

bool HoldsMaps(const fs::path& folder) {
  // With an error code passed in, a folder that cannot be read counts as a no instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(folder / kSceneList, ec);
}

}  // namespace

fs::path FindMapsFolder(const std::string& override, std::string& error) {
  std::string named = override, by = "--maps-dir";
  if (named.empty()) {
    const char* variable = std::getenv(kMapsDirVariable);
    // A variable set to nothing counts as unset.
    if (variable && *variable) named = variable, by = std::string("$") + kMapsDirVariable;
  }
  if (!named.empty()) {
    if (HoldsMaps(named)) return named;
    error = by + " " + named + ": not a maps folder (no " + kSceneList + " in it)";
    return {};
  }
  std::error_code ec;
  // If the link cannot be read, the list stays empty and the error says the program's folder is
  // unknown.
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> candidates;
  if (!ec) {
    const fs::path dir = program.parent_path();
    for (const char* relative : {FRESHSTAND_INSTALL_MAPS_DIR, FRESHSTAND_BUILD_MAPS_DIR, "maps"}) {
      // For a program in /opt/game/bin, ../share/freshstand/maps becomes
      // /opt/game/share/freshstand/maps.
      candidates.push_back((dir / relative).lexically_normal());
    }
  }
  std::string looked;
  for (const fs::path& candidate : candidates) {
    if (HoldsMaps(candidate)) return candidate;
    looked += (looked.empty() ? "" : ", ") + candidate.string();
  }
  error = std::string("no maps folder found (looked in ") +
          (looked.empty() ? "none: the program's folder is unknown" : looked) +
          "); name it with --maps-dir DIR or $" + kMapsDirVariable;
  return {};
}

}  // namespace freshstand
