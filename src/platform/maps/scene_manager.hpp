#pragma once
// Scenes by build index. The scene list (maps/maps.json) names one map file
// per index: {"scenes": ["splash.json", "juice.json", ...]}. Loading a scene
// checks the new file first; only then is the current scene unloaded (its
// entities destroyed, persistent ones kept) and the new one built as the
// world's active scene. Inside a frame the switch waits for the frame's end.
// A scene that fails to load leaves the current one running.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/maps/map_loader.hpp"

namespace freshstand {

class World;

// A scene loading over a few frames (see SceneManager::LoadSceneAsync).
class SceneLoadOperation {
 public:
  // 0 at the start, 0.9 once the file is read and checked, 1 when the scene is active.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // While false the checked scene waits at 0.9 instead of replacing the current one.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  enum class Stage { Read, Check, Activate };
  Stage stage_ = Stage::Read;
  int buildIndex_ = -1;
  std::filesystem::path file_;
  std::string text_;
  std::shared_ptr<const MapData> map_;
  float progress_ = 0.f;
  bool done_ = false;
  std::string error_;
};

class SceneManager {
 public:
  using Listener = std::function<void(int buildIndex, const std::string& sceneName)>;
  using ListenerId = int;

  explicit SceneManager(World& world, const TypeRegistry& registry = Types());
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Reads the scene list; scene files are found relative to the list's folder.
  LoadResult LoadSceneList(const std::filesystem::path& file);
  std::size_t sceneCount() const;
  // The file of a build index; empty when the list has no such index.
  std::filesystem::path ScenePath(int buildIndex) const;

  // Checks the scene file now (the result says whether it loads) and switches
  // to it now, or at the end of the current frame when called inside one. A
  // failure is returned, not logged: the caller reports it. Asynchronous loads
  // have no caller waiting, so they log their failure.
  LoadResult LoadScene(int buildIndex);
  LoadResult LoadScene(const std::filesystem::path& file);
  // Reads and checks over the next frames, then switches when allowed.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

  // -1 before the first scene, and for a scene loaded by a path not in the list.
  int activeSceneIndex() const;
  // The active map's "name"; empty before the first scene.
  const std::string& activeSceneName() const;
  const std::shared_ptr<const MapData>& activeMap() const;

  // Called before the current scene's entities go, and after a new scene has
  // been built and awakened, with that scene's index and name.
  ListenerId OnSceneUnloading(Listener listener);
  ListenerId OnSceneLoaded(Listener listener);
  void RemoveListener(ListenerId id);

 private:
  struct State;
  std::shared_ptr<State> state_;  // the world's frame-end hook holds it weakly
};

}  // namespace freshstand
