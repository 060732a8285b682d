/*
 * Lays the carried items out as a column that leans behind the character as it moves. StartPoint
 * is the column's foot and follows FlowPoint; EndPoint is the tip and trails the foot, and the
 * items are spread on a curve between the two. Each fixed step moves the foot, places the items
 * from the tip's previous position, and only then moves the tip on. Colelctiongame holds the items
 * and Colelction their computed positions, index by index.
 */
#include "core/lerp_manager.hpp"

#include <algorithm>

#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

void LerpManager::Awake() { instance = this; }

void LerpManager::Update() { FollowFlowPoint(); }

// Needs both StartPoint and FlowPoint, otherwise nothing moves. The foot turns with Character, or
// with FlowPoint when there is none. Target follows in x and z but keeps its own height, which
// AddClone raises.
void LerpManager::FollowFlowPoint() {
  Entity* base = StartPoint.get();
  Entity* flow = FlowPoint.get();
  if (!base || !flow) return;
  base->transform().SetPosition(flow->transform().position());
  const Entity* facing = Character ? Character.get() : flow;
  base->transform().SetRotation(facing->transform().rotation());
  if (Entity* target = Target.get()) {
    const glm::vec3 b = base->transform().position();
    target->transform().SetPosition({b.x, target->transform().position().y, b.z});
  }
}

void LerpManager::FixedUpdate() {
  const bool held = world().input().primaryPointerHeld();
  FoloSpeed = held ? RunTimeFollowSpeed : kReleasedFollowSpeed;
  // Fires once per release, on the step where the pointer goes from held to not held; wasHeld_
  // must be updated after this test.
  if (wasHeld_ && !held) StartReleaseShake();
  wasHeld_ = held;
  FollowFlowPoint();

  Entity* base = StartPoint.get();
  if (!base) return;
  const glm::vec3 basePos = base->transform().position();
  if (Colelctiongame.empty()) {
    TrackInterpolated(0);
    // Nothing carried: the top marker and the tip sit on the base.
    if (Entity* target = Target.get()) target->transform().SetPosition(basePos);
    if (Entity* tip = EndPoint.get()) tip->transform().SetPosition(basePos);
    return;
  }
  InterpulateAmount = 0;
  // With the layout switched off the items stay where they are, but they must still give up
  // interpolation.
  if (!Enable_WaterThrow) {
    TrackInterpolated(0);
    return;
  }

  TrackInterpolated(LayOutItems(basePos, base->transform().rotation()));

  if (Entity* tip = EndPoint.get()) {
    const glm::vec3 old = tip->transform().position();
    // The share of the gap closed in this step: 0.02 s at a speed of 10 gives 0.2, so a gap of 1
    // shrinks to 0.8. The clamp to 1 keeps a long step or high speed from overshooting the foot.
    // Height is left alone.
    const float k = std::clamp(static_cast<float>(world().time().fixedDeltaTime) * FoloSpeed, 0.f, 1.f);
    tip->transform().SetPosition({old.x + (basePos.x - old.x) * k, old.y, old.z + (basePos.z - old.z) * k});
  }
}

// Items may outlive this component, so their interpolation is switched off here.
void LerpManager::OnDestroy() { TrackInterpolated(0); }

void LerpManager::StartReleaseShake() {
  Entity* base = StartPoint.get();
  // A second release during a shake, or any other tween on the foot, starts no new shake, so two
  // tweens never compete for its position from here.
  if (!base || releaseShake_.IsActive() || world().tweens().IsTweening(*base)) return;
  releaseShake_ = world()
                      .tweens()
                      .ShakePosition(*base, kReleaseShakeSeconds, kReleaseShakeStrength, kReleaseShakeVibrato,
                                     kReleaseShakeRandomness, /*snapping=*/false, /*fadeOut=*/true)
                      .OnComplete([self = Handle<LerpManager>(this)] {
                        // The shake ends where it began; the character may have moved on since.
                        if (LerpManager* tower = self.get()) tower->FollowFlowPoint();
                      });
}

// Returns how many items were placed, counted from the bottom. Height rises evenly while the
// sideways lean follows HorizontalCurve. With Resolution 4, a foot at height 1 and a tip at 3, the
// items sit at 1, 1.5, 2 and 2.5; a fifth is not placed. A Resolution of 0 places none and never
// divides.
std::size_t LerpManager::LayOutItems(const glm::vec3& base, const glm::quat& baseRotation) {
  Entity* tipEntity = EndPoint.get();
  if (!tipEntity) return 0;
  const glm::vec3 tip = tipEntity->transform().position();
  const std::size_t n = std::min(Colelction.size(), Colelctiongame.size());
  std::size_t i = 0;
  for (; i < n && static_cast<float>(i) < Resolution; ++i) {
    const float t = static_cast<float>(i) / Resolution;
    const float c = HorizontalCurve.Evaluate(t);
    CurveTime_X = c;
    InterpulateAmount = t;
    const float lean = std::clamp(c, 0.f, 1.f);
    const float rise = std::clamp(t, 0.f, 1.f);
    const glm::vec3 p{base.x + (tip.x - base.x) * lean, base.y + (tip.y - base.y) * rise,
                      base.z + (tip.z - base.z) * lean};
    Colelction[i] = p;
    // A destroyed item keeps its place in the column until the carry stack removes it.
    if (Entity* item = Colelctiongame[i].get()) {
      item->transform().SetPosition(p);
      item->transform().SetRotation(baseRotation);
    }
  }
  return i;
}

// Expects laidOut to be at most the size of Colelctiongame. Items that left the column are
// switched off first, because the old list is overwritten afterwards; 0 releases them all.
void LerpManager::TrackInterpolated(std::size_t laidOut) {
  if (interpolatedItems_.empty() && laidOut == 0) return;
  for (const Handle<Entity>& h : interpolatedItems_) {
    Entity* item = h.get();
    if (!item) continue;
    bool inTower = false;
    for (std::size_t i = 0; i < laidOut && !inTower; ++i) inTower = Colelctiongame[i] == item;
    if (!inTower) item->transform().SetInterpolated(false);
  }
  // Reuses the list's storage: once grown, a step allocates nothing.
  interpolatedItems_.assign(Colelctiongame.begin(),
                            Colelctiongame.begin() + static_cast<std::ptrdiff_t>(laidOut));
  for (const Handle<Entity>& h : interpolatedItems_) {
    if (Entity* item = h.get(); item && !item->transform().interpolated())
      item->transform().SetInterpolated(true);
  }
}

void LerpManager::Startgame() { AddClone(kStartgameRaise); }

void LerpManager::StartgamenEW() { AddClone(kStartgamenEWRaise); }

// All references are checked before anything changes. Resolution and both lists then grow by one
// together, so the clone gets a place in the next layout, which replaces the foot position stored
// here.
void LerpManager::AddClone(float raise) {
  Entity* base = StartPoint.get();
  Entity* target = Target.get();
  if (!base || !target || !DumGame) {
    Log::Warning("LerpManager: " + entity().Path() +
                 ": the debug clone needs StartPoint, Target and DumGame");
    return;
  }
  Resolution += 1;
  target->transform().SetPosition(target->transform().position() + glm::vec3(0.f, raise, 0.f));
  Colelction.push_back(base->transform().position());
  Entity* clone = DumGame.Instantiate(world());
  clone->transform().SetPosition(target->transform().position());
  clone->transform().SetRotation(target->transform().rotation());
  ObjClone = clone;
  Colelctiongame.push_back(clone);
}

}  // namespace freshstand
