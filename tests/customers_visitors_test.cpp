// The special visitors' timers: gated by the map and its tutorial step, the
// delivery boy and the couple taking turns, the couple's seat booked ahead.
#include <gtest/gtest.h>

#include <string>

#include "core/global_data.hpp"
#include "customers/customer_manager.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "map_runtime_scenes.hpp"

namespace freshstand {
namespace {

using testing::MapRuntime;
using testing::MapText;

const char* const kNames[] = {"Splash", "JuiceMap", "IceCreamMap"};

std::string VisitorMap(const char* name, bool specialTableOpen) {
  return MapText(name, std::string(R"(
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
  bool couple;    // then the couple's countdown runs
};

class VisitorTimers : public ::testing::TestWithParam<VisitorCase> {};

TEST_P(VisitorTimers, RunOnlyWhereAndWhenTheyShould) {
  const VisitorCase& c = GetParam();
  MapRuntime rt({MapText("Splash", ""), VisitorMap("JuiceMap", c.specialTableOpen),
                 VisitorMap("IceCreamMap", c.specialTableOpen)});
  GlobalData::SetCurrentStepNumber(kNames[c.map], c.step);
  ASSERT_TRUE(rt.Load(c.map));
  rt.Frames(1);
  CustomerManager* customers = CustomerManager::instance.get();
  ASSERT_NE(customers, nullptr);
  rt.Frames(150);  // 2.5 s
  if (!c.delivery) {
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
  EXPECT_LT(customers->TimeToActiveCouple, 15.f);
  EXPECT_TRUE(customers->ManSeat) << "booked ahead in the countdown's last 30 s";
  Table* booked = customers->ManSeat ? customers->ManSeat->parent()->GetComponent<Table>() : nullptr;
  ASSERT_NE(booked, nullptr);
  EXPECT_EQ(booked->entity().name(), c.map == 1 ? "Special" : "Table0") << "the map's special table";
  EXPECT_TRUE(booked->isSpecialBooking);
  rt.Frames(60 * 15);
  EXPECT_EQ(customers->counterDelivery, 0) << "the delivery boy's turn again";
  EXPECT_FALSE(customers->ManSeat) << "nobody came for the booking: dropped";
  EXPECT_FALSE(booked->isSpecialBooking);
}

INSTANTIATE_TEST_SUITE_P(Maps, VisitorTimers,
                         ::testing::Values(VisitorCase{"JuiceBeforeStep26", 1, 25, true, false, false},
                                           VisitorCase{"JuiceSpecialTableLocked", 1, 26, false, true, false},
                                           VisitorCase{"JuiceSpecialTableOpen", 1, 26, true, true, true},
                                           VisitorCase{"IceCreamBeforeStep20", 2, 19, true, false, false},
                                           VisitorCase{"IceCreamFromStep20", 2, 20, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace freshstand
