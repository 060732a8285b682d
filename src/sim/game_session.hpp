#pragma once
// A running game without a window: the world, the player's stored progress,
// the scenes and the scripted input. The window program and the headless
// runner both drive one of these; tests do too.
//
// The store is flushed when asked, when the application pauses or quits, when
// the scene changes and every few seconds of real (wall) time while it has
// unsaved writes: a headless run many times faster than play does not write
// the file more often for it.
//
// Each session owns its shared game state (a SessionContext holding the
// GameContext): its calls run with that context current, and its world
// installs it for every component callback. Code outside the session's calls
// that reads shared state (a test) installs it with
// `SessionContext::Scope scope(session.context());`.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/ext/vector_int2.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "autoplay/auto_player.hpp"
#include "platform/hud/hud.hpp"
#include "platform/input/input_recorder.hpp"
#include "platform/input/input_script.hpp"
#include "platform/maps/scene_manager.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/world/session_context.hpp"
#include "platform/world/world.hpp"
#include "sim/economy_report.hpp"

namespace freshstand {

struct SessionConfig {
  std::filesystem::path dataDir;  // empty: the default data folder
  std::filesystem::path mapsDir;  // holds maps.json and the map files
  std::uint64_t seed = 1;
  bool resetProgress = false;
  std::string inputFile;  // optional scripted input
  // The built-in player drives the input (after the script, when both are given).
  bool autoplay = false;
  // Keeps every frame's input for WriteInputRecording.
  bool recordInput = false;
  // Watches the economy for WriteReport.
  bool report = false;
  // Seconds of wall time from any fixed point, for the store's periodic flush;
  // empty: a steady clock. Tests pass one they move by hand.
  std::function<double()> realClock;
  // The screen the HUD lays out for and the camera frames, in pixels; the
  // window replaces it with its own every frame (SetScreen).
  glm::ivec2 screenSize{1280, 720};
};

class GameSession {
 public:
  // Checks the data folder and the input script, opens the store, reads the
  // scene list. On a problem returns nullptr with one line in `error`;
  // nothing stored is touched then.
  static std::unique_ptr<GameSession> Open(const SessionConfig& config, std::string& error);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // `map` is a build index ("2"), a map file, or empty for the start scene
  // (build index 0). Returns false with one line on a broken or missing map.
  bool Start(const std::string& map, std::string& error);

  // One frame of `realSeconds`: scripted input, the world, then the store's
  // timer, which goes by the real clock whatever the frame's length.
  void Frame(double realSeconds);
  // Headless: whole frames of `frameSeconds` until `gameSeconds` of game time
  // passed, calling `afterFrame` (when given) after each.
  void RunFor(double gameSeconds, double frameSeconds = 1.0 / 60.0,
              const std::function<void()>& afterFrame = {});
  void Pause(bool paused);
  // The screen from the next frame on: the HUD is laid out for it and the
  // main camera frames it (its aspect). Scripted taps are in points, scaled
  // by `pixelsPerPoint` (a high-DPI window has more pixels than points).
  void SetScreen(glm::ivec2 pixels, float pixelsPerPoint = 1.f);
  glm::ivec2 screenSize() const { return screen_; }
  // Tells every component, then flushes the store.
  void Quit();

  // The store and a summary of the world, for --dump-state and golden runs.
  nlohmann::json DumpState() const;

  // The input of every frame so far as a script; false with one line when it
  // cannot be written or nothing was recorded.
  bool WriteInputRecording(const std::string& path, std::string& error) const;
  // The economy report (report.json, report.html) into `dir`; false with one line.
  bool WriteReport(const std::filesystem::path& dir, std::string& error) const;
  const AutoPlayer* autoPlayer() const { return autoPlayer_.get(); }

  SessionContext& context() { return *context_; }
  World& world() { return *world_; }
  PrefStore& store() { return *store_; }
  SceneManager& scenes() { return *scenes_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }

 private:
  GameSession() = default;
  // Lays the HUD out for the screen and gives the main camera its aspect.
  void ApplyScreen();

  std::unique_ptr<SessionContext> context_;  // first made, last freed
  std::filesystem::path dataDir_;
  std::unique_ptr<PrefStore> store_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::optional<InputScript> script_;
  std::unique_ptr<AutoPlayer> autoPlayer_;
  std::optional<InputRecorder> recorder_;
  std::optional<EconomyReport> report_;
  std::function<double()> realClock_;
  double lastRealTime_ = 0;
  glm::ivec2 screen_{1280, 720};
  float pixelsPerPoint_ = 1.f;
  Handle<Hud> hud_;  // found once: searching the roots each frame is not free
  bool quit_ = false;
  bool resetProgress_ = false;
};

// Registers every component, record and enum type the game's maps use.
void RegisterGameTypes(TypeRegistry& registry);

}  // namespace freshstand
