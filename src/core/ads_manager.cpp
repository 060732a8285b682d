#include "core/ads_manager.hpp"

#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

void AdsManager::Awake() {
  if (instance) return;
  instance = this;
  Entity* root = &entity();
  while (root->parent()) root = root->parent();
  world().MarkPersistent(*root);
}

}  // namespace freshstand
