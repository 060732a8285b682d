#pragma once
// Reading the --dump-state document of a program run: entities of the world
// summary by path, their children, and stored integers.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace freshstand::testing {

// The entity at `path` ("Shop/SaleCounter/Top") in the summary's roots; null when absent.
inline const nlohmann::json* FindEntity(const nlohmann::json& roots, const std::string& path) {
  const nlohmann::json* level = &roots;
  const nlohmann::json* found = nullptr;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t slash = path.find('/', from);
    const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    found = nullptr;
    for (const nlohmann::json& e : *level) {
      if (e["name"] == name) {
        found = &e;
        break;
      }
    }
    if (!found || slash == std::string::npos) return found;
    if (!found->contains("children")) return nullptr;
    level = &(*found)["children"];
    from = slash + 1;
  }
  return found;
}

inline bool Active(const nlohmann::json& entity) { return entity.value("active", true); }

inline int CountChildren(const nlohmann::json& entity,
                         const std::function<bool(const nlohmann::json&)>& pick) {
  int n = 0;
  if (entity.contains("children")) {
    for (const nlohmann::json& child : entity["children"]) n += pick(child) ? 1 : 0;
  }
  return n;
}

// The stored integer under `key`; -1 when there is none.
inline int StoredInt(const nlohmann::json& store, const std::string& key) {
  return store.contains(key) ? store[key].get<int>() : -1;
}

}  // namespace freshstand::testing
