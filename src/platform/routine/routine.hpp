#pragma once
// Routines: C++20 coroutines hosted by a component.
//
//   Routine Component::Produce() {
//     while (true) {
//       co_await WaitForSeconds{0.05};
//       ...
//     }
//   }
//   StartRoutine(Produce());
//
// A started routine runs at once up to its first co_await, then the world
// resumes it when its wait is over: after the physics step for
// WaitForFixedStep, after the frame update for every other wait. Deactivating
// or destroying the host's entity stops its routines; disabling the component
// alone does not.
//
// GCC 12 destroys a temporary operand of co_await twice when it owns a
// resource: write a WaitUntil whose lambda captures a shared_ptr (or anything
// with a destructor that matters) as a named local and co_await std::move(it).

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace freshstand {

// Scaled game seconds (time scale applies).
struct WaitForSeconds {
  double seconds = 0;
};
// Real seconds, unaffected by time scale.
struct WaitForSecondsRealtime {
  double seconds = 0;
};
// The next frame's update.
struct WaitForNextFrame {};
// The next physics step.
struct WaitForFixedStep {};
// Until the condition holds; checked once per frame after the update.
struct WaitUntil {
  std::function<bool()> condition;
};

enum class WaitKind { kNone, kScaledSeconds, kRealSeconds, kNextFrame, kFixedStep, kCondition, kChild };

class Routine;

// What a suspended routine is waiting for; filled in by the awaiters.
struct RoutineWait {
  WaitKind kind = WaitKind::kNone;
  double until = 0;             // clock value for the seconds waits
  std::int64_t afterFrame = 0;  // frame counter for the next-frame wait
  std::int64_t afterFixed = 0;  // fixed-step counter for the fixed-step wait
  std::function<bool()> condition;
  std::coroutine_handle<> child;  // a nested routine this one waits for
};

class RoutineScheduler;

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    RoutineScheduler* scheduler = nullptr;
    bool finished = false;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      finished = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception();

    // co_await on the wait types.
    auto await_transform(WaitForSeconds w);
    auto await_transform(WaitForSecondsRealtime w);
    auto await_transform(WaitForNextFrame w);
    auto await_transform(WaitForFixedStep w);
    auto await_transform(WaitUntil w);
    auto await_transform(Routine&& child);
  };

  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to whoever runs it.
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// Identifies one started routine; stopping an ended one does nothing.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace freshstand

#include "platform/routine/routine_awaiters.hpp"
