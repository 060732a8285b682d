/*
 * Supports stations while they hand items over: it finds the carry stack or worker on an entity
 * that walked in, tests what a back may receive, sends a worker on by its state and queues waiting
 * workers. Apart from that queue, which each WaitingWorkers object holds for itself, nothing is
 * kept here between calls.
 */
#include "stations/station_support.hpp"

#include "core/global_data.hpp"
#include "core/worker_base.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"
#include "player/stack_controller.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand::Stations {

namespace {
const glm::vec4 kBoardInside{0.f, 1.f, 0.f, 1.f};
const glm::vec4 kBoardOutside{1.f, 1.f, 1.f, 1.f};
}  // namespace

void ColourBoard(Entity* board, bool playerInside) {
  if (!board) return;
  const glm::vec4 colour = playerInside ? kBoardInside : kBoardOutside;
  if (auto* model = board->GetComponent<Model>()) model->tint = colour;
  if (auto* sprite = board->GetComponent<Billboard>()) sprite->color = colour;
}

void AdvanceTutorialOnce(int (*read)(), void (*write)(int)) {
  if (read() != 0) return;
  // The flag is written before the advance, so a call made from within AdvanceTutorial would find
  // it set and stop.
  write(1);
  AdvanceTutorial();
}

Stack_Controller* CarryStackOf(Entity& player) {
  if (auto* carry = player.GetComponent<Stack_Controller>()) return carry;
  return player.GetComponentInChildren<Stack_Controller>(true);
}

WorkerBase* WorkerOf(Entity& other) {
  if (auto* w = other.GetComponent<WorkerBase>()) return w;
  return other.GetComponentInChildren<WorkerBase>(true);
}

std::optional<Helper::ItemType> TopKind(StackData& stack) {
  Entity* top = stack.LiveTop();
  if (!top) return std::nullopt;
  return ItemKindOf(*top);
}

// Two kinds of empty differ: no stack at all means no, a stack without a live top means yes.
bool BackEmptyOrTopped(Stack_Controller& carry, Helper::ItemType kind) {
  if (carry.stackData.empty()) return false;
  StackData& back = carry.stackData[0];
  if (!back.LiveTop()) return true;
  return TopKind(back) == kind;
}

void SendWorkerOn(WorkerBase& worker, const WorkerRoute& route) {
  using Helper::WorkerState;
  // A route left null, or a state without a case, leaves move null and the worker as it is.
  void (WorkerBase::*move)() = nullptr;
  switch (worker.State) {
    case WorkerState::Free: move = route.whenFree; break;
    case WorkerState::OnSaleCounter: move = &WorkerBase::MoveTowardCounter; break;
    case WorkerState::OnPackageCounter: move = &WorkerBase::MoveTowardPackageCounter; break;
    case WorkerState::OnField: move = route.whenOnField; break;
    default: break;
  }
  if (move) (worker.*move)();
}

void WaitingWorkers::Add(WorkerBase& worker) {
  for (const Handle<WorkerBase>& w : waiting_) {
    if (w.get() == &worker) return;
  }
  waiting_.emplace_back(&worker);
}

void WaitingWorkers::Remove(const WorkerBase* worker) {
  std::erase_if(waiting_, [worker](const Handle<WorkerBase>& w) { return !w || w.get() == worker; });
}

WorkerBase* WaitingWorkers::Next() {
  while (!waiting_.empty()) {
    // The entry is taken off before its handle is tested, so dead workers are skipped and a
    // returned one may be added again.
    WorkerBase* next = waiting_.front().get();
    waiting_.erase(waiting_.begin());
    if (next) return next;
  }
  return nullptr;
}

}  // namespace freshstand::Stations
