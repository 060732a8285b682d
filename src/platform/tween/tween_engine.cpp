// The tween engine: creating tweens, the per-frame tick, kills, and the
// handles' setters. Time and values live in tween_timeline.cpp and
// tween_values.cpp.
//
// Records sit in slots that are reused; a generation per slot tells a handle
// to an ended tween from one to its successor. Ended tweens are only marked
// dead while anything runs and leave their slots after the tick, so callbacks
// may create and kill tweens freely.

#include "platform/tween/tween_engine.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/tween/tween_ops.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

// How far a quaternion's squared length may be from 1 and still count as a rotation.
constexpr float kUnitTolerance = 1e-4f;

// Negative, infinite and NaN lengths all become 0.
double ValidSeconds(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

int AxisIndex(Axis axis) {
  switch (axis) {
    case Axis::X: return 0;
    case Axis::Y: return 1;
    case Axis::Z: return 2;
  }
  return 0;
}

// Counts the bytes that are not UTF-8 continuation bytes, so a two-byte character counts once.
std::size_t CountCodePoints(const std::string& s) {
  std::size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Keeps slots from being reclaimed while callbacks may still refer to them.
class TweenEngineBusy {
 public:
  // A depth rather than a flag, because these nest: a Kill in a callback during Tick raises it
  // from 1 to 2 and back to 1, and the slots stay put until the Tick itself is done.
  explicit TweenEngineBusy(int& depth) : depth_(depth) { ++depth_; }
  ~TweenEngineBusy() { --depth_; }
  TweenEngineBusy(const TweenEngineBusy&) = delete;
  TweenEngineBusy& operator=(const TweenEngineBusy&) = delete;

 private:
  int& depth_;
};

}  // namespace

// ---------------------------------------------------------------- records

std::uint32_t TweenEngine::Ops::Allocate(TweenEngine& e, TweenKind kind, double seconds, Entity* target) {
  std::uint32_t slot = 0;
  if (!e.freeSlots_.empty()) {
    slot = e.freeSlots_.back();
    e.freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(e.records_.size());
    // Each record has its own allocation, so a Record& held across a callback stays valid when
    // that callback creates tweens and records_ grows.
    e.records_.push_back(std::make_unique<Record>());
  }
  // The generation is not touched here: Reclaim has already raised it for a reused slot.
  Record& r = *e.records_[slot];
  r.inUse = true;
  r.kind = kind;
  r.duration = ValidSeconds(seconds);
  if (target) r.target = Handle<Entity>(target);
  e.order_.push_back(slot);
  ++e.active_;
  return slot;
}

TweenEngine::Record* TweenEngine::Ops::Resolve(const TweenEngine& e, std::uint32_t slot,
                                               std::uint32_t generation) {
  if (slot >= e.records_.size()) return nullptr;
  Record* r = e.records_[slot].get();
  // A dead record no longer resolves even before its slot is reclaimed; after that the generation
  // differs. A handle with generation 5 finds 6 in the slot and gets null.
  return r->inUse && !r->dead && r->generation == generation ? r : nullptr;
}

TweenEngine::Record* TweenEngine::Ops::Parent(const TweenEngine& e, const Record& r) {
  return r.inSequence ? Resolve(e, r.parentSlot, r.parentGeneration) : nullptr;
}

// Must run only when no loop over order_ and no callback is active, because it resets records and
// closes the gaps in order_. Live slots move forward in place and keep their order: 4, 7, 9 with 7
// dead becomes 4, 9.
void TweenEngine::Ops::Reclaim(TweenEngine& e) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < e.order_.size(); ++i) {
    const std::uint32_t slot = e.order_[i];
    Record& r = *e.records_[slot];
    if (!r.dead) {
      e.order_[kept++] = slot;
      continue;
    }
    // On overflow the count goes on from 1, since 0 is the generation of a default-made handle.
    const std::uint32_t next = r.generation + 1 == 0 ? 1 : r.generation + 1;
    // Emptied before the old callbacks are destroyed, in case their captures reach back here.
    Record old = std::move(r);
    r = Record{};
    r.generation = next;
    e.freeSlots_.push_back(slot);
  }
  e.order_.resize(kept);
}

// ---------------------------------------------------------------- creation

TweenEngine::TweenEngine(World& world) : world_(world) {}
TweenEngine::~TweenEngine() = default;

// Like the other creating methods, it only fills in a record and returns a handle; nothing moves
// yet. The record is looked up after Allocate, which may have added it.
Tween TweenEngine::Jump(Entity& target, glm::vec3 end, float height, int jumps, double seconds, Space space) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Jump, seconds, &target);
  Record& r = *records_[slot];
  r.to = end;
  r.height = height;
  r.jumps = std::max(1, jumps);
  r.space = space;
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::Move(Entity& target, glm::vec3 end, double seconds, Space space) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Move, seconds, &target);
  Record& r = *records_[slot];
  r.to = end;
  r.space = space;
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::MoveAxis(Entity& target, Axis axis, float end, double seconds) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::MoveAxis, seconds, &target);
  Record& r = *records_[slot];
  r.axis = AxisIndex(axis);
  // A single end value sits in to.x whichever axis moves: Axis::Z with end 5 stores axis 2 and
  // to.x 5.
  r.to.x = end;
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::Rotate(Entity& target, glm::quat end, double seconds, Space space) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Rotate, seconds, &target);
  Record& r = *records_[slot];
  // Normalised only when visibly off, so an exact rotation is reached bit for bit.
  r.toRotation = std::abs(glm::dot(end, end) - 1.f) > kUnitTolerance ? glm::normalize(end) : end;
  r.space = space;
  return Tween(this, slot, r.generation);
}

// The angles become an orientation, so whole turns are lost: 370 degrees about one axis ends as 10
// does.
Tween TweenEngine::RotateEuler(Entity& target, glm::vec3 endDegrees, double seconds, Space space) {
  // The same convention as Transform::SetLocalEulerAngles.
  return Rotate(target, glm::quat(glm::radians(endDegrees)), seconds, space);
}

Tween TweenEngine::LookAt(Entity& target, glm::vec3 worldPoint, double seconds) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::LookAt, seconds, &target);
  Record& r = *records_[slot];
  r.to = worldPoint;  // the facing rotation is worked out when it starts
  r.space = Space::World;
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::Scale(Entity& target, glm::vec3 end, double seconds) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Scale, seconds, &target);
  Record& r = *records_[slot];
  r.to = end;
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::ScaleAxis(Entity& target, Axis axis, float end, double seconds) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::ScaleAxis, seconds, &target);
  Record& r = *records_[slot];
  r.axis = AxisIndex(axis);
  r.to.x = end;
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::ShakePosition(Entity& target, double seconds, float strength, int vibrato,
                                 float randomness, bool snapping, bool fadeOut) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Shake, seconds, &target);
  Record& r = *records_[slot];
  // Strength is kept at 0 or more and vibrato at 1 or more; randomness is stored as given.
  r.strength = std::max(0.f, strength);
  r.vibrato = std::max(1, vibrato);
  r.randomness = randomness;
  r.snapping = snapping;
  r.fadeOut = fadeOut;
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::Value(float from, float to, double seconds, std::function<void(float)> apply,
                         Handle<Object> owner) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Float, seconds);
  Record& r = *records_[slot];
  r.from.x = from;
  r.to.x = to;
  r.applyFloat = std::move(apply);
  // Read before the handle is moved away on the next line. The flag records that an owner was
  // given, which the handle alone might not show once the owner is gone.
  r.hasOwner = static_cast<bool>(owner);
  r.owner = std::move(owner);
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::Value(glm::vec3 from, glm::vec3 to, double seconds, std::function<void(glm::vec3)> apply,
                         Handle<Object> owner) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Vector, seconds);
  Record& r = *records_[slot];
  r.from = from;
  r.to = to;
  r.applyVector = std::move(apply);
  r.hasOwner = static_cast<bool>(owner);
  r.owner = std::move(owner);
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::Text(std::string text, double seconds, std::function<void(const std::string&)> apply,
                        Handle<Object> owner) {
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Text, seconds);
  Record& r = *records_[slot];
  r.textLength = CountCodePoints(text);
  r.shown.reserve(text.size());  // prefixes never outgrow the text: no allocation while typing
  r.text = std::move(text);
  r.applyText = std::move(apply);
  r.hasOwner = static_cast<bool>(owner);
  r.owner = std::move(owner);
  return Tween(this, slot, r.generation);
}

Tween TweenEngine::DelayedCall(double seconds, std::function<void()> call, bool unscaled,
                               Handle<Object> owner) {
  // A tween without a target or a value: its duration is the wait before `call`.
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Call, seconds);
  Record& r = *records_[slot];
  r.call = std::move(call);
  r.unscaled = unscaled;
  r.hasOwner = static_cast<bool>(owner);
  r.owner = std::move(owner);
  return Tween(this, slot, r.generation);
}

Sequence TweenEngine::CreateSequence() {
  // The length starts at 0; Layout works it out from the items.
  const std::uint32_t slot = Ops::Allocate(*this, TweenKind::Sequence, 0);
  return Sequence(Tween(this, slot, records_[slot]->generation));
}

// ---------------------------------------------------------------- kills and queries

int TweenEngine::KillById(std::string_view id, bool complete) {
  // Completion callbacks may run inside this loop; a Tick started by one must not reclaim slots,
  // or order_ would shift under the index.
  TweenEngineBusy busy(tickDepth_);
  const std::size_t count = order_.size();  // tweens made by completion callbacks stay
  int killed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = *records_[order_[i]];
    // Checked on each turn, because completing an earlier tween may have killed this one.
    if (r.dead || r.id != id) continue;
    ++killed;
    if (complete) {
      Ops::Complete(*this, r);
    } else {
      Ops::MarkDead(*this, r);
    }
  }
  return killed;
}

int TweenEngine::KillTarget(const Entity& target, bool complete) {
  TweenEngineBusy busy(tickDepth_);
  const std::size_t count = order_.size();
  int killed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = *records_[order_[i]];
    if (r.dead || r.target.get() != &target) continue;
    ++killed;
    if (complete) {
      Ops::Complete(*this, r);
    } else {
      Ops::MarkDead(*this, r);
    }
  }
  return killed;
}

void TweenEngine::KillAll() {
  for (const auto& r : records_) {
    // No completion is run, and the slots stay taken until a later Tick reclaims them.
    if (r->inUse) Ops::MarkDead(*this, *r);
  }
}

bool TweenEngine::IsTweening(const Entity& target) const {
  for (const auto& r : records_) {
    // Tweens still waiting out their delay and tweens inside a sequence count too.
    if (r->inUse && !r->dead && r->target.get() == &target) return true;
  }
  return false;
}

std::size_t TweenEngine::activeCount() const { return active_; }

// ---------------------------------------------------------------- tick

void TweenEngine::Tick(double scaledSeconds, double realSeconds) {
  {
    // The inner block ends its life before the depth is tested below; otherwise the depth would
    // never be 0 there.
    TweenEngineBusy busy(tickDepth_);
    // Tweens made from here on (by callbacks) join the order after `count`: they
    // first move on the next tick.
    const std::size_t count = order_.size();
    // Walked by index, because a callback that creates a tween may reallocate order_.
    for (std::size_t i = 0; i < count; ++i) {
      Record& r = *records_[order_[i]];
      // A tween in a sequence gets its time from the sequence; ticking it here as well would move
      // it twice.
      if (r.dead || r.inSequence) continue;
      if (Ops::TargetLost(r)) {
        Ops::MarkDead(*this, r);  // silently: its target went with its map or was destroyed
        continue;
      }
      const double dt = r.unscaled ? realSeconds : scaledSeconds;
      if (!(dt > 0)) continue;  // its clock stands still
      // Goto takes a position, not a step: from 0.48 a step of 0.02 asks for 0.50. It returns
      // whether the end was reached.
      const bool finished = Ops::Goto(*this, r, r.position + dt);
      // A callback inside Goto may have killed the tween, and then its completion must not run.
      if (finished && !r.dead) {
        // Marked dead before the completion runs, so in OnComplete the tween's own handle is
        // inactive and a Kill through it does nothing.
        Ops::MarkDead(*this, r);
        Ops::RunCompletion(r);
      }
    }
  }
  // A Tick called from a callback finds the depth above 0 and leaves the reclaiming to the outer
  // one.
  if (tickDepth_ == 0) Ops::Reclaim(*this);
}

// ---------------------------------------------------------------- handles

Tween& Tween::SetEase(Ease ease) {
  if (auto* r = TweenEngine::Ops::Resolve(engine_, slot_, generation_)) r->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(double seconds) {
  if (auto* r = TweenEngine::Ops::Resolve(engine_, slot_, generation_)) {
    r->delay = ValidSeconds(seconds);
    // A different delay changes how long the tween occupies its place, so the sequences around it
    // are laid out again.
    TweenEngine::Ops::RelayoutParents(*engine_, *r);
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  // Counts are brought into range: 0 becomes 1, and -5 becomes -1 outside a sequence but 1 inside
  // one.
  if (auto* r = TweenEngine::Ops::Resolve(engine_, slot_, generation_)) {
    // Inside a sequence a tween cannot loop for ever: the timeline needs an end.
    r->loops = count < 0 ? (r->inSequence ? 1 : -1) : std::max(1, count);
    r->loopType = type;
    TweenEngine::Ops::RelayoutParents(*engine_, *r);
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (auto* r = TweenEngine::Ops::Resolve(engine_, slot_, generation_)) r->id = std::move(id);
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (auto* r = TweenEngine::Ops::Resolve(engine_, slot_, generation_)) r->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> call) {
  if (auto* r = TweenEngine::Ops::Resolve(engine_, slot_, generation_)) r->onUpdate = std::move(call);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> call) {
  if (auto* r = TweenEngine::Ops::Resolve(engine_, slot_, generation_)) r->onComplete = std::move(call);
  return *this;
}

bool Tween::IsActive() const { return TweenEngine::Ops::Resolve(engine_, slot_, generation_) != nullptr; }

void Tween::Kill(bool complete) {
  auto* r = TweenEngine::Ops::Resolve(engine_, slot_, generation_);
  if (!r) return;
  TweenEngineBusy busy(engine_->tickDepth_);
  if (complete) {
    TweenEngine::Ops::Complete(*engine_, *r);
  } else {
    TweenEngine::Ops::MarkDead(*engine_, *r);
  }
}

double Tween::Duration() const {
  auto* r = TweenEngine::Ops::Resolve(engine_, slot_, generation_);
  if (!r) return 0;
  // Until a sequence starts, items can still be added, so its length is worked out on request. An
  // ended handle gives 0.
  if (r->kind == TweenKind::Sequence && !r->started) TweenEngine::Ops::Layout(*engine_, *r);
  return r->duration;
}

// Only the slot and generation of the child are passed on, to the sequence's own engine, so both
// must come from the same TweenEngine.
Sequence& Sequence::Append(Tween tween) {
  if (self_.engine_) {
    TweenEngine::Ops::Add(*self_.engine_, {self_.slot_, self_.generation_}, TimelinePlacement::Append,
                          TweenSlotRef{tween.slot_, tween.generation_}, 0, {});
  }
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (self_.engine_) {
    TweenEngine::Ops::Add(*self_.engine_, {self_.slot_, self_.generation_}, TimelinePlacement::Join,
                          TweenSlotRef{tween.slot_, tween.generation_}, 0, {});
  }
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  if (self_.engine_) {
    // nullopt stands for an item without a child tween; only the seconds count.
    TweenEngine::Ops::Add(*self_.engine_, {self_.slot_, self_.generation_}, TimelinePlacement::Interval,
                          std::nullopt, seconds, {});
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call) {
  if (self_.engine_) {
    TweenEngine::Ops::Add(*self_.engine_, {self_.slot_, self_.generation_}, TimelinePlacement::Callback,
                          std::nullopt, 0, std::move(call));
  }
  return *this;
}

}  // namespace freshstand
