/*
 * Passes entry into and exit from the volume on to listeners after one shared tag check, so both
 * events follow the same filter.
 */
#include "unlocks/kit/trigger.hpp"

#include <algorithm>

#include "platform/world/entity.hpp"

namespace freshstand::Quenholt {

bool Trigger::Allows(const Entity& other) const {
  if (!_useTagsLimit) return true;
  // With the limit on and no non-empty tag in the list, nothing passes.
  return std::any_of(_allowedTags.begin(), _allowedTags.end(),
                     [&](const std::string& tag) { return !tag.empty() && other.CompareTag(tag); });
}

void Trigger::OnTriggerEnter(Entity& other) {
  if (Allows(other)) OnEnterTrigger.Invoke(other);
}

void Trigger::OnTriggerExit(Entity& other) {
  if (Allows(other)) OnExitTrigger.Invoke(other);
}

}  // namespace freshstand::Quenholt
