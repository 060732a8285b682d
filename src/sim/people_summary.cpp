/*
 * Builds a JSON snapshot of the workers, customers, cars and special orders found in a world,
 * without changing it. Each component found becomes one object, named by its entity's path, with
 * enum values written as text. The four top-level keys are present even when a group is empty.
 */
#include "sim/people_summary.hpp"

#include <string>

#include "core/helper_enums.hpp"
#include "customers/car_movement.hpp"
#include "customers/customer_movement.hpp"
#include "customers/delivery_boy.hpp"
#include "customers/direct_order.hpp"
#include "platform/world/world.hpp"
#include "staff/worker.hpp"

namespace freshstand {
namespace {

// Sums over the stacks: sizes 2, 0 and 3 give 5, and an empty list gives 0.
int Carried(const std::vector<StackData>& stacks) {
  int n = 0;
  for (const StackData& s : stacks) n += static_cast<int>(s.items.size());
  return n;
}

std::string Name(auto value) { return std::string(EnumName(value)); }

}  // namespace

nlohmann::json PeopleSummary(const World& world) {
  // Made an array explicitly, since a default json value is null and a world without workers would
  // then give null instead of [].
  nlohmann::json workers = nlohmann::json::array();
  for (const Worker* w : world.FindComponents<Worker>()) {
    // State and state are two separate members that differ only in case; the first goes out as the
    // task.
    workers.push_back({{"name", w->entity().Path()},
                       {"task", Name(w->State)},
                       {"state", Name(w->state)},
                       {"carrying", static_cast<int>(w->Data.items.size())},
                       {"counter", w->CounterID},
                       {"table", w->TableNumber}});
  }
  nlohmann::json customers = nlohmann::json::array();
  for (const CustomerMovement* c : world.FindComponents<CustomerMovement>()) {
    // Data is a list of stacks here, unlike a worker's single one, so it goes through Carried.
    customers.push_back({{"name", c->entity().Path()},
                         {"type", Name(c->CustomerType)},
                         {"step", Name(c->CustomerCurrentStep)},
                         {"state", Name(c->CurrentState)},
                         {"order", c->OrderAmount},
                         {"toHand", c->TempOrderAmount},
                         {"carrying", Carried(c->Data)}});
  }
  nlohmann::json cars = nlohmann::json::array();
  for (const CarMovement* c : world.FindComponents<CarMovement>()) {
    cars.push_back({{"name", c->entity().Path()},
                    {"vehicle", Name(c->VehicleType)},
                    {"step", Name(c->CustomerCurrentStep)},
                    {"order", c->OrderAmount},
                    {"toHand", c->TempOrderAmount},
                    {"carrying", Carried(c->Data)}});
  }
  nlohmann::json orders = nlohmann::json::array();
  for (const DirectOrder* o : world.FindComponents<DirectOrder>()) {
    nlohmann::json order = {{"name", o->entity().Path()}, {"kind", std::string(o->TypeName())},
                            {"enabled", o->enabled()},    {"delivered", o->Delivered()},
                            {"wanted", o->MaxOrderItem},  {"filled", o->isOrderFill}};
    // The step key exists only for a DeliveryBoy, so a reader must expect it to be absent on other
    // orders.
    if (const auto* boy = dynamic_cast<const DeliveryBoy*>(o)) order["step"] = Name(boy->CustomerCurrentStep);
    orders.push_back(order);
  }
  return {{"workers", workers}, {"customers", customers}, {"cars", cars}, {"specialOrders", orders}};
}

}  // namespace freshstand
