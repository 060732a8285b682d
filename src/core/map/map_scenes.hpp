#pragma once
// The game's view of the scene list: the active map's build index (`MapIndex`)
// and loading another scene by build index. A static facade like GlobalData:
// the session that owns the SceneManager binds it (in its GameContext); components ask it.
//
//   MapScenes::MapIndex()      1 the juice map, 2 the ice-cream map, 3 the fruit map, 0 the splash
//   MapScenes::LoadScene(2)    switches at the end of the current frame
//
// Main thread only.

#include <cstddef>

namespace freshstand {

class SceneManager;

class MapScenes {
 public:
  // Build indexes of the scene list (maps/maps.json).
  static constexpr int kSplashIndex = 0;
  static constexpr int kJuiceMapIndex = 1;
  static constexpr int kIceCreamMapIndex = 2;
  static constexpr int kFruitMapIndex = 3;

  MapScenes() = delete;

  static void Bind(SceneManager* scenes);
  // Binds for a scope and restores the previous binding afterwards (tests).
  class Binding {
   public:
    explicit Binding(SceneManager& scenes);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    SceneManager* previous_;
  };

  // The active scene's build index; -1 when nothing is bound or loaded, or the
  // scene was loaded by a path outside the list.
  static int MapIndex();
  // Number of scenes in the list; 0 when unbound.
  static std::size_t SceneCount();
  // Whether `buildIndex` names one of the maps (not the splash).
  static bool IsMapIndex(int buildIndex);
  // Asks for the scene; false after one log line when it cannot be loaded
  // (the current scene then stays).
  static bool LoadScene(int buildIndex);
};

}  // namespace freshstand
