/*
 * Passes scene queries and load requests to the SceneManager held by the current game context.
 * Without one, queries return -1 or 0 and loads fail.
 */
#include "core/map/map_scenes.hpp"

#include <string>

#include "core/game_context.hpp"
#include "platform/log/log.hpp"
#include "platform/maps/scene_manager.hpp"

namespace freshstand {

namespace {
SceneManager*& Bound() { return GameContext::Current().scenes; }
}  // namespace

void MapScenes::Bind(SceneManager* scenes) { Bound() = scenes; }

// The old binding is saved before it is overwritten, so nested scopes must end in reverse order.
MapScenes::Binding::Binding(SceneManager& scenes) : previous_(Bound()) { Bound() = &scenes; }
MapScenes::Binding::~Binding() { Bound() = previous_; }

int MapScenes::MapIndex() { return Bound() ? Bound()->activeSceneIndex() : -1; }

std::size_t MapScenes::SceneCount() { return Bound() ? Bound()->sceneCount() : 0; }

bool MapScenes::IsMapIndex(int buildIndex) {
  // The first test keeps negative values from the unsigned cast. With four scenes, 1 to 3 pass.
  return buildIndex > kSplashIndex && static_cast<std::size_t>(buildIndex) < SceneCount();
}

bool MapScenes::LoadScene(int buildIndex) {
  SceneManager* scenes = Bound();
  if (!scenes) {
    Log::Error("MapScenes: no scene list is bound; cannot load build index " + std::to_string(buildIndex));
    return false;
  }
  const LoadResult result = scenes->LoadScene(buildIndex);
  if (!result) Log::Error(result.error);
  return result.ok;
}

}  // namespace freshstand
