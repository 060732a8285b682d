#pragma once
// Loading maps. A map is parsed and checked completely before anything enters
// the world; the first problem found is reported as one line, e.g.
//   maps/juice.json: Shop/Counter1: ItemMachine.TimeToProduceItem: expected a number, got "fast"
//   maps/juice.json:12:5: syntax error: unexpected '}'; expected string literal
// and the world is left as it was. The format is described in docs/maps.md.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/maps/map_data.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class World;

struct LoadResult {
  bool ok = false;
  std::string error;                   // one line when !ok
  std::shared_ptr<const MapData> map;  // when ok
  std::vector<Handle<Entity>> roots;   // the entities built, when loaded into a world
  explicit operator bool() const { return ok; }
};

// Parses and checks without touching any world. `fileName` names the text in
// messages; files listed in "uses" are read from `usesDir` (by default the
// folder of `fileName`).
LoadResult ParseMapString(std::string_view text, const std::string& fileName,
                          const TypeRegistry& registry = Types(), const std::filesystem::path& usesDir = {});
LoadResult ParseMapFile(const std::filesystem::path& file, const TypeRegistry& registry = Types());

// Parses, then builds into the world's active scene.
LoadResult LoadMapFromString(std::string_view text, const std::string& fileName, World& world,
                             const TypeRegistry& registry = Types(),
                             const std::filesystem::path& usesDir = {});
LoadResult LoadMapFile(const std::filesystem::path& file, World& world,
                       const TypeRegistry& registry = Types());

// Parses JSON (comments allowed); false with "file:line:column: syntax error: ..." otherwise.
bool ParseJsonText(std::string_view text, const std::string& fileName, Json& out, std::string& error);

// The text of a file; false with a one-line error naming `displayName` when it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, const std::string& displayName, std::string& text,
                  std::string& error);

}  // namespace freshstand
