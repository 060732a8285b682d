/*
 * Stores start and end poses of entities for each physics step in a packed array, with each
 * transform holding the index of its own entry. BeginStep writes the starting pose, the step moves
 * things, and Record writes the end pose and drops entries no longer wanted. Find then hands the
 * pair out.
 */
#include "platform/world/interpolation.hpp"

#include "platform/physics/rigidbody.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

namespace {
constexpr float kCutDistanceSquared = PoseHistory::kCutDistance * PoseHistory::kCutDistance;

bool BodyMoves(const Rigidbody* body) { return body && body->enabled() && !body->isKinematic; }
}  // namespace

// The returned reference lasts only until the next entry is added or erased, as the vector may
// move its contents.
PoseHistory::Entry& PoseHistory::EntryFor(Entity& entity) {
  Transform& t = entity.transform();
  if (t.poseSlot_ < 0) {
    t.poseSlot_ = static_cast<std::int32_t>(entries_.size());
    entries_.push_back(Entry{&entity, {}, {}, false, false});
  }
  return entries_[static_cast<std::size_t>(t.poseSlot_)];
}

// Fills the gap with the last entry and corrects that entity's index. Erasing slot 1 of 4 moves
// entry 3 into slot 1; erasing the last slot needs no move.
void PoseHistory::Erase(std::size_t slot) {
  entries_[slot].entity->transform().poseSlot_ = -1;
  if (slot + 1 != entries_.size()) {
    entries_[slot] = std::move(entries_.back());
    entries_[slot].entity->transform().poseSlot_ = static_cast<std::int32_t>(slot);
  }
  entries_.pop_back();
}

void PoseHistory::SetRequested(Entity& entity, bool requested) {
  const std::int32_t slot = entity.transform().poseSlot_;
  if (!requested) {
    if (slot < 0) return;
    Entry& e = entries_[static_cast<std::size_t>(slot)];
    e.requested = false;
    // A live body still needs the entry, so only the request is withdrawn.
    if (!e.body) Erase(static_cast<std::size_t>(slot));
    return;
  }
  EntryFor(entity).requested = true;
}

bool PoseHistory::Requested(const Entity& entity) const {
  const std::int32_t slot = entity.transform().poseSlot_;
  return slot >= 0 && entries_[static_cast<std::size_t>(slot)].requested;
}

void PoseHistory::AddBody(Entity& entity, Rigidbody& body) { EntryFor(entity).body = &body; }

void PoseHistory::Remove(Entity& entity) {
  const std::int32_t slot = entity.transform().poseSlot_;
  if (slot >= 0) Erase(static_cast<std::size_t>(slot));
}

void PoseHistory::BeginStep() {
  // Only what has been recorded; Record sorts out who takes part.
  for (Entry& e : entries_) {
    if (!e.recorded) continue;
    // Where it stands now: the last record, or where a tween or a script put it since.
    const Transform& t = e.entity->transform();
    e.pose.previousPosition = t.position();
    e.pose.previousRotation = t.rotation();
  }
}

void PoseHistory::Record() {
  for (std::size_t i = 0; i < entries_.size();) {
    Entry& e = entries_[i];
    const Rigidbody* body = e.body.get();
    if (!body && !e.requested) {  // its body went and nobody asked for it
      // The index is not advanced, because Erase has put another, unvisited entry in this slot.
      Erase(i);
      continue;
    }
    ++i;
    if (!e.requested && !BodyMoves(body)) {
      e.recorded = false;  // moved by whoever moves it: drawn where it stands
      continue;
    }
    const Transform& t = e.entity->transform();
    e.pose.currentPosition = t.position();
    e.pose.currentRotation = t.rotation();
    const glm::vec3 step = e.pose.currentPosition - e.pose.previousPosition;
    // A first record has no valid start, so both poses begin equal. So does a jump: 3 m gives 9,
    // above the limit of 4, while 0.2 m gives 0.04 and is blended. Exactly 2 m still counts as
    // motion.
    if (!e.recorded || glm::dot(step, step) > kCutDistanceSquared) {
      e.pose.previousPosition = e.pose.currentPosition;
      e.pose.previousRotation = e.pose.currentRotation;
      e.recorded = true;
    }
  }
}

// The pointer leads into the array, so it must not be kept past a call that adds or removes
// entries.
const InterpolatedPose* PoseHistory::Find(const Entity& entity) const {
  const std::int32_t slot = entity.transform().poseSlot_;
  if (slot < 0) return nullptr;
  const Entry& e = entries_[static_cast<std::size_t>(slot)];
  return e.recorded ? &e.pose : nullptr;
}

}  // namespace freshstand
