/*
 * Steps suspended coroutines and timed calls from two ticks, RunFixedStep and RunFrame. Start and
 * RoutineAdoptChild append an Entry and run it at once; afterwards RunPhase resumes it when
 * WaitOver finds its wait finished. Stopping only sets a flag: Sweep destroys the coroutine frames
 * later, and only at depth_ 0, since a routine may stop itself or its parent while it is still
 * executing. Named calls work alike, flagged as cancelled first and erased at the end of RunFrame.
 */
#include "platform/routine/routine_scheduler.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/log.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

struct RoutineScheduler::Entry {
  std::uint64_t id = 0;
  Handle<Component> host;
  const Component* hostKey = nullptr;  // identity for StopAll, valid only while host lives
  std::coroutine_handle<Routine::promise_type> coroutine;
  std::uint64_t childId = 0;  // a nested routine this one waits for
  bool stopped = false;
};

struct RoutineScheduler::Call {
  Handle<Component> host;
  const Component* hostKey = nullptr;
  std::string name;
  double due = 0;
  double interval = 0;
  bool repeat = false;
  bool cancelled = false;
  std::function<void()> call;
};

double RoutineClockScaled(const RoutineScheduler& s) { return s.time().time; }
double RoutineClockReal(const RoutineScheduler& s) { return s.time().unscaledTime; }
// The number of the frame running now; between frames, of the last one run, so
// that a next-frame wait started outside a frame ends in the coming frame.
std::int64_t RoutineFrameCount(const RoutineScheduler& s) {
  // With frameCount at 7, a wait begun inside the frame stores 7 and ends at frame 8; one begun
  // outside stores 6 and ends at frame 7.
  return s.time().inFrame ? s.time().frameCount : s.time().frameCount - 1;
}
std::int64_t RoutineFixedCount(const RoutineScheduler& s) { return s.time().fixedStepCount; }

// Swallowing the exception also protects Resume: if it escaped from there, depth_ would stay above
// 0 and Sweep would never free anything again.
void Routine::promise_type::unhandled_exception() {
  // A failing routine ends at that point and keeps what it already did.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Warning(std::string("routine ended by an error: ") + e.what());
  } catch (...) {
    Log::Warning("routine ended by an unknown error");
  }
  finished = true;
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
  // Each entry owns one coroutine frame, nested routines included, so a single pass frees parents
  // and children alike.
  for (auto& e : entries_) {
    if (e->coroutine) e->coroutine.destroy();
  }
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
  for (const auto& e : entries_) {
    if (e->id == id) return e.get();
  }
  return nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  auto coroutine = routine.Release();
  if (!coroutine) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->host = Handle<Component>(&host);
  entry->hostKey = &host;
  entry->coroutine = coroutine;
  // Must precede Resume, because the awaiters read their clocks through this pointer.
  coroutine.promise().scheduler = this;
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  const std::uint64_t id = ref.id;
  Resume(ref);  // runs up to the first wait
  Entry* after = Find(id);
  // A routine that ended or was stopped during its first run yields an empty handle, though its
  // entry may stay in the list until the next Sweep.
  return after && !after->stopped ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineAdoptChild(RoutineScheduler& s, std::coroutine_handle<Routine::promise_type> parent,
                       std::coroutine_handle<Routine::promise_type> child) {
  RoutineScheduler::Entry* parentEntry = nullptr;
  for (auto& e : s.entries_) {
    if (e->coroutine == parent) parentEntry = e.get();
  }
  // Without an entry for the parent nobody would own the child, so its frame is destroyed here.
  if (!parentEntry) {
    child.destroy();
    return;
  }
  auto entry = std::make_unique<RoutineScheduler::Entry>();
  entry->id = s.nextId_++;
  // The child takes over the parent's host, so StopAll and the check for a vanished host reach it
  // directly.
  entry->host = parentEntry->host;
  entry->hostKey = parentEntry->hostKey;
  entry->coroutine = child;
  child.promise().scheduler = &s;
  // Linked before the child runs, so that stopping the parent during that run stops the child as
  // well.
  parentEntry->childId = entry->id;
  RoutineScheduler::Entry& ref = *entry;
  s.entries_.push_back(std::move(entry));
  s.Resume(ref);
}

void RoutineScheduler::Resume(Entry& entry) {
  // Resuming a coroutine that has finished is undefined behaviour, hence the check before every
  // resume.
  if (entry.stopped || !entry.coroutine || entry.coroutine.promise().finished) return;
  // Entries may be appended while this runs; `entry` itself stays put because
  // the vector holds pointers.
  ++depth_;
  // Cleared before resuming, not after: the next co_await writes its new wait during resume(), and
  // a later reset would wipe it.
  entry.coroutine.promise().wait = RoutineWait{};
  entry.coroutine.resume();
  --depth_;
  if (entry.coroutine.promise().finished) entry.stopped = true;
}

// Stops downwards only. Stopping a parent takes its chain of children along, while stopping a
// child simply ends the parent's wait. The flag is set before the recursion, so an entry is
// handled once.
void RoutineScheduler::StopEntry(Entry& entry) {
  if (entry.stopped) return;
  entry.stopped = true;
  if (entry.childId) {
    if (Entry* child = Find(entry.childId)) StopEntry(*child);
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (Entry* e = Find(handle.id)) StopEntry(*e);
  Sweep();
}

void RoutineScheduler::StopAll(const Component& host) {
  bool any = false;
  for (auto& e : entries_) {
    if (!e->stopped && e->hostKey == &host) {
      StopEntry(*e);
      any = true;
    }
  }
  if (any) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Entry* e = Find(handle.id);
  return e && !e->stopped;
}

std::size_t RoutineScheduler::runningCount() const {
  // Nested routines count too: a parent waiting for one child adds two.
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

bool RoutineScheduler::WaitOver(const Entry& entry, bool fixedPhase) const {
  const RoutineWait& w = entry.coroutine.promise().wait;
  switch (w.kind) {
    case WaitKind::kFixedStep: return fixedPhase && time_.fixedStepCount > w.afterFixed;
    // The 1e-9 absorbs rounding in added-up frame times: with until at 2.0, a clock of
    // 1.9999999999 already counts as due.
    case WaitKind::kScaledSeconds: return !fixedPhase && time_.time + 1e-9 >= w.until;
    case WaitKind::kRealSeconds: return !fixedPhase && time_.unscaledTime + 1e-9 >= w.until;
    case WaitKind::kNextFrame: return !fixedPhase && time_.frameCount > w.afterFrame;
    case WaitKind::kCondition: return !fixedPhase && (!w.condition || w.condition());
    // Accepted in either phase. A child sits behind its parent in entries_, so when it ends during
    // a pass the parent notices in the next one, by which time Sweep has usually removed the
    // child; a missing entry therefore means the wait is over.
    case WaitKind::kChild: {
      const Entry* child = Find(entry.childId);
      return !child || child->stopped;
    }
    case WaitKind::kNone: return !fixedPhase;
  }
  return false;
}

void RoutineScheduler::RunPhase(bool fixedPhase) {
  // Routines started during this pass lie beyond count and are left for the next one, having
  // already run to their first wait. An index is used because appending may reallocate the vector.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped) continue;
    if (!e.host) {  // host gone without telling us
      StopEntry(e);
      continue;
    }
    if (WaitOver(e, fixedPhase)) {
      // Cleared before Resume, since the routine may await a new child there and the fresh id must
      // survive.
      e.childId = 0;
      Resume(e);
    }
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  if (depth_ > 0) return;  // never free a frame while some routine is on the stack
  for (auto& e : entries_) {
    if (e->stopped && e->coroutine) {
      e->coroutine.destroy();
      e->coroutine = {};
    }
  }
  std::erase_if(entries_, [](const auto& e) { return !e->coroutine; });
}

void RoutineScheduler::RunFixedStep() { RunPhase(true); }

void RoutineScheduler::RunFrame() {
  RunPhase(false);
  // Named calls, in the order they fall due.
  const std::size_t count = calls_.size();
  // Calls are visited in the order they were added. Those added by a running call lie beyond count
  // and wait for the next frame.
  for (std::size_t i = 0; i < count; ++i) {
    Call& c = *calls_[i];
    if (c.cancelled || !c.host) {
      c.cancelled = true;
      continue;
    }
    if (time_.time + 1e-9 < c.due) continue;
    if (c.repeat) {
      // Counts from the previous due time, not from now, so late frames cause no drift: due at 1.0
      // with interval 0.5 and run at 1.02, it is next due at 1.5. A call runs at most once per
      // frame, and an interval of 0 or less advances by the frame's delta. This happens before the
      // call, so a cancellation made inside it stands.
      c.due += c.interval > 0 ? c.interval : time_.deltaTime;
    } else {
      c.cancelled = true;
    }
    auto call = c.call;  // the call may cancel itself
    try {
      call();
    } catch (const std::exception& e) {
      Log::Warning(std::string("delayed call '") + c.name + "' ended by an error: " + e.what());
    }
  }
  std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
}

void RoutineScheduler::Invoke(Component& host, std::string name, double delay, double interval, bool repeat,
                              std::function<void()> call) {
  auto c = std::make_unique<Call>();
  c->host = Handle<Component>(&host);
  c->hostKey = &host;
  c->name = std::move(name);
  // A negative delay counts as 0. Even then the call does not run here but in a RunFrame pass.
  c->due = time_.time + std::max(0.0, delay);
  c->interval = interval;
  c->repeat = repeat;
  c->call = std::move(call);
  calls_.push_back(std::move(c));
}

void RoutineScheduler::CancelInvoke(const Component& host, std::string_view name) {
  for (auto& c : calls_) {
    // Only flagged, because a running call may cancel others while RunFrame is indexing calls_.
    // Several calls under one name are all cancelled.
    if (c->hostKey == &host && c->name == name) c->cancelled = true;
  }
}

void RoutineScheduler::CancelAllInvokes(const Component& host) {
  for (auto& c : calls_) {
    if (c->hostKey == &host) c->cancelled = true;
  }
}

void RoutineScheduler::StopAndCancelAll(const std::vector<const Component*>& hosts) {
  // Compares addresses only and never dereferences them. The binary search is what needs the
  // sorted order.
  const auto dying = [&hosts](const Component* host) {
    return std::binary_search(hosts.begin(), hosts.end(), host);
  };
  bool any = false;
  for (auto& e : entries_) {
    if (!e->stopped && dying(e->hostKey)) {
      StopEntry(*e);
      any = true;
    }
  }
  for (auto& c : calls_) {
    if (dying(c->hostKey)) c->cancelled = true;
  }
  if (any) Sweep();
}

bool RoutineScheduler::IsInvoking(const Component& host, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const auto& c) { return !c->cancelled && c->hostKey == &host && c->name == name; });
}

}  // namespace freshstand
