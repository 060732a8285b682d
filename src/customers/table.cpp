/*
 * Takes a table through its cycle: chairs are assigned, customers eat in turn, they leave, and the
 * mess is cleared before the chairs are free again. TableProcessStart starts the meal routine,
 * which ends in DeseatTheTable and RotateChairs; the triggers start the cleaning routine, which
 * ends in AfterCleaning and ResetTable. isEmpty means a chair can still be given out and stays
 * false from the last assignment until ResetTable. MaximumGarbage is the number of pieces left,
 * and isCleaner keeps the cleaning loop going. Each routine has a flag that prevents a second
 * copy.
 */
#include "customers/table.hpp"

#include <algorithm>
#include <string>

#include "core/global_data.hpp"
#include "core/item_ledger.hpp"
#include "core/map/data_handler.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "core/worker_base.hpp"
#include "customers/cash_pile.hpp"
#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/sale_points.hpp"
#include "customers/special_table.hpp"
#include "customers/table_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "player/follow_speed.hpp"
#include "player/stack_controller.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::AIState;

// The tag is tested first, so the child search is done for workers and skipped for other visitors.
WorkerBase* WorkerOf(Entity& e) {
  return e.CompareTag(StackManager::kWorkerTag) ? e.GetComponentInChildren<WorkerBase>() : nullptr;
}

}  // namespace

void Table::Start() {
  // A table starts tidy: every chair free.
  if (!NeedCleaner && Customers.empty()) PutEmptyFlagOnTable();
}

void Table::OnDisable() {
  // Clears flags and handles together, because a flag left set would block the next meal or
  // cleaning after the table is enabled again.
  CustomerOnTableRoutine = false;
  CustomerOnTableRoutineHandle = {};
  CollectGarbageRoutine = false;
  CollectGarbageRoutineHandle = {};
}

Entity* Table::GoodsAnchor() const {
  return TableItemsStack.empty() ? nullptr : TableItemsStack[0].parent.get();
}

// ---------------------------------------------------------------- seats

Handle<Entity> Table::AssignTable() {
  // A table booked for a couple gives no chair to ordinary customers, even with chairs free.
  if (!isEmpty || isSpecialBooking) return {};
  for (std::size_t i = 0; i < Chairs.size(); ++i) {
    if (!Chairs[i].isEmpty) continue;
    Current = static_cast<int>(i);
    Chairs[i].isEmpty = false;
    // With two chairs, the first call takes index 0 and leaves isEmpty true; the second takes
    // index 1 and closes the table. Chairs are released together, so the last one is taken only
    // when the others are.
    if (i + 1 == Chairs.size()) isEmpty = false;
    return Chairs[i].Chair;
  }
  return {};
}

void Table::PutEmptyFlagOnTable() {
  for (Helper::Chairs& chair : Chairs) chair.isEmpty = true;
  isEmpty = true;
}

void Table::ResetChairToDefault() {
  for (const Helper::Chairs& chair : Chairs) {
    if (Entity* c = chair.Chair.get()) {
      world().tweens().RotateEuler(*c, {0.f, chair.DefaultAtY, 0.f}, kChairTurnSeconds, Space::Local);
    }
  }
}

// ---------------------------------------------------------------- the meal

void Table::TableProcessStart() {
  // isEmpty still true means a chair has not been assigned. Customers counts those who have joined
  // the table, so the meal does not start while one is on the way.
  if (isEmpty || Customers.size() < Chairs.size()) return;  // waits for every chair's customer
  StartCustomerOnTableRoutine();
}

void Table::StartCustomerOnTableRoutine() {
  if (CustomerOnTableRoutine) return;
  CustomerOnTableRoutine = true;
  CustomerOnTableRoutineHandle = StartRoutine(CustomerOnTable());
  // A start without a handle must release the flag, or no later meal could begin.
  if (!CustomerOnTableRoutineHandle) CustomerOnTableRoutine = false;
}

void Table::StopCustomerOnTableRoutine() {
  if (!CustomerOnTableRoutine) return;
  CustomerOnTableRoutine = false;
  if (CustomerOnTableRoutineHandle) StopRoutine(CustomerOnTableRoutineHandle);
  CustomerOnTableRoutineHandle = {};
}

Routine Table::CustomerOnTable() {
  // Works on a copy because the routine pauses many times and Customers may change meanwhile.
  const std::vector<Handle<Entity>> seated = Customers;
  for (const Handle<Entity>& who : seated) {
    currentCustomer = who ? who->GetComponent<CustomerMovement>() : nullptr;
    if (!currentCustomer) continue;
    currentCustomerAtTable = this;
    SetShown(currentCustomer->HappyEmoji, true);
    co_await WaitForSeconds{kEatSeconds};
    // Customers eat one after another. One with an order of 2 takes four kEatSeconds waits: one
    // before, one per item and one after. Running out of items ends the loop early.
    while (currentCustomer && currentCustomer->OrderAmount > 0) {
      Entity* item = TakeItemToEat(*currentCustomer);
      if (!item) break;
      Poper = item;
      Entity* tips = TipCounter.get();
      if (CashGenerator* cash = tips ? tips->GetComponent<CashGenerator>() : nullptr) {
        // Tips are paid when eating an item begins, before the wait.
        for (int i = 0; i < kTipUnitsPerItem; ++i) cash->AddCash(1);
      }
      co_await WaitForSeconds{kEatSeconds};
      // The customer may have gone during the wait, so the handle is tested again before the count
      // is lowered.
      if (currentCustomer) currentCustomer->OrderAmount -= 1;
      if (Entity* eaten = Poper.get()) {
        // The ledger entry is made while the item still exists; Destroy comes after it.
        ItemLedger::Ended(*eaten, ItemLedger::End::Eaten);
        world().Destroy(*eaten);
      }
    }
    co_await WaitForSeconds{kEatSeconds};
    if (currentCustomer) SetShown(currentCustomer->HappyEmoji, false);
  }
  // The couple has eaten: the special order is over until the next couple.
  const CustomerMovement* last =
      seated.empty() || !seated.back() ? nullptr : seated.back()->GetComponent<CustomerMovement>();
  // The last seated customer's type decides, so the component that held a couple's order is
  // switched off for a couple's table and left alone otherwise.
  if (last && last->CustomerType == Helper::CustomerType::Couple) {
    for (DirectOrder* order : entity().GetComponents<DirectOrder>()) order->SetEnabled(false);
  }
  // Released before the customers are sent off, because the routine does nothing more that needs
  // guarding.
  CustomerOnTableRoutine = false;
  CustomerOnTableRoutineHandle = {};
  DeseatTheTable();
}

Entity* Table::TakeItemToEat(const CustomerMovement& customer) {
  // The couple's items stand on the special order's own stack.
  if (customer.CustomerType == Helper::CustomerType::Couple) {
    for (DirectOrder* order : entity().GetComponents<DirectOrder>()) {
      // The first enabled order on the table supplies the food, even if it has nothing left;
      // disabled ones are passed over.
      if (order->enabled()) return order->TakeItemToEat();
    }
    return nullptr;
  }
  if (TableItemsStack.empty()) return nullptr;
  StackData& goods = TableItemsStack[0];
  Entity* item = goods.LiveTop();
  if (!item) return nullptr;
  // Removes the item from list, count and height together, so the next item goes on the stack at
  // the right place.
  goods.items.pop_back();
  goods.count = std::max(0, goods.count - 1);
  goods.distanceY = std::max(0.f, goods.distanceY - goods.offsetY);
  return item;
}

void Table::DeseatTheTable() {
  CustomerManager* customers = CustomerManager::instance.get();
  Entity* home = customers ? customers->SpawnPoint.get() : nullptr;
  for (const Handle<Entity>& who : Customers) {
    CustomerMovement* customer = who ? who->GetComponent<CustomerMovement>() : nullptr;
    if (!customer) continue;
    customer->Goal = customers ? customers->SpawnPoint : Handle<Entity>();
    currentCustomerAgent = customer->agent;
    // The agent must be running before WalkTo is called, so it is switched on first if it was off.
    if (NavAgent* agent = customer->agent.get(); agent && !agent->enabled()) agent->SetEnabled(true);
    if (home) {
      customer->WalkTo(home->transform().position());
    } else {
      Log::Error("Table " + entity().Path() + ": no customer manager spawn point to send " + who->Path() +
                 " to");
      // Without a spawn point the customer is still put into the running state, so it does not
      // stay in its seated one.
      customer->CurrentState = AIState::Running;
      customer->CheckState();
    }
    if (!customer->Data.empty()) {
      StackData& carried = customer->Data[0];
      // Goods still in hand are entered in the ledger and destroyed with the customer's departure,
      // then the stack is emptied so that the carry check below sees free hands.
      if (carried.count > 0 || !carried.items.empty()) {
        if (Entity* hands = carried.parent.get()) {
          for (Entity* child : hands->children()) {
            ItemLedger::Ended(*child, ItemLedger::End::LeftWithCustomer);
            world().Destroy(*child);
          }
        }
        carried.items.clear();
        carried.count = 0;
      }
    }
    customer->CheckCustomerCarryItems();
  }
  Customers.clear();
  RotateChairs();
}

void Table::RotateChairs() {
  // One garbage model is kept until ResetTable destroys it, so a second call does not stack
  // another on top.
  if (!Garbage) {
    const DataHandler* templates = DataHandler::Instance.get();
    const ObjectTemplate pattern =
        templates ? templates->GetObjectAgainstType(GarbageType) : ObjectTemplate{};
    if (pattern) {
      Garbage = pattern.Instantiate(world(), GoodsAnchor());
    } else {
      Log::Error("Table " + entity().Path() + ": no item template for its garbage model");
    }
  }
  for (const Helper::Chairs& chair : Chairs) {
    if (Entity* c = chair.Chair.get()) {
      // Leaves the chairs turned to RotationAtY as part of the mess; ResetChairToDefault turns
      // them back to DefaultAtY.
      world().tweens().RotateEuler(*c, {0.f, chair.RotationAtY, 0.f}, kChairTurnSeconds, Space::Local);
    }
  }
  if (isSpecialBooking) {
    // The calls run later, when the table may be gone, so they capture a handle and test it
    // instead of using a bare pointer.
    Handle<Table> self(this);
    world().tweens().DelayedCall(
        kCarpetRollSeconds,
        [self] {
          if (!self) return;
          self->RollCarpet();
          self->world().tweens().DelayedCall(
              kCoupleGoneSeconds,
              [self] {
                if (!self) return;
                // Runs kCarpetRollSeconds plus kCoupleGoneSeconds after the meal, which gives the
                // roll animation and the couple's walk time before both are removed.
                self->DisableCarpet();
                if (CustomerManager* customers = CustomerManager::instance.get()) {
                  if (Entity* man = customers->Man.get()) self->world().Destroy(*man);
                  if (Entity* woman = customers->Women.get()) self->world().Destroy(*woman);
                  customers->ManSeat = {};  // their seat is free for the next couple's booking
                }
              },
              false, Handle<Object>(self.get()));
        },
        false, Handle<Object>(this));
    // Cleared at once because OnTriggerStay refuses to clean a booked table. Its chairs remain
    // taken until ResetTable, so nobody is seated in between.
    isSpecialBooking = false;
  }
  world().tweens().DelayedCall(
      kDirtyAfterSeconds,
      [self = Handle<Table>(this)] {
        // The table is reported as needing a cleaner only after this delay, not as soon as the
        // customers stand up.
        if (self) self->NeedCleaner = true;
      },
      false, Handle<Object>(this));
  // The first finished meal completes this tutorial step; storing 1 keeps later meals from
  // advancing it again.
  if (GlobalData::SaleItemTutorial() == 0) {
    GlobalData::SetSaleItemTutorial(1);
    MakeGameFlow();
  }
}

void Table::RollCarpet() {
  CustomerManager* customers = CustomerManager::instance.get();
  if (!customers) return;
  for (const Handle<Entity>& piece : customers->Carpet) {
    Entity* p = piece.get();
    // Hidden pieces are skipped, so only the carpet on show is rolled.
    if (!p || !p->activeInHierarchy()) continue;
    if (auto* animator = p->GetComponentInChildren<Animator>()) animator->Play("Roll");
  }
}

void Table::DisableCarpet() {
  CustomerManager* customers = CustomerManager::instance.get();
  if (!customers) return;
  for (const Handle<Entity>& piece : customers->Carpet) SetShown(piece, false);
}

void Table::MakeGameFlow() { AdvanceTutorial(); }

// ---------------------------------------------------------------- cleaning

void Table::OnTriggerStay(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag)) return;
  // Repeats while the player stands here, so cleaning can start without leaving and coming back,
  // for instance when the mess appears under a waiting player. The running flag keeps the repeats
  // from starting it twice.
  if (isEmpty || !HasGarbageModel() || CollectGarbageRoutine || isSpecialBooking) return;
  auto* carry = other.GetComponentInChildren<Stack_Controller>();
  if (!carry || carry->stackData.empty()) return;
  Entity* top = carry->stackData[0].LiveTop();
  PlayerPeeker = top;
  // Empty hands pass, and so does a load with garbage on top.
  if (top && ItemKindOf(*top) != Helper::ItemType::Garbage) return;  // hands full of other goods
  isCleaner = true;
  StartCollectGarbageRoutine(other);
}

void Table::OnTriggerEnter(Entity& other) {
  WorkerBase* worker = WorkerOf(other);
  // A worker merely passing, or sent to another table, is ignored.
  if (!worker || worker->State != Helper::WorkerState::OnTable || worker->TableNumber != TableID) return;
  if (isEmpty || !HasGarbageModel()) {
    // The mess was cleared before the worker arrived, so it moves on instead of waiting here.
    worker->MoveTowardTrash();
    return;
  }
  worker->HaltForStation();
  if (MaximumGarbage <= 0) {
    worker->MoveTowardTrash();
    return;
  }
  isCleaner = true;
  StartCollectGarbageRoutine(other);
}

void Table::OnTriggerExit(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) {
    // Only ends the loop after its current wait. Pieces not yet taken stay in MaximumGarbage for
    // the next visit.
    isCleaner = false;
  } else if (WorkerBase* worker = WorkerOf(other); worker && worker->TableNumber == TableID) {
    isCleaner = false;
  }
}

void Table::StartCollectGarbageRoutine(Entity& cleaner) {
  if (CollectGarbageRoutine) return;
  CollectGarbageRoutine = true;
  CollectGarbageRoutineHandle = StartRoutine(CollectGarbage(&cleaner));
  if (!CollectGarbageRoutineHandle) CollectGarbageRoutine = false;
}

void Table::StopCollectGarbageRoutine() {
  if (!CollectGarbageRoutine) return;
  CollectGarbageRoutine = false;
  if (CollectGarbageRoutineHandle) StopRoutine(CollectGarbageRoutineHandle);
  CollectGarbageRoutineHandle = {};
}

Routine Table::CollectGarbage(Handle<Entity> cleaner) {
  TableManager* tables = TableManager::Find();
  // Pieces come from the manager's shared stack, so cleaning also stops when that runs dry, with
  // the rest of the mess still counted.
  while (MaximumGarbage > 0 && isCleaner && tables && !tables->GarbageData.empty() &&
         !tables->GarbageData[0].items.empty()) {
    Entity* who = cleaner.get();
    if (!who || !GiveGarbage(*who)) break;
    MaximumGarbage -= 1;
    // Adding 0.5 rounds to the nearest whole number before the cast cuts off the fraction. With
    // Percentage at 0.75 the mark is 75: a mess of 77 is cleared after two pieces, while a mess of
    // 12 never meets the mark and goes piece by piece.
    if (MaximumGarbage == static_cast<int>(Percentage * 100.f + 0.5f)) {
      // A big mess shrinks in quarters: one piece of the model goes and the rest counts as cleared.
      const PackageItem* pieces = Garbage ? Garbage->GetComponent<PackageItem>() : nullptr;
      if (pieces && count >= 0 && static_cast<std::size_t>(count) < pieces->items.size()) {
        SetShown(pieces->items[static_cast<std::size_t>(count)], false);
      }
      MaximumGarbage = 0;
      count += 1;
      Percentage -= 0.25f;
    }
    co_await WaitForSeconds{kCleanSeconds};
    // Looked up again because the manager may have gone during the wait; the loop condition tests
    // it.
    tables = TableManager::Find();
  }
  CollectGarbageRoutine = false;
  CollectGarbageRoutineHandle = {};
  // Runs after an interrupted cleaning too, so it has to work out for itself whether the table is
  // clean.
  AfterCleaning(cleaner);
}

// False ends the cleaning loop and leaves MaximumGarbage unchanged, so a piece is counted only
// when it was handed over.
bool Table::GiveGarbage(Entity& cleaner) {
  TableManager* tables = TableManager::Find();
  Entity* anchor = GoodsAnchor();
  if (!tables || !anchor) return false;
  Entity* item = tables->GarbageData[0].LiveTop();
  if (!item) return false;
  if (WorkerOf(cleaner)) {
    item->SetParent(anchor, false);
    // Starts the piece at the table's anchor, so its flight begins from the table and not from
    // where it was stored.
    item->transform().SetLocalPosition(glm::vec3(0.f));
    item->SetActive(true);
    StackManager::Instance().SaleStackToPlayer(&cleaner, tables->GarbageData, Helper::WorldSpace::Local,
                                               StackManager::kSaleAnimationSpeed,
                                               StackManager::kSaleJumpPower);
    return true;
  }
  auto* carry = cleaner.GetComponentInChildren<Stack_Controller>();
  if (!carry || !carry->HasRoom()) return false;  // a full back takes no more
  StationSound("Pick");
  StationVibrateSelection();
  item->transform().SetPosition(anchor->transform().position());
  // The player's piece is detached after being moved to the anchor and keeps that world position,
  // to match the global space passed below.
  item->SetParent(nullptr, true);
  item->SetActive(true);
  // Uses the load before this piece is added.
  carry->SetFollowSpeed(FollowSpeed::ForGarbageCollection(carry->stackCount));
  StackManager::Instance().SaleStackToPlayer(&cleaner, tables->GarbageData, Helper::WorldSpace::Global,
                                             StackManager::kSaleAnimationSpeed, StackManager::kSaleJumpPower);
  carry->CheckCarrayState();
  return true;
}

void Table::ResetTable() {
  ResetChairToDefault();
  count = 0;
  // Puts back the starting threshold and piece index, so the next mess is not measured against
  // what this one left.
  Percentage = kFirstGarbageThreshold;
  if (Entity* model = Garbage.get()) world().Destroy(*model);
  Garbage = {};
  PutEmptyFlagOnTable();
  NeedCleaner = false;
}

void Table::AfterCleaning(Handle<Entity> cleaner) {
  const bool clean = MaximumGarbage <= 0;
  if (clean) {
    ResetTable();
    // Must follow ResetTable: a served customer waiting for a seat can be given a chair only once
    // the flags are free.
    PokeSalePoints();
  }
  Entity* who = cleaner.get();
  if (WorkerBase* worker = who ? WorkerOf(*who) : nullptr) {
    isNotWorker = true;
    // The worker is sent to the trash even after a partial cleaning, since it may be carrying
    // pieces.
    worker->MoveTowardTrash();
    worker->CheckWorkererCarryItems();
    return;
  }
  // Reached when the cleaner is not a worker, so a hired worker's cleaning does not complete the
  // tutorial step.
  if (clean && GlobalData::CollectGarbageTutorial() == 0) {
    GlobalData::SetCollectGarbageTutorial(1);
    MakeGameFlow();
  }
}

}  // namespace freshstand
