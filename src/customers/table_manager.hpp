#pragma once
// The map's dining tables (reached through the station registry as `Tables`):
// hands out seats to walk-in customers in table order, reserves the special
// table for the couple, passes a seated customer's goods to its table, and
// keeps the pool of garbage items that tables give to their cleaners and the
// trash gives back.
//
// The last table of `Tables` is the special table: walk-in customers never
// get a seat there.

#include <string_view>
#include <vector>

#include "core/object_template.hpp"
#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class CustomerMovement;
class Table;

class TableManager : public Component {
 public:
  static constexpr double kHandOverSeconds = 0.1;  // per item, from a customer to its table

  std::string_view TypeName() const override { return "TableManager"; }

  std::vector<Handle<freshstand::Table>> Tables;
  Handle<Entity> Seat;  // the seat handed out last
  Handle<Entity> Peeker;
  Handle<Entity> Poper;
  Handle<CustomerMovement> currentCustomerMovt;
  ObjectTemplate GarbageTemplate;
  Handle<Entity> GarbageParent;
  int MaxGarbage = 0;
  std::vector<StackData> GarbageData = std::vector<StackData>(1);  // element 0: the pool

  // The map's table manager (the station registry's `Tables`), or nullptr.
  static TableManager* Find();

  void Start() override;

  void PoolGarbage();
  std::vector<StackData>& GetGarbageStack() { return GarbageData; }
  // Takes a garbage item back into the pool, switched off; other kinds are left alone.
  void AddItemInGarbageStack(Entity& item);
  // A seat for the head of the line (its Table and chair are written), or none.
  Handle<Entity> ReturnTableDestination();
  // Books the special table's chair 0 for the couple's man.
  Handle<Entity> ReturnTableDestinationForCouple(CustomerMovement& customer);
  // The advance booking of the couple's seat: table 0 on the ice-cream map, the last table on the juice map.
  Handle<Entity> ReturnTableDestinationForCouple();
  Handle<Entity> ReturnTableDestinationForCouple_Juice();
  // Drops a couple booking that nobody came for.
  void ReleaseCoupleBooking(const Handle<Entity>& seat);
  // The last table is active.
  bool isSpecialTableUnlock() const;
  // Seats the customer at the table and moves its goods onto the table top.
  void PlaceItemStackOnTable(CustomerMovement& customer, Entity& table);

 private:
  Routine PlaceOnTable(Handle<CustomerMovement> customer, Handle<freshstand::Table> table);
  freshstand::Table* SpecialTable() const;
};

}  // namespace freshstand
