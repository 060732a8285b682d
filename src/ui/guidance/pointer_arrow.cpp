/*
 * Each frame places the arrow relative to the player, turns it to the target from that new place,
 * and then checks the player's own distance for arrival. Update does nothing until both the target
 * and the player resolve.
 */
#include "ui/guidance/pointer_arrow.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "player/kit_settings.hpp"

namespace freshstand::Quenholt {

void PointerArrow::Start() {
  if (Settings::ShowWarnings) {
    if (!Target) Log::Warning("Pointer Arrow target is null.");
    if (_setPlayerManually && !_player) Log::Error("Pointer Arrow player is null.");
  }
  if (!_setPlayerManually) _player = world().FindWithTag(kPlayerTag);
}

void PointerArrow::Update() {
  const Entity* target = Target.get();
  const Entity* player = _player.get();
  if (!target || !player) return;
  const glm::vec3 from = player->transform().position();
  const glm::vec3 to = target->transform().position();
  const float distance = glm::distance(from, to);
  // A distance near zero cannot be divided by; with no direction the arrow sits at the player plus
  // the offset.
  const glm::vec3 direction = distance < kSamePlace ? glm::vec3(0.f) : (to - from) / distance;

  Transform& t = entity().transform();
  t.SetPosition(from + direction * _distanceToPlayer + _positionOffset);
  const glm::vec3 toTarget = to - t.position();
  // The angle runs from +Z towards +X: a target straight along +X gives 90 degrees, one along -X
  // gives -90, which becomes 270.
  float heading = glm::degrees(std::atan2(toTarget.x, toTarget.z));
  if (heading < 0.f) heading += 360.f;
  const glm::vec3 r =
      glm::radians(glm::vec3(_eulerAnglesOffset.x, heading + _eulerAnglesOffset.y, _eulerAnglesOffset.z));
  // Roll is applied first, then pitch, then the heading about the vertical axis.
  t.SetRotation(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                glm::angleAxis(r.z, glm::vec3(0, 0, 1)));

  if (distance < _reachDistance) {
    // Listeners run before the arrow is destroyed or switched off.
    OnReach.Invoke();
    if (_reachAction == ReachAction::Destroy) {
      world().Destroy(entity());
    } else {
      entity().SetActive(false);
    }
  }
}

}  // namespace freshstand::Quenholt
