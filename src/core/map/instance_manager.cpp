/*
 * Publishes this registry on wake unless another already holds the slot.
 */
#include "core/map/instance_manager.hpp"

namespace freshstand {

void InstanceManager::Awake() {
  if (!instance) instance = this;
}

}  // namespace freshstand
