/*
 * Passes both trigger callbacks through one tag check, so other entities leave the animator's bool
 * as it was, and skips a missing animator.
 */
#include "unlocks/door_manager.hpp"

#include "platform/world/entity.hpp"

namespace freshstand {

void DoorManager::OnTriggerEnter(Entity& other) { SetOpen(other, true); }

void DoorManager::OnTriggerExit(Entity& other) { SetOpen(other, false); }

void DoorManager::SetOpen(const Entity& other, bool open) {
  if (!other.CompareTag("Player") && !other.CompareTag("Customer")) return;
  if (Animator* animator = DoorAnimator.get()) animator->SetBool(kOpen, open);
}

}  // namespace freshstand
