#pragma once
// Support for the map runtime and start-up tests: a scene list written to a
// fresh temporary folder, and a world with its store and scenes bound the way
// the game session binds them, with every log line kept.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/global_data.hpp"
#include "core/map/map_scenes.hpp"
#include "core/startup/remote_config_gate.hpp"
#include "platform/log/log.hpp"
#include "platform/maps/scene_manager.hpp"
#include "platform/maps/type_registry.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/world/world.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"

namespace freshstand::testing {

namespace fs = std::filesystem;

inline const TypeRegistry& GameTypes() {
  static const TypeRegistry& types = []() -> const TypeRegistry& {
    static TypeRegistry r;
    RegisterGameTypes(r);
    return r;
  }();
  return types;
}

// maps.json naming scene0.json, scene1.json, ... with the given texts, in a fresh folder.
class SceneFolder {
 public:
  explicit SceneFolder(const std::vector<std::string>& mapTexts) {
    std::string list = "{ \"scenes\": [";
    for (std::size_t i = 0; i < mapTexts.size(); ++i) {
      const std::string file = "scene" + std::to_string(i) + ".json";
      std::ofstream(folder_ / file) << mapTexts[i];
      list += (i ? ", \"" : "\"") + file + "\"";
    }
    std::ofstream(folder_ / "maps.json") << list << "] }";
  }

  fs::path list() const { return folder_ / "maps.json"; }

 private:
  TempFolder folder_{"scenes"};
};

// A map file with the given name and root entities (a JSON array's contents).
inline std::string MapText(std::string_view name, std::string_view entities) {
  return "{ \"format\": \"freshstand-map\", \"version\": 1, \"name\": \"" + std::string(name) +
         "\", \"entities\": [" + std::string(entities) + "] }";
}

// A world, an in-memory store and the scenes of `mapTexts`, bound for GlobalData and MapScenes.
class MapRuntime {
 public:
  explicit MapRuntime(const std::vector<std::string>& mapTexts) : MapRuntime(mapTexts, fs::path()) {}
  // The scenes of an existing scene list (the game's maps/maps.json).
  explicit MapRuntime(const fs::path& sceneList) : MapRuntime({}, sceneList) {}

 private:
  MapRuntime(const std::vector<std::string>& mapTexts, const fs::path& sceneList) : folder_(mapTexts) {
    RemoteConfigGate::Reset();
    GlobalData::SetInterstitialAdTime(0);
    Log::SetEnabled(true);
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) problems.emplace_back(line);
    });
    const LoadResult r = scenes.LoadSceneList(sceneList.empty() ? folder_.list() : sceneList);
    if (!r) problems.push_back(r.error);
  }

 public:
  ~MapRuntime() {
    Log::SetSink({});
    Log::SetEnabled(false);
    RemoteConfigGate::Reset();
    GlobalData::SetInterstitialAdTime(0);
  }
  MapRuntime(const MapRuntime&) = delete;
  MapRuntime& operator=(const MapRuntime&) = delete;

  // Loads a scene now (outside a frame); false when it did not load.
  bool Load(int buildIndex) {
    const LoadResult r = scenes.LoadScene(buildIndex);
    if (!r) problems.push_back(r.error);
    return r.ok;
  }
  void Frames(int count, double seconds = kFrame) {
    for (int i = 0; i < count; ++i) world.Frame(seconds);
  }
  // Runs frames until `seconds` of game time have passed from now.
  void RunFor(double seconds, double frame = kFrame) {
    const double end = world.time().time + seconds - 1e-9;
    while (world.time().time < end) world.Frame(frame);
  }

  static constexpr double kFrame = 1.0 / 60.0;

 private:
  SceneFolder folder_;

 public:
  World world;
  PrefStore store;
  SceneManager scenes{world, GameTypes()};
  std::vector<std::string> problems;  // warnings and errors logged

 private:
  GlobalData::Binding data_{store, [this] { return scenes.activeSceneName(); }};
  MapScenes::Binding mapScenes_{scenes};
};

}  // namespace freshstand::testing
