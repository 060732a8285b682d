/*
 * Replaces the world's current scene with another map, either directly or in steps at the ends of
 * frames. LoadScene reads and checks a file at once, then Switch activates it or, during a frame
 * or another activation, leaves it for FrameEnd. LoadSceneAsync only queues an operation, which
 * Advance takes through reading, checking and activation. Both kinds share one pending slot, so a
 * later load replaces a waiting one.
 */
#include "platform/maps/scene_manager.hpp"

#include <optional>
#include <utility>

#include "platform/log/log.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// Progress an asynchronous load reports once its file is read, and once it is
// checked and only waits to be activated (a loading bar shows the last tenth
// for the switch itself).
constexpr float kReadProgress = 0.3f;
constexpr float kReadyProgress = 0.9f;

// The folder name and file name, "maps/juice.json": how messages name scene files.
std::string DisplayName(const std::filesystem::path& file) {
  // "data/maps/juice.json" becomes "maps/juice.json"; a bare file name is shown alone.
  const std::string dir = file.parent_path().filename().generic_string();
  return dir.empty() ? file.filename().generic_string() : dir + "/" + file.filename().generic_string();
}

LoadResult Failed(std::string error) {
  LoadResult r;
  r.error = std::move(error);
  return r;
}
}  // namespace

// Held by shared pointer so that the frame-end callback can watch it weakly. It refers to the
// world and the registry without owning them, so both must outlive it.
struct SceneManager::State {
  State(World& w, const TypeRegistry& r) : world(w), registry(r) {}

  struct Request {
    std::shared_ptr<const MapData> map;  // set for a checked synchronous load
    int buildIndex = -1;
    std::shared_ptr<SceneLoadOperation> operation;  // set for an asynchronous load
  };

  World& world;
  const TypeRegistry& registry;
  std::filesystem::path listFile;
  std::vector<std::filesystem::path> scenes;
  std::optional<Request> pending;
  // True during Activate; Switch then queues its map instead of starting a second activation
  // inside the first.
  bool activating = false;

  // -1 before the first load, and also for a scene loaded by a path that is not in the list.
  int activeIndex = -1;
  std::shared_ptr<const MapData> activeMap;
  SceneId activeScene = 0;
  SceneId nextScene = 1;  // the world starts in scene 0; maps take fresh ids

  // Both listener lists draw from this counter, so an id is unique across them and RemoveListener
  // needs nothing else.
  int nextListener = 1;
  std::vector<std::pair<ListenerId, Listener>> unloading;
  std::vector<std::pair<ListenerId, Listener>> loaded;

  bool ResolveIndex(int buildIndex, std::filesystem::path& file, std::string& error) const {
    if (scenes.empty()) {
      error = "no scene list is loaded (build index " + std::to_string(buildIndex) + ")";
      return false;
    }
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= scenes.size()) {
      error = DisplayName(listFile) + ": no scene with build index " + std::to_string(buildIndex) +
              " (the list has " + std::to_string(scenes.size()) + ")";
      return false;
    }
    file = scenes[static_cast<std::size_t>(buildIndex)];
    return true;
  }

  // Compares resolved paths, so different spellings of one file match. If the list names a file
  // twice, the first index is returned.
  int IndexOf(const std::filesystem::path& file) const {
    std::error_code ec;
    const auto wanted = std::filesystem::weakly_canonical(file, ec);
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      if (std::filesystem::weakly_canonical(scenes[i], ec) == wanted) return static_cast<int>(i);
    }
    return -1;
  }

  LoadResult Parse(const std::string& text, const std::filesystem::path& file) const {
    return ParseMapString(text, DisplayName(file), registry, file.parent_path());
  }

  static void Notify(const std::vector<std::pair<ListenerId, Listener>>& listeners, int index,
                     const std::string& name) {
    // Because of the copy, a listener removed during the round is still called in it, and one
    // added waits for the next.
    const auto copy = listeners;  // NOLINT(performance-unnecessary-copy-initialization): a listener may add
                                  // or remove listeners
    for (const auto& [id, listener] : copy) listener(index, name);
  }

  // Empties the slot. A waiting operation is marked done with an error, so code polling it does
  // not wait forever; a queued synchronous load is simply dropped.
  void Supersede() {
    if (pending && pending->operation && !pending->operation->done_) {
      pending->operation->error_ = "cancelled by a later scene load";
      pending->operation->done_ = true;
    }
    pending.reset();
  }

  // Unloads the current scene and builds the checked one in its place. A load
  // asked for meanwhile (by an Awake or a listener) follows once this one is done.
  void Activate(const std::shared_ptr<const MapData>& map, int buildIndex) {
    activating = true;
    // Unload listeners run while the old scene still exists. Without an active map there is
    // nothing to announce or destroy, so scene 0 is left alone.
    if (activeMap) {
      Notify(unloading, activeIndex, activeMap->name());
      world.DestroyScene(activeScene);
    }
    activeScene = nextScene++;
    activeIndex = buildIndex;
    activeMap = map;
    // Index, map and active scene are set before Build, so code that runs during the build already
    // sees the new scene as current.
    world.SetActiveScene(activeScene);
    map->Build(world, activeScene);
    Notify(loaded, activeIndex, activeMap->name());
    activating = false;
    // Outside a frame, a synchronous load asked for meanwhile is carried out right away. An
    // asynchronous one still takes its steps at frame ends.
    if (pending && !pending->operation && !world.inFrame()) FrameEnd();
  }

  LoadResult Switch(const std::shared_ptr<const MapData>& map, int buildIndex) {
    // Unload and load listeners see the world's session, wherever the switch was asked.
    const SessionContext::Scope scope(world.context());
    Supersede();
    // During a frame the caller may itself belong to the scene that would be destroyed, so the
    // switch waits for the frame's end.
    if (world.inFrame() || activating) {
      pending = State::Request{map, buildIndex, nullptr};
    } else {
      Activate(map, buildIndex);
    }
    LoadResult r;
    // Success means the map was checked and accepted; it may still be waiting to become active.
    r.ok = true;
    r.map = map;
    return r;
  }

  // One step of an asynchronous load per frame end.
  void Advance(SceneLoadOperation& op) {
    // A successful load takes at least three frame ends, with progress going from 0.3 to 0.9 to 1.
    switch (op.stage_) {
      case SceneLoadOperation::Stage::Read: {
        std::string error;
        if (!ResolveIndex(op.buildIndex_, op.file_, error) ||
            !ReadTextFile(op.file_, DisplayName(op.file_), op.text_, error)) {
          return Fail(op, std::move(error));
        }
        op.progress_ = kReadProgress;
        op.stage_ = SceneLoadOperation::Stage::Check;
        return;
      }
      case SceneLoadOperation::Stage::Check: {
        LoadResult parsed = Parse(op.text_, op.file_);
        op.text_.clear();
        if (!parsed.ok) return Fail(op, std::move(parsed.error));
        op.map_ = std::move(parsed.map);
        op.progress_ = kReadyProgress;
        op.stage_ = SceneLoadOperation::Stage::Activate;
        return;
      }
      case SceneLoadOperation::Stage::Activate:
        // The operation stays pending at 0.9 and is asked again at each frame end until activation
        // is allowed.
        if (!op.allowSceneActivation) return;
        // Cleared before activating, so that a load requested by a listener finds the slot empty:
        // it does not cancel this operation, and it is not wiped afterwards.
        pending.reset();
        Activate(op.map_, op.buildIndex_);
        op.map_.reset();
        op.progress_ = 1.f;
        op.done_ = true;
        return;
    }
  }

  // Reached only before activation, so the current scene stays as it was. The error goes to the
  // log as well as to the operation.
  void Fail(SceneLoadOperation& op, std::string error) {
    Log::Error(error);
    op.error_ = std::move(error);
    op.done_ = true;
    pending.reset();
  }

  void FrameEnd() {
    if (!pending) return;
    if (pending->operation) {
      const auto op = pending->operation;  // Advance may clear `pending`
      Advance(*op);
      return;
    }
    // Taken out of the slot first, so that a request made during Activate is kept.
    const State::Request request = std::move(*pending);
    pending.reset();
    Activate(request.map, request.buildIndex);
  }
};

SceneManager::SceneManager(World& world, const TypeRegistry& registry)
    : state_(std::make_shared<State>(world, registry)) {
  // The world may keep this callback longer than the manager lives; the weak pointer then makes it
  // do nothing. While it runs, the lock keeps the state alive.
  world.OnFrameEnd([weak = std::weak_ptr<State>(state_)] {
    if (const auto state = weak.lock()) state->FrameEnd();
  });
}

// Ends a waiting operation for those still holding it. The active scene is not destroyed here.
SceneManager::~SceneManager() { state_->Supersede(); }

LoadResult SceneManager::LoadSceneList(const std::filesystem::path& file) {
  const std::string display = DisplayName(file);
  std::string text;
  std::string error;
  Json doc;
  if (!ReadTextFile(file, display, text, error) || !ParseJsonText(text, display, doc, error)) {
    return Failed(error);
  }
  if (!doc.is_object()) return Failed(display + ": expected a JSON object, got " + DescribeJson(doc));
  for (const auto& [key, value] : doc.items()) {
    if (key != "scenes") return Failed(display + ": unknown key " + Quote(key));
  }
  const auto list = doc.find("scenes");
  if (list == doc.end()) return Failed(display + ": missing \"scenes\"");
  if (!list->is_array()) {
    return Failed(display + ": scenes: expected an array of file names, got " + DescribeJson(*list));
  }
  // Collected in a local list and stored only when every entry is valid, so a failed load keeps
  // the previous list.
  std::vector<std::filesystem::path> scenes;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& entry = (*list)[i];
    if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
      return Failed(display + ": scenes[" + std::to_string(i) + "]: expected a file name, got " +
                    DescribeJson(entry));
    }
    // Entries are relative to the list's own folder. The files are not opened here, so a missing
    // one shows up when its scene is loaded.
    scenes.push_back(file.parent_path() / entry.get<std::string>());
  }
  state_->listFile = file;
  state_->scenes = std::move(scenes);
  LoadResult r;
  r.ok = true;
  return r;
}

std::size_t SceneManager::sceneCount() const { return state_->scenes.size(); }

std::filesystem::path SceneManager::ScenePath(int buildIndex) const {
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= state_->scenes.size()) return {};
  return state_->scenes[static_cast<std::size_t>(buildIndex)];
}

LoadResult SceneManager::LoadScene(int buildIndex) {
  std::filesystem::path file;
  std::string error;
  std::string text;
  // Reading and checking come before Switch, so a failure leaves both the current scene and any
  // waiting load untouched.
  if (!state_->ResolveIndex(buildIndex, file, error) || !ReadTextFile(file, DisplayName(file), text, error)) {
    return Failed(error);
  }
  LoadResult parsed = state_->Parse(text, file);
  if (!parsed.ok) return parsed;
  return state_->Switch(parsed.map, buildIndex);
}

LoadResult SceneManager::LoadScene(const std::filesystem::path& file) {
  std::string text;
  std::string error;
  if (!ReadTextFile(file, DisplayName(file), text, error)) return Failed(error);
  LoadResult parsed = state_->Parse(text, file);
  if (!parsed.ok) return parsed;
  return state_->Switch(parsed.map, state_->IndexOf(file));
}

// Nothing is read or checked yet: even a wrong index is reported through the operation, at the
// next frame end that reaches it.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  state_->Supersede();
  auto op = std::make_shared<SceneLoadOperation>();
  op->buildIndex_ = buildIndex;
  state_->pending = State::Request{nullptr, buildIndex, op};
  return op;
}

int SceneManager::activeSceneIndex() const { return state_->activeIndex; }

const std::string& SceneManager::activeSceneName() const {
  // Gives the returned reference something lasting to refer to when no map is active.
  static const std::string kNone;
  return state_->activeMap ? state_->activeMap->name() : kNone;
}

const std::shared_ptr<const MapData>& SceneManager::activeMap() const { return state_->activeMap; }

SceneManager::ListenerId SceneManager::OnSceneUnloading(Listener listener) {
  state_->unloading.emplace_back(state_->nextListener, std::move(listener));
  return state_->nextListener++;
}

SceneManager::ListenerId SceneManager::OnSceneLoaded(Listener listener) {
  state_->loaded.emplace_back(state_->nextListener, std::move(listener));
  return state_->nextListener++;
}

void SceneManager::RemoveListener(ListenerId id) {
  std::erase_if(state_->unloading, [id](const auto& l) { return l.first == id; });
  std::erase_if(state_->loaded, [id](const auto& l) { return l.first == id; });
}

}  // namespace freshstand
