// The special visitors' timers: gated by the map and its tutorial step, the
// delivery boy and the couple taking turns, the couple's seat booked ahead.
#include <gtest/gtest.h>

#include <string>

#include "core/global_data.hpp"
#include "customers/customer_manager.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "map_runtime_scenes.hpp"
#include "unlocks/area_unlock.hpp"

namespace freshstand {
namespace {

using testing::MapRuntime;
using testing::MapText;

// Indexed by the map number that is also given to Load, so the order must match the scenes passed
// to MapRuntime.
const char* const kNames[] = {"Splash", "JuiceMap", "IceCreamMap"};

// `more` is placed in front of the other entities, so when it is not empty it must end with a
// comma. The delivery boy's timer is set to 2 s to keep the tests short, and `specialTableOpen`
// changes nothing but whether the Special table starts active.
std::string VisitorMap(const char* name, bool specialTableOpen, const std::string& more = "") {
  return MapText(name, more + std::string(R"(
    { "name": "MapManager", "components": {
        "InstanceManager": { "storeManager": "." },
        "StoreManager": { "Tables": "." },
        "TableManager": { "Tables": ["Table0", "Special"] } } },
    { "name": "Customers", "components": { "CustomerManager": { "TimeToActiveDeliveryBoy": 2 } } },
    { "name": "Table0", "components": { "Table": { "Chairs": [ { "Chair": "./Chair" } ] } },
      "children": [ { "name": "Chair" } ] },
    { "name": "Special", "active": )") +
                           (specialTableOpen ? "true" : "false") + R"(,
      "components": { "Table": { "TableID": 1, "Chairs": [ { "Chair": "./Chair" } ] } },
      "children": [ { "name": "Chair" } ] })");
}

struct VisitorCase {
  const char* name;
  int map;
  int step;
  bool specialTableOpen;
  bool delivery;  // the delivery boy's turn comes and goes
  // Read only when `delivery` is true, since the couple's countdown follows the delivery boy's
  // turn.
  bool couple;    // then the couple's countdown runs
};

class VisitorTimers : public ::testing::TestWithParam<VisitorCase> {};

TEST_P(VisitorTimers, RunOnlyWhereAndWhenTheyShould) {
  const VisitorCase& c = GetParam();
  MapRuntime rt({MapText("Splash", ""), VisitorMap("JuiceMap", c.specialTableOpen),
                 VisitorMap("IceCreamMap", c.specialTableOpen)});
  // The step is stored before the map loads, so the timers see it from their first frame.
  GlobalData::SetCurrentStepNumber(kNames[c.map], c.step);
  ASSERT_TRUE(rt.Load(c.map));
  rt.Frames(1);
  CustomerManager* customers = CustomerManager::instance.get();
  ASSERT_NE(customers, nullptr);
  // Half a second past the 2 s timer: enough for the delivery boy's turn to end and the couple's
  // countdown to start.
  rt.Frames(150);  // 2.5 s
  if (!c.delivery) {
    // A closed gate freezes the timer at its starting value; it does not run down and wait at
    // zero.
    EXPECT_FLOAT_EQ(customers->TimeToActiveDeliveryBoy, 2.f);
    EXPECT_EQ(customers->counterDelivery, 0);
    return;
  }
  EXPECT_FLOAT_EQ(customers->TimeToActiveDeliveryBoy, CustomerManager::kDeliveryBoyInterval);
  EXPECT_EQ(customers->counterDelivery, 1) << "the couple's turn";
  if (!c.couple) {
    EXPECT_FLOAT_EQ(customers->TimeToActiveCouple, 15.f) << "no couple while its table is locked";
    return;
  }
  // The couple's countdown starts at 15 s, already inside the 30 s booking window, so the seat is
  // booked as soon as it runs.
  EXPECT_LT(customers->TimeToActiveCouple, 15.f);
  EXPECT_TRUE(customers->ManSeat) << "booked ahead in the countdown's last 30 s";
  // ManSeat is the chair, and the table is its parent in the map text. The null test is needed
  // because a failed EXPECT_TRUE does not stop the test.
  Table* booked = customers->ManSeat ? customers->ManSeat->parent()->GetComponent<Table>() : nullptr;
  ASSERT_NE(booked, nullptr);
  EXPECT_EQ(booked->entity().name(), c.map == 1 ? "Special" : "Table0") << "the map's special table";
  EXPECT_TRUE(booked->isSpecialBooking);
  // 900 frames are 15 s. With the 2.5 s before, that makes 17.5 s, past the 2 s and 15 s
  // countdowns together.
  rt.Frames(60 * 15);
  EXPECT_EQ(customers->counterDelivery, 0) << "the delivery boy's turn again";
  EXPECT_FALSE(customers->ManSeat) << "nobody came for the booking: dropped";
  EXPECT_FALSE(booked->isSpecialBooking);
}

// The steps sit on both sides of each map's threshold: 25 and 26 for juice, 19 and 20 for ice
// cream. The locked case shows that the special table holds back the couple but not the delivery
// boy.
INSTANTIATE_TEST_SUITE_P(Maps, VisitorTimers,
                         ::testing::Values(VisitorCase{"JuiceBeforeStep26", 1, 25, true, false, false},
                                           VisitorCase{"JuiceSpecialTableLocked", 1, 26, false, true, false},
                                           VisitorCase{"JuiceSpecialTableOpen", 1, 26, true, true, true},
                                           VisitorCase{"IceCreamBeforeStep20", 2, 19, true, false, false},
                                           VisitorCase{"IceCreamFromStep20", 2, 20, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The couple's countdown on the juice map, once the delivery boy's turn is over.
struct TurnsRuntime {
  explicit TurnsRuntime(bool specialTableOpen, const std::string& more = "")
      : rt({MapText("Splash", ""), VisitorMap("JuiceMap", specialTableOpen, more),
            MapText("IceCreamMap", "")}) {
    // The lowest step at which the juice map's visitor timers run, as the cases above show.
    GlobalData::SetCurrentStepNumber("JuiceMap", 26);
    loaded = rt.Load(1);
    rt.Frames(1);
    customers = CustomerManager::instance.get();
    if (customers) rt.RunFor(2.5);  // the delivery boy's turn (no template: nobody comes)
  }
  MapRuntime rt;
  bool loaded = false;
  CustomerManager* customers = nullptr;
};

TEST(VisitorTurns, NoCoupleWhileTheDeliveryBoyIsThereAndNoDeliveryBoyWhileTheCoupleIs) {
  TurnsRuntime turns(true);
  ASSERT_TRUE(turns.loaded);
  CustomerManager& customers = *turns.customers;
  ASSERT_EQ(customers.counterDelivery, 1);
  Entity& boy = turns.rt.world.CreateEntity("DeliveryBoy");
  // No template exists to spawn a delivery boy, so a plain entity is put in his place; its
  // presence alone holds the couple's timer.
  customers.initBoy = &boy;
  const float couple = customers.TimeToActiveCouple;
  turns.rt.RunFor(5.0);
  EXPECT_FLOAT_EQ(customers.TimeToActiveCouple, couple) << "no couple while he is there";
  // initBoy is not cleared here: the reference to a destroyed entity must read as empty by itself,
  // or the couple's countdown would stay stopped.
  turns.rt.world.Destroy(boy);
  turns.rt.RunFor(1.0);
  EXPECT_LT(customers.TimeToActiveCouple, couple) << "a destroyed boy counts as none";

  // The delivery boy's turn with a couple at the table.
  customers.counterDelivery = 0;
  Entity& man = turns.rt.world.CreateEntity("Man");
  customers.Man = &man;
  // The timer was reset to its full interval by the first turn. The test need not wait for it to
  // run out: unchanged while the man exists, and lower after he is gone, is enough.
  const float delivery = customers.TimeToActiveDeliveryBoy;
  turns.rt.RunFor(5.0);
  EXPECT_FLOAT_EQ(customers.TimeToActiveDeliveryBoy, delivery) << "no delivery boy while the couple is there";
  turns.rt.world.Destroy(man);
  turns.rt.RunFor(1.0);
  EXPECT_LT(customers.TimeToActiveDeliveryBoy, delivery);
}

TEST(VisitorTurns, UnlockingTheSpecialTableBringsTheCoupleInThreeSeconds) {
  // The pad unlocks the entity named Special, which this map starts inactive. The text ends with a
  // comma because more entities follow it.
  TurnsRuntime turns(false, R"(
    { "name": "SpecialPad", "components": {
        "Collider": { "isTrigger": true, "radius": 1 },
        "Area": { "Type": "SpecialDinningTable", "Price": 1, "UnLockedObject": "Special" } } },)");
  ASSERT_TRUE(turns.loaded);
  CustomerManager& customers = *turns.customers;
  ASSERT_EQ(customers.counterDelivery, 1);
  turns.rt.RunFor(5.0);
  EXPECT_FLOAT_EQ(customers.TimeToActiveCouple, 15.f) << "no couple while its table is locked";

  GlobalData::SetCash(5);
  Area* pad = turns.rt.world.FindPath("SpecialPad")->GetComponent<Area>();
  // The price is 1 and the cash 5, so this one call pays the pad off and unlocks the table.
  pad->ReductCrrency();
  ASSERT_TRUE(pad->IsUnLocked);
  // Unlocking replaces the frozen 15 s with the shorter countdown.
  EXPECT_FLOAT_EQ(customers.TimeToActiveCouple, Area::kCoupleTimerSeconds);
  EXPECT_TRUE(customers.isSpecialTableActive());
  // Just over the three seconds. The counter returning to 0 shows that the couple's turn was used
  // up, even with nobody to send.
  turns.rt.RunFor(3.1);
  EXPECT_EQ(customers.counterDelivery, 0) << "the couple's turn came (nobody to send here)";
}

}  // namespace
}  // namespace freshstand
