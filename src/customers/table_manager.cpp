/*
 * Hands out chairs to walk-in customers and to the couple, moves a customer's goods onto its
 * table, and keeps a pool of garbage items. For walk-ins, ReturnTableDestination takes a chair
 * from the first table that has one and writes table and chair number into the head of the line.
 * The couple's functions instead set isSpecialBooking and give out chair 0. PlaceItemStackOnTable
 * lists a customer at its table, then a routine carries the goods over one at a time. The tables'
 * own fields hold the shared state, so a seat must be looked up and used in the same call.
 */
#include "customers/table_manager.hpp"

#include <algorithm>

#include "core/map/instance_manager.hpp"
#include "core/map/map_scenes.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/table.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

TableManager* TableManager::Find() {
  const InstanceManager* registry = InstanceManager::instance.get();
  const StoreManager* stations = registry ? registry->storeManager.get() : nullptr;
  return stations ? stations->Tables.get() : nullptr;
}

void TableManager::Start() { PoolGarbage(); }

void TableManager::PoolGarbage() {
  if (GarbageData.empty()) GarbageData.resize(1);
  // A missing template is an error only when items are wanted: with MaxGarbage 0 the loop below
  // simply makes none.
  if (!GarbageTemplate && MaxGarbage > 0) {
    Log::Error("TableManager " + entity().Path() + ": no GarbageTemplate for its " +
               std::to_string(MaxGarbage) + " garbage items");
    return;
  }
  for (int i = 0; i < MaxGarbage; ++i) {
    Entity* item = GarbageTemplate.Instantiate(world(), &entity());
    item->SetActive(false);
    // The item list and the hand-kept count must change together, here and in
    // AddItemInGarbageStack.
    GarbageData[0].items.emplace_back(item);
    GarbageData[0].count += 1;
  }
}

void TableManager::AddItemInGarbageStack(Entity& item) {
  if (ItemKindOf(item) != Helper::ItemType::Garbage || GarbageData.empty()) return;
  item.SetActive(false);
  item.SetParent(&entity(), true);
  GarbageData[0].items.emplace_back(&item);
  GarbageData[0].count += 1;
}

// ---------------------------------------------------------------- seats

Handle<Entity> TableManager::ReturnTableDestination() {
  CustomerManager* customers = CustomerManager::instance.get();
  const bool coupleDue = MapScenes::MapIndex() == MapScenes::kIceCreamMapIndex && customers &&
                         customers->TimeToActiveCouple < CustomerManager::kCoupleReserveWindow;
  // The last table is left out by writing i + 1 < size: three tables give i = 0 and 1, and an
  // empty list gives none, where size() - 1 would wrap around.
  for (std::size_t i = 0; i + 1 < Tables.size(); ++i) {
    Table* table = Tables[i].get();
    if (!table || !table->entity().activeInHierarchy()) continue;
    if (i == 0 && coupleDue) continue;  // kept free for the couple
    // AssignTable already marks the chair as taken, so the search must end with the first chair it
    // returns.
    Handle<Entity> chair = table->AssignTable();
    if (!chair) continue;
    if (Entity* head = customers ? customers->GetPeekCustomer() : nullptr) {
      if (auto* movement = head->GetComponent<CustomerMovement>()) {
        movement->Table = &table->entity();
        // Current is the chair handed out last, so it has to be read before the table assigns
        // another one.
        movement->CurrentChairNumber = table->Current;
      }
    }
    Seat = chair;
    return chair;
  }
  return {};
}

Table* TableManager::SpecialTable() const {
  if (Tables.empty()) return nullptr;
  return MapScenes::MapIndex() == MapScenes::kIceCreamMapIndex ? Tables.front().get() : Tables.back().get();
}

Handle<Entity> TableManager::ReturnTableDestinationForCouple(CustomerMovement& customer) {
  Table* table = SpecialTable();
  if (!table || !table->entity().activeInHierarchy() || table->Chairs.empty() || !table->Chairs[0].isEmpty) {
    return {};
  }
  table->isSpecialBooking = true;
  customer.Table = &table->entity();
  customer.CurrentChairNumber = table->Current;
  return table->Chairs[0].Chair;
}

Handle<Entity> TableManager::ReturnTableDestinationForCouple() {
  Table* table = Tables.empty() ? nullptr : Tables.front().get();
  if (!table || !table->entity().activeInHierarchy() || table->Chairs.empty()) return {};
  if (table->Chairs[0].isEmpty) {
    // Only the booking flag is set. The chair keeps isEmpty true, which the later call with the
    // couple's man needs in order to get the same seat.
    table->isSpecialBooking = true;
    return table->Chairs[0].Chair;
  }
  // Taken: hurry the table so it is free when the couple comes.
  if (table->NeedCleaner) {
    table->ResetTable();
  } else {
    table->StartCustomerOnTableRoutine();
  }
  // No seat is returned even if ResetTable has just freed the chair, so the caller has to ask
  // again.
  return {};
}

Handle<Entity> TableManager::ReturnTableDestinationForCouple_Juice() {
  Table* table = Tables.empty() ? nullptr : Tables.back().get();
  if (!table) return {};
  // Switched on before the test below, which would otherwise turn down a table that is merely
  // inactive. An inactive parent still fails it.
  table->entity().SetActive(true);
  if (!table->entity().activeInHierarchy() || table->Chairs.empty()) return {};
  const bool anyFree = std::any_of(table->Chairs.begin(), table->Chairs.end(),
                                   [](const Helper::Chairs& c) { return c.isEmpty; });
  if (!anyFree) return {};
  table->isSpecialBooking = true;
  return table->Chairs[0].Chair;
}

void TableManager::ReleaseCoupleBooking(const Handle<Entity>& seat) {
  for (const Handle<Table>& handle : Tables) {
    Table* table = handle.get();
    // The booking functions give out chair 0, so that chair identifies the booked table.
    if (!table || table->Chairs.empty() || table->Chairs[0].Chair != seat) continue;
    table->isSpecialBooking = false;
  }
}

bool TableManager::isSpecialTableUnlock() const {
  const Table* table = Tables.empty() ? nullptr : Tables.back().get();
  return table && table->entity().activeInHierarchy();
}

// ---------------------------------------------------------------- the goods

void TableManager::PlaceItemStackOnTable(CustomerMovement& customer, Entity& table) {
  Table* seat = table.GetComponent<Table>();
  if (!seat) {
    Log::Error("TableManager: " + table.Path() + " has no Table");
    return;
  }
  seat->Customers.emplace_back(&customer.entity());
  currentCustomerMovt = &customer;
  StartRoutine(PlaceOnTable(&customer, seat));
}

Routine TableManager::PlaceOnTable(Handle<CustomerMovement> customer, Handle<Table> table) {
  if (!customer || !table) co_return;
  int left = customer->OrderAmount;
  // Garbage is counted for the whole order before anything moves: an order of 3 adds 3 at once.
  table->MaximumGarbage += left;
  while (left > 0) {
    // Customer and table are looked up again after each wait, since either may be gone by then.
    CustomerMovement* c = customer.get();
    Table* t = table.get();
    if (!c || !t) co_return;
    Entity* anchor = t->GoodsAnchor();
    StackData* carried = c->Data.empty() ? nullptr : &c->Data[0];
    Entity* item = carried ? carried->LiveTop() : nullptr;
    if (!carried || !item) break;  // nothing more in the customer's hands
    if (!anchor) {
      co_await WaitForSeconds{kHandOverSeconds};  // tried again once the table has its anchor
      continue;
    }
    Peeker = item;
    item->SetParent(anchor, true);
    carried->items.pop_back();
    Poper = item;
    StackManager::Instance().GenerateStack(item, anchor, t->TableItemsStack, 0, Helper::WorldSpace::Local);
    carried->count = std::max(0, carried->count - 1);
    left -= 1;
    // The wait follows each item, the last one included, so 3 items take 0.3 s before the
    // customer's hands are checked.
    co_await WaitForSeconds{kHandOverSeconds};
  }
  // Reached when the order is handed over and also when the customer runs out of goods early.
  if (CustomerMovement* c = customer.get()) c->CheckCustomerCarryItems();
}

}  // namespace freshstand
