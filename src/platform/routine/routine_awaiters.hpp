/*
 * Turns each co_await inside a Routine into a RoutineWait. The await_transform overloads read the
 * scheduler's clock or counter at the moment of the co_await and store a fixed target, so later
 * checks only have to compare. The promise's scheduler pointer must therefore be set before the
 * routine first runs. Awaiting another Routine instead hands its coroutine to the scheduler as a
 * child.
 */
#pragma once
// The awaiters behind co_await in a Routine. Each one records the wait in the
// routine's promise and suspends; the scheduler checks the wait and resumes.

#include "platform/routine/routine.hpp"

namespace freshstand {

// Clock readings the awaiters need, provided by the scheduler.
double RoutineClockScaled(const RoutineScheduler& s);
double RoutineClockReal(const RoutineScheduler& s);
std::int64_t RoutineFrameCount(const RoutineScheduler& s);
std::int64_t RoutineFixedCount(const RoutineScheduler& s);
void RoutineAdoptChild(RoutineScheduler& s, std::coroutine_handle<Routine::promise_type> parent,
                       std::coroutine_handle<Routine::promise_type> child);

struct RoutineSuspend {
  RoutineWait wait;
  Routine::promise_type* promise;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) { promise->wait = std::move(wait); }
  void await_resume() const noexcept {}
};

struct RoutineChildAwait {
  Routine::promise_type* promise;
  std::coroutine_handle<Routine::promise_type> child;
  // An empty routine gives nothing to wait for, so the parent goes on without suspending.
  bool await_ready() const noexcept { return !child; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> parent) {
    // The wait is written before the adoption, because RoutineAdoptChild already runs the child up
    // to its first wait before it returns.
    promise->wait = RoutineWait{};
    promise->wait.kind = WaitKind::kChild;
    promise->wait.child = child;
    RoutineAdoptChild(*promise->scheduler, parent, child);
  }
  void await_resume() const noexcept {}
};

inline auto Routine::promise_type::await_transform(WaitForSeconds w) {
  RoutineWait wait;
  wait.kind = WaitKind::kScaledSeconds;
  // An absolute time: at clock 10.0, a wait of 2 seconds ends at 12.0.
  wait.until = RoutineClockScaled(*scheduler) + w.seconds;
  return RoutineSuspend{std::move(wait), this};
}
inline auto Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  RoutineWait wait;
  wait.kind = WaitKind::kRealSeconds;
  wait.until = RoutineClockReal(*scheduler) + w.seconds;
  return RoutineSuspend{std::move(wait), this};
}
inline auto Routine::promise_type::await_transform(WaitForNextFrame) {
  RoutineWait wait;
  wait.kind = WaitKind::kNextFrame;
  wait.afterFrame = RoutineFrameCount(*scheduler);
  return RoutineSuspend{std::move(wait), this};
}
inline auto Routine::promise_type::await_transform(WaitForFixedStep) {
  RoutineWait wait;
  wait.kind = WaitKind::kFixedStep;
  wait.afterFixed = RoutineFixedCount(*scheduler);
  return RoutineSuspend{std::move(wait), this};
}
inline auto Routine::promise_type::await_transform(WaitUntil w) {
  RoutineWait wait;
  wait.kind = WaitKind::kCondition;
  // Nothing is tested here: even a condition that already holds suspends the routine until a later
  // frame pass.
  wait.condition = std::move(w.condition);
  return RoutineSuspend{std::move(wait), this};
}
inline auto Routine::promise_type::await_transform(Routine&& child) {
  return RoutineChildAwait{this, child.Release()};
}

}  // namespace freshstand
