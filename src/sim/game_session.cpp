#include "sim/game_session.hpp"

#include <charconv>
#include <chrono>
#include <system_error>

#include "core/global_data.hpp"
#include "core/map/map_scenes.hpp"
#include "core/stack_manager.hpp"
#include "platform/hud/hud.hpp"
#include "platform/log/log.hpp"
#include "platform/visual/camera.hpp"
#include "platform/world/component.hpp"
#include "services/vibration_example.hpp"
#include "sim/people_summary.hpp"

namespace freshstand {
namespace {

// A map argument that is all digits names a build index.
std::optional<int> BuildIndex(const std::string& map) {
  int index = 0;
  const auto [end, ec] = std::from_chars(map.data(), map.data() + map.size(), index);
  if (ec != std::errc() || end != map.data() + map.size()) return std::nullopt;
  return index;
}

nlohmann::json StoreJson(const PrefStore& store) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : store.values()) {
    std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
  }
  return out;
}

nlohmann::json EntityJson(const Entity& e) {
  nlohmann::json j;
  j["name"] = e.name();
  if (e.tag() != "Untagged") j["tag"] = e.tag();
  if (!e.activeSelf()) j["active"] = false;
  const glm::vec3 p = e.transform().position();
  j["position"] = {p.x, p.y, p.z};
  nlohmann::json components = nlohmann::json::array();
  for (const auto& c : e.components()) {
    if (!c->destroyed()) components.push_back(std::string(c->TypeName()));
  }
  if (!components.empty()) j["components"] = components;
  nlohmann::json children = nlohmann::json::array();
  for (const Entity* child : e.children()) {
    if (!child->pendingDestroy()) children.push_back(EntityJson(*child));
  }
  if (!children.empty()) j["children"] = children;
  return j;
}

// The selection pulse of the active map's haptics; nothing on a map without any.
void PulseSelection(World& world) {
  if (VibrationExample* haptics = VibrationExample::Find(world)) haptics->VibrateSelection();
}

}  // namespace

std::unique_ptr<GameSession> GameSession::Open(const SessionConfig& config, std::string& error) {
  std::unique_ptr<GameSession> s(new GameSession());
  s->context_ = std::make_unique<SessionContext>();
  const SessionContext::Scope scope(*s->context_);
  s->dataDir_ = config.dataDir.empty() ? DefaultDataFolder() : config.dataDir;
  if (std::string problem = PrefStore::CheckFolder(s->dataDir_); !problem.empty()) {
    error = problem;
    return nullptr;
  }
  if (!config.inputFile.empty()) {
    InputScript script;
    if (!script.Load(config.inputFile, error)) return nullptr;
    s->script_ = std::move(script);
  }

  static const bool registered = [] {
    RegisterGameTypes(Types());
    return true;
  }();
  (void)registered;

  s->world_ = std::make_unique<World>(config.seed);
  if (config.autoplay) s->autoPlayer_ = std::make_unique<AutoPlayer>(*s->world_);
  if (config.recordInput) s->recorder_.emplace();
  if (config.report) s->report_.emplace();
  s->scenes_ = std::make_unique<SceneManager>(*s->world_);
  const std::filesystem::path list = config.mapsDir / "maps.json";
  if (LoadResult r = s->scenes_->LoadSceneList(list); !r) {
    error = r.error;
    return nullptr;
  }

  s->realClock_ = config.realClock ? config.realClock : [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  s->lastRealTime_ = s->realClock_();
  s->SetScreen(config.screenSize);
  s->store_ = std::make_unique<PrefStore>(s->dataDir_);
  s->resetProgress_ = config.resetProgress;  // done by Start, once the map is known to load
  // The game reads and writes progress through GlobalData, keyed by the active map.
  SceneManager* scenes = s->scenes_.get();
  GlobalData::Bind(s->store_.get(), [scenes] { return scenes->activeSceneName(); });
  // Components learn the active map's build index and load scenes through MapScenes.
  MapScenes::Bind(scenes);
  // Progress is written out whenever the map changes.
  PrefStore* store = s->store_.get();
  s->scenes_->OnSceneUnloading([store](int, const std::string&) { store->Flush(); });
  // Every item the player receives gives the selection haptic, on every map.
  World* world = s->world_.get();
  StackManager::Instance().VibrateSelection = [world] { PulseSelection(*world); };
  return s;
}

GameSession::~GameSession() {
  const SessionContext::Scope scope(*context_);
  if (!quit_ && store_) store_->Flush();
  MapScenes::Bind(nullptr);
  // The world goes before the scene manager and the store its components may use.
  world_.reset();
  scenes_.reset();
  GlobalData::Bind(nullptr, {});
}

bool GameSession::Start(const std::string& map, std::string& error) {
  const SessionContext::Scope scope(*context_);
  // Resolve and check the map before anything changes, so that a bad map
  // argument leaves the stored progress exactly as it was.
  std::filesystem::path file;
  std::optional<int> index = map.empty() ? std::optional<int>(0) : BuildIndex(map);
  if (index) {
    file = scenes_->ScenePath(*index);
    if (file.empty()) {
      error = "--map " + map + ": no scene with that build index (the list has " +
              std::to_string(scenes_->sceneCount()) + ")";
      return false;
    }
  } else {
    file = map;
  }
  if (LoadResult check = ParseMapFile(file); !check) {
    error = check.error;
    return false;
  }
  if (resetProgress_) {
    store_->DeleteAll();
    store_->Flush();
    resetProgress_ = false;
  }
  LoadResult result = index ? scenes_->LoadScene(*index) : scenes_->LoadScene(file);
  if (!result) {
    error = result.error;
    return false;
  }
  return true;
}

void GameSession::SetScreen(glm::ivec2 pixels, float pixelsPerPoint) {
  screen_ = glm::max(pixels, glm::ivec2(1));
  pixelsPerPoint_ = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f;
}

void GameSession::ApplyScreen() {
  if (!hud_) hud_ = Hud::Find(*world_);
  if (Hud* hud = hud_.get()) hud->SetScreenSize(screen_);
  // A camera a map load just made starts with the default aspect; it frames this screen from its first frame.
  if (Camera* camera = Camera::Main(*world_)) {
    camera->aspect = static_cast<float>(screen_.x) / static_cast<float>(screen_.y);
  }
}

void GameSession::Frame(double realSeconds) {
  const SessionContext::Scope scope(*context_);
  ApplyScreen();
  Input& input = world_->input();
  // Scripts and recordings follow the run's own clock, which a full-screen ad does not stop, so a tap on
  // the ad's panel lands in the frame it was made in. A scripted focus change is the window's: the
  // application pauses and resumes.
  const double runTime = world_->time().unscaledTime;
  if (script_) script_->Apply(runTime, input, pixelsPerPoint_, [this](bool focused) { Pause(!focused); });
  if (autoPlayer_) autoPlayer_->Drive(input);
  if (recorder_) recorder_->Capture(runTime, input);
  world_->Frame(realSeconds);
  // Taps are gone by now; what the game did to the stick is what the next frame starts from.
  if (recorder_) recorder_->EndFrame(input);
  if (report_) report_->Frame(*world_, *store_, scenes_->activeSceneName());
  const double now = realClock_();
  store_->TickAutoFlush(now - lastRealTime_);
  lastRealTime_ = now;
}

void GameSession::RunFor(double gameSeconds, double frameSeconds, const std::function<void()>& afterFrame) {
  const double end = world_->time().time + gameSeconds;
  const double scale = world_->time().timeScale > 0 ? world_->time().timeScale : 1.0;
  while (world_->time().time + 1e-9 < end && !world_->quitRequested()) {
    Frame(frameSeconds / scale);
    if (afterFrame) afterFrame();
  }
}

void GameSession::Pause(bool paused) {
  const SessionContext::Scope scope(*context_);
  world_->Pause(paused);
  if (paused) store_->Flush();
}

void GameSession::Quit() {
  const SessionContext::Scope scope(*context_);
  if (quit_) return;
  world_->Quit();
  store_->Flush();
  quit_ = true;
}

bool GameSession::WriteInputRecording(const std::string& path, std::string& error) const {
  if (!recorder_) {
    error = path + ": no input was recorded";
    return false;
  }
  return recorder_->Write(path, error);
}

bool GameSession::WriteReport(const std::filesystem::path& dir, std::string& error) const {
  if (!report_) {
    error = dir.string() + ": the run kept no economy report";
    return false;
  }
  return report_->Write(dir, error);
}

nlohmann::json GameSession::DumpState() const {
  nlohmann::json out;
  out["store"] = StoreJson(*store_);
  nlohmann::json w;
  w["scene"] = scenes_->activeSceneName();
  w["sceneIndex"] = scenes_->activeSceneIndex();
  w["time"] = world_->time().time;
  w["frames"] = world_->time().frameCount;
  w["entities"] = world_->entityCount();
  nlohmann::json roots = nlohmann::json::array();
  for (const Entity* root : world_->roots()) {
    if (!root->pendingDestroy()) roots.push_back(EntityJson(*root));
  }
  w["roots"] = roots;
  w["people"] = PeopleSummary(*world_);
  out["world"] = w;
  return out;
}

}  // namespace freshstand
