/*
 * Packs items from the package counter into a box of four slots and hands the full box to the
 * pick-up. A package-table event, a re-enable or a new box starts a routine that launches one item
 * per pace interval. The completion callback of each hop, not the routine, fills the slot and
 * closes the box; the routine then waits for the last landing and schedules the next box.
 * currentBoxCounter holds the landed items and inFlight_ the hopping ones, and their sum is the
 * next free slot, so the two must change together.
 */
#include "stations/package_table.hpp"

#include <algorithm>

#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/item_ledger.hpp"
#include "core/map/data_handler.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "customers/counter.hpp"
#include "platform/animation/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "stations/package_pickup.hpp"
#include "stations/station_support.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

// Shows the look of a slot that has two (0 orange or plain, 1 strawberry) by
// the fruit of the item packed into it.
void ShowSlotLook(Entity& slot, bool strawberry) {
  const auto* looks = slot.GetComponent<PackageItem>();
  if (!looks || looks->items.size() < 2) return;
  SetShown(looks->items[0], !strawberry);
  SetShown(looks->items[1], strawberry);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void PackageTable::Awake() {
  if (!Instance) Instance = this;
}

void PackageTable::Start() {
  started_ = true;
  Listen(true);
  GenerateBox();
}

void PackageTable::OnEnable() {
  // Before the first Start there is no box yet, so subscribing and packing are left to Start.
  if (!started_) return;
  Listen(true);
  StartPacking();  // what was dropped while it was switched off
}

void PackageTable::OnDisable() {
  Listen(false);
  // Its routines and delayed calls stop with it: the flags must not keep them from starting again.
  isPackingRoutineRunning = false;
  packingRoutine_ = {};
  SetWorking(false);
}

void PackageTable::Listen(bool on) {
  // Start and OnEnable may both ask for the same state; the check keeps the handler from being
  // subscribed twice.
  if (on == listening_) return;
  listening_ = on;
  if (on) {
    GlobalEvents::OnUpdatePackageTable.Subscribe<&PackageTable::OnUpdatePackageTable>(*this);
  } else {
    GlobalEvents::OnUpdatePackageTable.Unsubscribe<&PackageTable::OnUpdatePackageTable>(*this);
  }
}

void PackageTable::OnUpdatePackageTable() { StartPacking(); }

// ---------------------------------------------------------------- boxes

void PackageTable::GenerateBox() {
  newBoxDue_ = false;
  isPackageInProgress = false;
  if (const PackageItem* open = OpenBoxSlots(); open && !open->isComplete) {
    StartPacking();  // the open box is not full yet: it stays
    return;
  }
  const DataHandler* templates = DataHandler::Instance.get();
  const ObjectTemplate pattern =
      templates ? templates->GetObjectAgainstType(Helper::ItemType::ItemPackage) : ObjectTemplate{};
  Entity* under = BoxGeneratePosition.get();
  if (!pattern || !under) {
    Log::Warning("PackageTable " + entity().Path() +
                 ": no template for ItemPackage or no BoxGeneratePosition; nothing is packed");
    return;
  }
  Entity* box = pattern.Instantiate(world(), under);
  box->transform().SetLocalPosition(glm::vec3(0.f));
  box->transform().SetLocalRotation(kIdentity);
  auto* slots = box->GetComponent<PackageItem>();
  // PackItem indexes slots 0 to 3 unchecked, so a box with fewer is refused here. It is destroyed
  // before ItemLedger::Made, so the ledger is not told of it.
  if (!slots || slots->items.size() < static_cast<std::size_t>(kItemsPerBox)) {
    Log::Warning("PackageTable " + entity().Path() + ": the ItemPackage template has no four slots");
    world().Destroy(*box);
    return;
  }
  ItemLedger::Made(*box);
  for (const Handle<Entity>& slot : slots->items) SetShown(slot, false);
  slots->isComplete = false;
  if (auto* animator = box->GetComponent<Animator>()) animator->SetBool(kAppearParameter, true);
  Box = box;
  currentBoxCounter = 0;
  StartPacking();
}

// A closed box stays in Box until GenerateBox replaces it, so callers must check isComplete as
// well as null.
PackageItem* PackageTable::OpenBoxSlots() const {
  Entity* box = Box.get();
  return box ? box->GetComponent<PackageItem>() : nullptr;
}

// Dead handles are not counted: an item destroyed in mid-hop cannot hold up the wait in
// PackageProcessCoroutine.
int PackageTable::ItemsInFlight() const {
  return static_cast<int>(std::count_if(inFlight_.begin(), inFlight_.end(),
                                        [](const Handle<Entity>& item) { return static_cast<bool>(item); }));
}

// ---------------------------------------------------------------- packing

void PackageTable::StartPacking() {
  if (isPackingRoutineRunning) return;
  isPackingRoutineRunning = true;
  packingRoutine_ = StartRoutine(PackageProcessCoroutine());
  if (!packingRoutine_) isPackingRoutineRunning = false;  // switched off: nothing runs
}

Routine PackageTable::PackageProcessCoroutine() {
  // Counter, box and item are looked up anew in each round, because they may be gone after the
  // wait. With two items landed and two in the air, 2 + 2 reaches four and the loop ends while the
  // box is still open.
  while (true) {
    Counter* counter = IngredientsStack.get();
    const PackageItem* box = OpenBoxSlots();
    if (!counter || counter->stackData.empty() || !box || box->isComplete) break;
    // Every free slot already has its item on the way (a pace faster than the hop).
    if (currentBoxCounter + ItemsInFlight() >= kItemsPerBox) break;
    Entity* item = counter->stackData[0].LiveTop();
    if (!item) break;
    Log::Debug("PackageProcessCoroutine While Loop in PackageTable");
    isPackageInProgress = true;
    LastObj = item;
    SetWorking(true);
    PackItem(*item);
    co_await WaitForSeconds{TimeToSalePerItem};
  }
  // The box completes when the last items in the air land.
  co_await WaitUntil{[this] { return ItemsInFlight() == 0; }};

  if (Counter* counter = IngredientsStack.get()) SetShown(counter->Guide, counter->ItemCount() == 0);
  isPackingRoutineRunning = false;
  packingRoutine_ = {};
  SetWorking(false);
  const PackageItem* box = OpenBoxSlots();
  // Items dropped during the second before the new box start this routine again; it finds the box
  // complete and gets here a second time, where newBoxDue_ stops another box from being scheduled.
  if (!box || !box->isComplete || newBoxDue_) co_return;
  newBoxDue_ = true;
  world().tweens().DelayedCall(
      kNewBoxSeconds,
      [self = Handle<PackageTable>(this)] {
        if (PackageTable* table = self.get()) table->GenerateBox();
      },
      false, Handle<Object>(this));
  Stations::AdvanceTutorialOnce(&GlobalData::DoneItemTutorialForPackageTable,
                                &GlobalData::SetDoneItemTutorialForPackageTable);
}

// Relies on the caller's checks: the counter has a stack, the box is open with a free slot, and
// the item is the live top of stack 0. The item leaves the counter's stack at take-off, not at
// landing, so the next round sees the one below it.
void PackageTable::PackItem(Entity& item) {
  Counter& counter = *IngredientsStack;
  StackData& in = counter.stackData[0];
  Entity& box = *Box;
  PackageItem& slots = *OpenBoxSlots();
  // Taken before the item joins inFlight_, which would count it too: with one landed and one in
  // the air the slot is 1 + 1 = 2, the third.
  const int slot = currentBoxCounter + ItemsInFlight();
  Entity* place = slots.items[static_cast<std::size_t>(slot)].get();

  TweenEngine& tweens = world().tweens();
  tweens.KillTarget(item);  // still landing on the counter: it goes on from where it is
  item.SetParent(&box, true);
  // The item is now a child of the box and the jump runs in local space, so the slot's world
  // position is converted. Without a slot entity it aims at the box's origin.
  const glm::vec3 end =
      place ? box.transform().InverseTransformPoint(place->transform().position()) : glm::vec3(0.f);
  const Handle<Entity> packed(&item);
  const Handle<Entity> into(&box);
  tweens.Jump(item, end, kPackJumpHeight, 1, kPackJumpSeconds, Space::Local)
      .SetEase(Ease::InOutBack)
      .OnComplete([self = Handle<PackageTable>(this), packed, into] {
        if (PackageTable* table = self.get()) table->ItemLanded(packed, into);
      });
  tweens.Rotate(item, kIdentity, kPackJumpSeconds, Space::Local);
  tweens.Scale(item, SalePerItem, kPackJumpSeconds);
  inFlight_.push_back(packed);

  if (!in.items.empty() && in.items.back().get() == &item) in.items.pop_back();
  in.count = std::max(0, in.count - 1);
  in.distanceY = std::max(0.f, in.distanceY - in.offsetY);
  // It no longer lies on a counter.
  if (IsStrawberry(item)) GlobalData::SetIsStackHasStrawberry(GlobalData::IsStackHasStrawberry() - 1);
}

// The landed item fills slot currentBoxCounter; as hops last equally long, that is the slot it
// aimed at. The third landing shows slot 2 and raises the counter to 3; the fourth shows slot 3,
// reaches 4, resets the counter and closes the box.
void PackageTable::ItemLanded(const Handle<Entity>& item, const Handle<Entity>& box) {
  std::erase_if(inFlight_, [&item](const Handle<Entity>& h) { return !h || h == item; });
  bool strawberry = false;
  if (Entity* e = item.get()) {
    strawberry = IsStrawberry(*e);
    e->SetActive(false);
    world().tweens().DelayedCall(
        kPackedItemLingerSeconds,
        [item] {
          if (Entity* gone = item.get()) {
            ItemLedger::Ended(*gone, ItemLedger::End::Packed);
            gone->world().Destroy(*gone);
          }
        },
        false, Handle<Object>(e));
  }
  Entity* b = box.get();
  auto* slots = b ? b->GetComponent<PackageItem>() : nullptr;
  if (!slots || slots->isComplete) return;
  if (static_cast<std::size_t>(currentBoxCounter) < slots->items.size()) {
    if (Entity* slot = slots->items[static_cast<std::size_t>(currentBoxCounter)].get()) {
      slot->SetActive(true);
      ShowSlotLook(*slot, strawberry);
    }
  }
  currentBoxCounter += 1;
  if (currentBoxCounter < kItemsPerBox) return;
  // Box still points at the full box here; isComplete, not the counter, keeps
  // PackageProcessCoroutine from packing into it.
  currentBoxCounter = 0;
  slots->isComplete = true;
  CloseBox(*b);
}

void PackageTable::CloseBox(Entity& box) {
  PackagePickup* pickup = PickupStack.get();
  Entity* pile = pickup && !pickup->stackData.empty() ? pickup->stackData[0].parent.get() : nullptr;
  if (!pile) {
    Log::Warning("PackageTable " + entity().Path() + ": no pick-up stack for the finished box");
    return;
  }
  box.SetParent(pile, true);
  if (auto* animator = box.GetComponent<Animator>()) animator->SetTrigger(kCloseBoxTrigger);
  // The table, the pick-up and the box are looked up again after the delay, so a box destroyed
  // meanwhile is not stacked. BoxPlaced, when set, is the placement handed to GenerateStack;
  // otherwise the pile is.
  world().tweens().DelayedCall(
      kClosedBoxToPickupSeconds,
      [self = Handle<PackageTable>(this), closed = Handle<Entity>(&box)] {
        PackageTable* table = self.get();
        Entity* finished = closed.get();
        PackagePickup* to = table ? table->PickupStack.get() : nullptr;
        Entity* place = table ? table->BoxPlaced.get() : nullptr;
        if (!finished || !to) return;
        StackManager::Instance().GenerateStack(finished, place ? place : to->stackData[0].parent.get(),
                                               to->stackData, 0, Helper::WorldSpace::Local);
      },
      false, Handle<Object>(&box));
}

void PackageTable::SetWorking(bool on) {
  if (Animator* packer = PackageWorkerAnimator.get()) packer->SetBool(kWorkParameter, on);
}

}  // namespace freshstand
