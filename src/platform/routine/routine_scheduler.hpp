#pragma once
// Runs the routines and named calls of every component of one world.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/routine.hpp"
#include "platform/time/time.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Component;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait; returns an empty handle if it
  // ended before waiting.
  RoutineHandle Start(Component& host, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& host);
  // Stops the routines and cancels the named calls of many hosts in one pass
  // (destruction of a subtree or a whole map). `hosts` must be sorted.
  void StopAndCancelAll(const std::vector<const Component*>& hosts);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t runningCount() const;

  void Invoke(Component& host, std::string name, double delay, double interval, bool repeat,
              std::function<void()> call);
  void CancelInvoke(const Component& host, std::string_view name);
  void CancelAllInvokes(const Component& host);
  bool IsInvoking(const Component& host, std::string_view name) const;

  // Called by the world: after each physics step, and after each frame update.
  void RunFixedStep();
  void RunFrame();

  const Time& time() const { return time_; }

 private:
  struct Entry;
  struct Call;
  friend void RoutineAdoptChild(RoutineScheduler&, std::coroutine_handle<Routine::promise_type>,
                                std::coroutine_handle<Routine::promise_type>);
  Entry* Find(std::uint64_t id) const;
  void Resume(Entry& entry);
  bool WaitOver(const Entry& entry, bool fixedPhase) const;
  void RunPhase(bool fixedPhase);
  void Sweep();
  void StopEntry(Entry& entry);

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Call>> calls_;
  std::uint64_t nextId_ = 1;
  int depth_ = 0;  // >0 while a routine is being resumed; frames are destroyed only at depth 0
};

}  // namespace freshstand
