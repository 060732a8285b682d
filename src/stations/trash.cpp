/*
 * Empties the back of a player or worker who enters the bin's volume, one item at a time. Trigger
 * events start a routine for the visitor; each round reparents the top item to the bin and throws
 * it, but the item stays on the carrier's list until the throw's completion callback removes it.
 * The routine therefore waits until the item has left the back before it takes the next. Garbage
 * then goes to the table manager, and other items are destroyed.
 */
#include "stations/trash.hpp"

#include <algorithm>

#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/item_ledger.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "core/worker_base.hpp"
#include "customers/sale_points.hpp"
#include "customers/table_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "player/stack_controller.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

// Garbage goes back to the pool; anything else is gone for good.
void ThrowAway(Entity& item) {
  item.SetActive(false);
  if (ItemKindOf(item) != Helper::ItemType::Garbage) {
    ItemLedger::Ended(item, ItemLedger::End::Trashed);
    item.world().Destroy(item);
    return;
  }
  if (TableManager* tables = TableManager::Find()) tables->AddItemInGarbageStack(item);
}

}  // namespace

void Trash::OnDisable() {
  // A stopped routine cannot clear the flag itself; left up, it would block the player's next
  // visit.
  isPlayerRoutine = false;
  serving_.clear();  // their routines stop with the component
}

void Trash::OnTriggerEnter(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    if (isPlayerRoutine) return;
    isPlayerRoutine = true;
    if (!StartRoutine(TrashItemByPlayer(&other))) isPlayerRoutine = false;
    return;
  }
  if (!other.CompareTag(StackManager::kWorkerTag)) return;
  if (auto* worker = other.GetComponentInChildren<WorkerBase>()) ServeWorker(*worker);
}

// Picks up a worker who got items while already inside the volume. The live-top test matters: a
// worker already served, with an empty back, would otherwise be served again for as long as it
// stands here.
void Trash::OnTriggerStay(Entity& other) {
  if (!other.CompareTag(StackManager::kWorkerTag)) return;
  auto* worker = other.GetComponentInChildren<WorkerBase>();
  if (worker && worker->Data.LiveTop() && !Serving(*worker)) ServeWorker(*worker);
}

bool Trash::Serving(const WorkerBase& worker) const {
  return std::any_of(serving_.begin(), serving_.end(),
                     [&worker](const Handle<WorkerBase>& w) { return w.get() == &worker; });
}

void Trash::ServeWorker(WorkerBase& worker) {
  if (Serving(worker)) return;
  std::erase_if(serving_, [](const Handle<WorkerBase>& w) { return !w; });
  // Listed before the start, because the routine takes the worker off the list at its end; a start
  // that is refused is undone below.
  serving_.emplace_back(&worker);
  const Handle<WorkerBase> served(&worker);
  if (!StartRoutine(TrashItemByWorker(served))) {
    std::erase_if(serving_, [&served](const Handle<WorkerBase>& w) { return w == served; });
  }
}

Routine Trash::TrashItemByPlayer(Handle<Entity> player) {
  stackController = player ? player->GetComponentInChildren<Stack_Controller>() : nullptr;
  if (Stack_Controller* carry = stackController.get(); carry && !carry->stackData.empty()) {
    // The pace is set once per visit: a single item flies for 1 s; with more, such as 3, the
    // whole-number 1 / 3 gives 0 and each throw takes 0 s, the last one included. An empty back
    // leaves trashTime as it was.
    const int n = static_cast<int>(carry->stackData[0].items.size());
    if (n > 0) trashTime = n == 1 ? 1.f : 0.f;  // 1 / n in whole seconds
  }
  while (true) {
    Stack_Controller* carry = stackController.get();
    Entity* bin = DestroyPoint.get();
    if (!carry || !bin || carry->stackData.empty()) break;
    Entity* item = carry->stackData[0].LiveTop();
    if (!item) break;
    Log::Debug("TrashItemByPlayer While Loop in Trash");
    PeekObject = item;
    StationVibrateSelection();
    StationSoundOnce("Trash");
    carry->HideMaxTag();
    // Only the parent changes now; the back's list still holds the item until Discard runs, so
    // without the wait below LiveTop could return the same item again.
    item->SetParent(bin, true);
    TweenEngine& tweens = world().tweens();
    const Handle<Entity> thrown(item);
    tweens.Jump(*item, bin->transform().localPosition(), kThrowHeight, 1, trashTime, Space::Local)
        .SetEase(Ease::Linear)
        .OnComplete([this, thrown] {
          if (Entity* landed = thrown.get()) Discard(*landed);
        });
    tweens.Rotate(*item, kIdentity, kStraightenSeconds, Space::Local);
    co_await WaitForSeconds{trashTime};
    // The next item is looked at only once this one has left the back. One
    // still arriving on the back when it was thrown is pulled back by that
    // motion, which ends the throw: the loop throws it again.
    while (StillCarried(thrown) && thrown->parent() == DestroyPoint.get()) co_await WaitForNextFrame{};
    if (GlobalData::TrashGarbageTutorial() == 0) {
      GlobalData::SetTrashGarbageTutorial(1);
      AdvanceTutorial();
    }
  }
  isPlayerRoutine = false;
}

// An item counts as carried only while it is the live top of the back of the player being served.
bool Trash::StillCarried(const Handle<Entity>& item) {
  Stack_Controller* carry = stackController.get();
  return item && carry && !carry->stackData.empty() && carry->stackData[0].LiveTop() == item.get();
}

// Runs when a throw lands, which may happen more than once for an item that was thrown again; the
// back's list decides whether there is still something to do.
void Trash::Discard(Entity& item) {
  Stack_Controller* carry = stackController.get();
  if (!carry || carry->stackData.empty()) return;
  const std::vector<Handle<Entity>>& back = carry->stackData[0].items;
  // Off the back already: an earlier throw of it landed.
  if (std::none_of(back.begin(), back.end(), [&item](const Handle<Entity>& h) { return h.get() == &item; }))
    return;
  StationVibrateSelection();
  if (carry->stackData[0].LiveTop() == &item) {
    carry->GiveTopItem(TopItemHeight::EveryKind);
    carry->CheckCarrayState();
  }
  ThrowAway(item);
}

Routine Trash::TrashItemByWorker(Handle<WorkerBase> worker) {
  // Several workers can be served at once, so the loop works from its own handle; WorkerData just
  // holds the latest one.
  WorkerData = worker;
  GlobalEvents::InvokePackageTable();
  PokeSalePoints();
  if (WorkerBase* w = worker.get()) w->HaltForStation();
  while (WorkerBase* w = worker.get()) {
    StackData& carried = w->Data;
    Entity* item = carried.LiveTop();
    Entity* bin = DestroyPoint.get();
    if (!item || !bin) break;
    item->SetParent(bin, true);
    const Handle<Entity> thrown(item);
    world()
        .tweens()
        .Jump(*item, bin->transform().localPosition(), kThrowHeight, 1, kWorkerThrowSeconds, Space::Local)
        .SetEase(Ease::InOutBack)
        .OnComplete([thrown, thrower = worker] {
          Entity* landed = thrown.get();
          WorkerBase* who = thrower.get();
          if (!landed) return;
          if (who) {
            // The item is searched for rather than popped, and height, count and list are reduced
            // together so that they keep matching. The height taken off is that of the item's own
            // kind. If the worker is gone, only the item is disposed of.
            StackData& s = who->Data;
            auto at = std::find(s.items.begin(), s.items.end(), thrown);
            if (at == s.items.end()) return;  // an earlier throw of it landed already
            if (const auto kind = ItemKindOf(*landed))
              s.distanceY = std::max(0.f, s.distanceY - s.KindHeight(*kind));
            s.count = std::max(0, s.count - 1);
            s.items.erase(at);
          }
          ThrowAway(*landed);
        });
    world().tweens().Rotate(*item, kIdentity, kStraightenSeconds, Space::Local);
    co_await WaitForSeconds{kWorkerThrowSeconds};
    // An item still landing on the worker's back when it was thrown is pulled
    // back by that motion, which ends the throw: it is thrown again.
    while (thrown && worker && worker->Data.LiveTop() == thrown.get() && thrown->parent() == bin) {
      co_await WaitForNextFrame{};
    }
  }
  // Off the list first, so that OnTriggerStay may serve the worker again. State is set to Free
  // before the delayed MakeDecision, which looks the worker up anew because it may be gone by
  // then.
  std::erase_if(serving_, [&worker](const Handle<WorkerBase>& w) { return !w || w == worker; });
  if (WorkerBase* w = worker.get()) {
    w->CheckWorkererCarryItems();
    w->State = Helper::WorkerState::Free;
    world().tweens().DelayedCall(
        kWorkerDecideSeconds,
        [worker] {
          if (WorkerBase* free = worker.get()) free->MakeDecision();
        },
        false, Handle<Object>(w));
  }
}

}  // namespace freshstand
