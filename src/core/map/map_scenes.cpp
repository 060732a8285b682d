#include "core/map/map_scenes.hpp"

#include <string>

#include "platform/log/log.hpp"
#include "platform/maps/scene_manager.hpp"

namespace freshstand {

void MapScenes::Bind(SceneManager* scenes) { scenes_ = scenes; }

MapScenes::Binding::Binding(SceneManager& scenes) : previous_(scenes_) { scenes_ = &scenes; }
MapScenes::Binding::~Binding() { scenes_ = previous_; }

int MapScenes::MapIndex() { return scenes_ ? scenes_->activeSceneIndex() : -1; }

std::size_t MapScenes::SceneCount() { return scenes_ ? scenes_->sceneCount() : 0; }

bool MapScenes::IsMapIndex(int buildIndex) {
  return buildIndex > kSplashIndex && static_cast<std::size_t>(buildIndex) < SceneCount();
}

bool MapScenes::LoadScene(int buildIndex) {
  if (!scenes_) {
    Log::Error("MapScenes: no scene list is bound; cannot load build index " + std::to_string(buildIndex));
    return false;
  }
  const LoadResult result = scenes_->LoadScene(buildIndex);
  if (!result) Log::Error(result.error);
  return result.ok;
}

}  // namespace freshstand
