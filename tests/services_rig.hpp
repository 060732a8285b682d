#pragma once
// A small world for the sound and services tests: an in-memory store bound
// for GlobalData, the offline services pointed at a fresh data folder, and
// the active map's build index and name set by the test.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/global_data.hpp"
#include "core/startup/remote_config_gate.hpp"
#include "platform/log/log.hpp"
#include "platform/services/offline_services.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/world/world.hpp"
#include "temp_folder.hpp"

namespace freshstand::testing {

namespace fs = std::filesystem;

// Every log line while it lives (logging on), errors included.
class LogCapture {
 public:
  LogCapture() {
    Log::SetEnabled(true);
    Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() {
    Log::SetSink({});
    Log::SetEnabled(false);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  // Lines containing `text`.
  int Count(std::string_view text) const {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;
};

inline std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void WriteFile(const fs::path& file, std::string_view text) { std::ofstream(file) << text; }

// One run of the game: a world, a store (in memory unless a folder is given)
// bound for GlobalData, and the services pointed at `dataFolder`.
class ServicesRig {
 public:
  explicit ServicesRig(const fs::path& dataFolder = {}, std::string_view mapName = "JuiceMap",
                       int mapIndex = 1)
      : store(dataFolder.empty() ? std::make_unique<PrefStore>() : std::make_unique<PrefStore>(dataFolder)),
        binding(*store, [this] { return mapName_; }),
        services(OfflineServices::Of(world)),
        mapName_(mapName),
        mapIndex_(mapIndex) {
    RemoteConfigGate::Reset();
    GlobalData::SetInterstitialAdUnit("");
    GlobalData::SetInterstitialAdTime(0);
    services.SetDataFolder(dataFolder);
    services.SetMapSource([this] { return mapIndex_; }, [this] { return mapName_; });
  }

  void SetMap(std::string_view name, int index) {
    mapName_ = name;
    mapIndex_ = index;
  }
  void Frames(int count, double seconds = 1.0 / 60) {
    for (int i = 0; i < count; ++i) world.Frame(seconds);
  }

  std::unique_ptr<PrefStore> store;
  GlobalData::Binding binding;
  World world;  // after the store: it goes first
  OfflineServices& services;

 private:
  std::string mapName_;
  int mapIndex_;
};

}  // namespace freshstand::testing
