// Time for tweens and sequences: where a record stands at a position, loops,
// sequence passes, completion and kills.
//
// Every record is positioned, not stepped: Goto(record, seconds since placed)
// writes the values there. Standalone tweens are moved by the engine's tick,
// children by their sequence, which places each child at its own start on the
// timeline. Callbacks may kill anything at any point, so after every call the
// code checks whether the record it works on is still alive.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/log/log.hpp"
#include "platform/tween/tween_ops.hpp"

namespace freshstand {

namespace {

// A looping sequence much shorter than one frame would replay many passes in a
// single tick; past this many it skips ahead instead of playing each.
constexpr int kMaxPassesPerAdvance = 1000;

int LoopCount(int loops) { return loops < 0 ? 1 : loops; }

}  // namespace

bool TweenEngine::Ops::PassForward(const Record& seq) {
  return !(seq.loopType == LoopType::Yoyo && seq.pass % 2 == 1);
}

bool TweenEngine::Ops::TargetLost(const Record& r) {
  switch (r.kind) {
    case TweenKind::Float:
    case TweenKind::Vector:
    case TweenKind::Text:
    case TweenKind::Call: return r.hasOwner && !r.owner.get();
    case TweenKind::Sequence: return false;
    default: return !r.target.get();
  }
}

void TweenEngine::Ops::MarkDead(TweenEngine& e, Record& r) {
  if (r.dead) return;
  r.dead = true;
  --e.active_;
  if (r.kind != TweenKind::Sequence) return;
  for (std::size_t i = 0; i < r.items.size(); ++i) {
    const TimelineItem& item = r.items[i];
    if (item.placement != TimelinePlacement::Append && item.placement != TimelinePlacement::Join) continue;
    if (Record* child = Resolve(e, item.slot, item.generation)) MarkDead(e, *child);
  }
}

void TweenEngine::Ops::CallUpdate(Record& r) {
  if (!r.onUpdate) return;
  // Moved out while it runs, so that the callback may replace itself safely.
  std::function<void()> call = std::move(r.onUpdate);
  r.onUpdate = nullptr;
  call();
  if (!r.onUpdate) r.onUpdate = std::move(call);
}

void TweenEngine::Ops::RunCompletion(Record& r) {
  if (r.kind == TweenKind::Call && r.call) r.call();
  if (r.onComplete) r.onComplete();
}

void TweenEngine::Ops::Complete(TweenEngine& e, Record& r) {
  if (r.dead || r.completing) return;
  if (TargetLost(r) || (r.inSequence && r.doneInPass)) {
    // Gone, or its end already ran in this pass of its sequence: nothing left to finish.
    MarkDead(e, r);
    return;
  }
  r.completing = true;
  if (r.kind == TweenKind::Sequence) {
    if (r.loops >= 0) {
      GotoSequence(e, r, TotalLength(e, r));
    } else {
      // Looping for ever: finish the pass under way.
      if (!r.started) {
        Layout(e, r);
        r.started = true;
      }
      const bool forward = PassForward(r);
      PlayTo(e, r, forward ? r.duration : 0, forward);
      if (!r.dead) CallUpdate(r);
    }
  } else {
    if (!r.started) {
      ReadStart(e, r);
      r.started = true;
    }
    const bool backAtStart = r.loops >= 0 && r.loopType == LoopType::Yoyo && r.loops % 2 == 0;
    Apply(r, backAtStart ? 0.0 : 1.0);
  }
  if (r.dead) return;  // killed by its own update
  if (r.inSequence) r.doneInPass = true;
  MarkDead(e, r);
  RunCompletion(r);
}

double TweenEngine::Ops::TotalLength(TweenEngine& e, Record& r) {
  if (r.kind == TweenKind::Sequence && !r.started) Layout(e, r);
  return r.delay + LoopCount(r.loops) * r.duration;
}

bool TweenEngine::Ops::Goto(TweenEngine& e, Record& r, double position) {
  if (r.kind == TweenKind::Sequence) return GotoSequence(e, r, position);
  r.position = position;
  if (position + kTweenTimeEpsilon < r.delay) return false;
  if (!r.started) {
    ReadStart(e, r);
    r.started = true;
  }
  const double t = std::max(0.0, position - r.delay);
  if (r.loops >= 0 && t + kTweenTimeEpsilon >= r.loops * r.duration) {
    const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops % 2 == 0;
    Apply(r, backAtStart ? 0.0 : 1.0);
    return true;
  }
  double progress = 1.0;
  if (r.duration > kTweenTimeEpsilon) {
    const double loop = std::floor((t + kTweenTimeEpsilon) / r.duration);
    progress = std::clamp((t - loop * r.duration) / r.duration, 0.0, 1.0);
    if (r.loopType == LoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) progress = 1.0 - progress;
  }
  Apply(r, progress);
  return false;
}

bool TweenEngine::Ops::GotoSequence(TweenEngine& e, Record& r, double position) {
  const double previous = r.position;
  r.position = position;
  if (position + kTweenTimeEpsilon < r.delay) return false;
  if (!r.started) {
    Layout(e, r);
    r.started = true;
  }
  const double t = std::max(0.0, position - r.delay);
  const bool finished = r.loops >= 0 && t + kTweenTimeEpsilon >= r.loops * r.duration;
  int pass = r.pass;
  double local = 0;
  if (finished) {
    pass = r.loops - 1;
    local = r.duration;
  } else if (r.duration > kTweenTimeEpsilon) {
    const double loop = std::floor((t + kTweenTimeEpsilon) / r.duration);
    pass = loop >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(loop);
    local = std::clamp(t - loop * r.duration, 0.0, r.duration);
  }
  // Only an outer sequence playing a Yoyo pass moves a sequence back in its own time.
  // What ran on the way forward may run again once it turns round.
  bool backInTime = position < previous;
  if (backInTime) ResetPassMarks(e, r);
  if (pass < r.pass) {
    Rewind(e, r);  // back into an earlier pass: replay from the start
    r.position = position;
    backInTime = false;
  }
  if (pass - r.pass > kMaxPassesPerAdvance) r.pass = pass - kMaxPassesPerAdvance;
  while (r.pass < pass) {
    const bool forward = PassForward(r);
    PlayTo(e, r, forward ? r.duration : 0, forward);
    if (r.dead) return false;
    NextPass(e, r);
    if (r.dead) return false;
    backInTime = false;
  }
  const bool forward = PassForward(r);
  PlayTo(e, r, forward ? local : r.duration - local, forward != backInTime);
  if (r.dead) return false;
  CallUpdate(r);
  return finished;
}

void TweenEngine::Ops::PlayTo(TweenEngine& e, Record& seq, double target, bool forward) {
  seq.local = target;
  const std::size_t count = seq.items.size();  // a running sequence takes no new items
  if (forward) {
    // Forward, in timeline order: a child starting where another ends reads its end.
    for (std::size_t i = 0; i < count; ++i) {
      TimelineItem& item = seq.items[i];
      if (item.placement == TimelinePlacement::Interval) continue;
      if (item.placement == TimelinePlacement::Callback) {
        if (item.fired || target + kTweenTimeEpsilon < item.at) continue;
        item.fired = true;
        if (item.call) item.call();
        if (seq.dead) return;
        continue;
      }
      Record* child = Resolve(e, item.slot, item.generation);
      if (!child) continue;
      if (TargetLost(*child)) {
        MarkDead(e, *child);  // skipped; the rest of the timeline goes on
        continue;
      }
      const double at = target - item.at;
      if (at + kTweenTimeEpsilon < 0 || child->doneInPass) continue;
      const double clamped = std::min(at, item.length);
      if (child->started && clamped == child->position) continue;
      const bool finished = Goto(e, *child, clamped);
      if (seq.dead) return;
      if (!finished || child->dead) continue;
      child->doneInPass = true;
      RunCompletion(*child);
      if (seq.dead) return;
    }
    return;
  }
  // Backward (a Yoyo pass): children only, last first, each down to its start.
  for (std::size_t i = count; i-- > 0;) {
    const TimelineItem& item = seq.items[i];
    if (item.placement != TimelinePlacement::Append && item.placement != TimelinePlacement::Join) continue;
    Record* child = Resolve(e, item.slot, item.generation);
    if (!child || !child->started) continue;
    if (TargetLost(*child)) {
      MarkDead(e, *child);
      continue;
    }
    const double clamped = std::min(std::max(target - item.at, child->delay), item.length);
    if (clamped == child->position) continue;
    Goto(e, *child, clamped);
    if (seq.dead) return;
  }
}

void TweenEngine::Ops::ResetPassMarks(TweenEngine& e, Record& seq) {
  for (std::size_t i = 0; i < seq.items.size(); ++i) {
    TimelineItem& item = seq.items[i];
    item.fired = false;
    if (item.placement != TimelinePlacement::Append && item.placement != TimelinePlacement::Join) continue;
    if (Record* child = Resolve(e, item.slot, item.generation)) child->doneInPass = false;
  }
}

void TweenEngine::Ops::NextPass(TweenEngine& e, Record& seq) {
  ++seq.pass;
  ResetPassMarks(e, seq);
  if (seq.loopType == LoopType::Yoyo) return;  // turns round where it is
  // Restart: everything back to its start values, last child first, then play again.
  for (std::size_t i = seq.items.size(); i-- > 0;) {
    const TimelineItem& item = seq.items[i];
    if (item.placement != TimelinePlacement::Append && item.placement != TimelinePlacement::Join) continue;
    Record* child = Resolve(e, item.slot, item.generation);
    if (!child) continue;
    Rewind(e, *child);
    if (seq.dead) return;
  }
  seq.local = 0;
}

void TweenEngine::Ops::Rewind(TweenEngine& e, Record& r) {
  r.doneInPass = false;
  if (r.kind == TweenKind::Sequence) {
    for (TimelineItem& item : r.items) item.fired = false;
    for (std::size_t i = r.items.size(); i-- > 0;) {
      const TimelineItem& item = r.items[i];
      if (item.placement != TimelinePlacement::Append && item.placement != TimelinePlacement::Join) continue;
      Record* child = Resolve(e, item.slot, item.generation);
      if (!child) continue;
      Rewind(e, *child);
      if (r.dead) return;
    }
    r.pass = 0;
    r.local = 0;
    r.position = 0;
    return;
  }
  if (!r.started || r.dead) return;
  if (TargetLost(r)) {
    MarkDead(e, r);
    return;
  }
  r.position = 0;
  Apply(r, 0.0);
}

void TweenEngine::Ops::Layout(TweenEngine& e, Record& seq) {
  double end = 0;
  double lastStart = 0;
  for (std::size_t i = 0; i < seq.items.size(); ++i) {
    TimelineItem& item = seq.items[i];
    const bool tween =
        item.placement == TimelinePlacement::Append || item.placement == TimelinePlacement::Join;
    if (tween) {
      // A child killed before the sequence runs keeps its place on the timeline.
      if (Record* child = Resolve(e, item.slot, item.generation)) item.length = TotalLength(e, *child);
    }
    switch (item.placement) {
      case TimelinePlacement::Append:
        item.at = end;
        lastStart = end;
        break;
      case TimelinePlacement::Join: item.at = lastStart; break;
      case TimelinePlacement::Interval:
      case TimelinePlacement::Callback: item.at = end; break;
    }
    end = std::max(end, item.at + item.length);
  }
  seq.duration = end;
}

void TweenEngine::Ops::RelayoutParents(TweenEngine& e, Record& r) {
  Record* top = &r;
  while (Record* parent = Parent(e, *top)) top = parent;
  if (top != &r && !top->started) Layout(e, *top);
}

void TweenEngine::Ops::Add(TweenEngine& e, TweenSlotRef seqRef, TimelinePlacement placement,
                           std::optional<TweenSlotRef> childRef, double seconds, std::function<void()> call) {
  Record* seq = Resolve(e, seqRef.slot, seqRef.generation);
  if (!seq || seq->kind != TweenKind::Sequence) return;
  if (seq->started || seq->position > 0) {
    Log::Warning("tween: a sequence takes no new items once it runs; item ignored");
    return;
  }
  TimelineItem item;
  item.placement = placement;
  if (childRef) {
    Record* child = Resolve(e, childRef->slot, childRef->generation);
    if (!child) return;  // already over: nothing to place
    bool cycle = child == seq;
    for (Record* p = Parent(e, *seq); p && !cycle; p = Parent(e, *p)) cycle = p == child;
    if (cycle || child->inSequence || child->started || child->position > 0) {
      Log::Warning(
          "tween: only a tween that has not run yet and belongs to no sequence can join one; ignored");
      return;
    }
    child->inSequence = true;
    child->parentSlot = seqRef.slot;
    child->parentGeneration = seqRef.generation;
    if (child->loops < 0) child->loops = 1;  // a timeline needs an end
    item.slot = childRef->slot;
    item.generation = childRef->generation;
  } else {
    item.length = placement == TimelinePlacement::Interval ? std::max(0.0, seconds) : 0.0;
    item.call = std::move(call);
  }
  seq->items.push_back(std::move(item));
  Layout(e, *seq);
  RelayoutParents(e, *seq);
}

}  // namespace freshstand
