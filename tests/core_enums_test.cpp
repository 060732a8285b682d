// The shared enumerations: fixed numbers and name tables a map can bind by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/helper_enums.hpp"

namespace freshstand {
namespace {

using namespace Helper;

// Every entry maps back to itself, names are unique, and a misspelt name binds to nothing.
template <class E>
void ExpectTableRoundTrips(const char* what) {
  // Collects the names seen so far, because a repeated name would leave a lookup by name
  // ambiguous.
  std::set<std::string_view> names;
  // The E{} argument only selects the table by its type.
  for (const EnumEntry<E>& entry : EnumEntries(E{})) {
    EXPECT_TRUE(names.insert(entry.name).second) << what << ": " << entry.name << " twice";
    // The lookup gives an optional, and an empty one never equals a value, so a name that is not
    // found fails here.
    EXPECT_EQ(EnumFromName<E>(entry.name), entry.value) << what << ": " << entry.name;
    // Two entries sharing a number fail here too, since one number can give back only one name.
    EXPECT_EQ(EnumName(entry.value), entry.name) << what;
  }
  EXPECT_FALSE(EnumFromName<E>("NoSuchValue").has_value()) << what;
  // 99 has to stay unused in every enumeration passed in, or this expectation fails.
  EXPECT_EQ(EnumName(static_cast<E>(99)), "") << what;
}

TEST(HelperEnumsTest, NameTablesRoundTrip) {
  ExpectTableRoundTrips<ItemType>("ItemType");
  ExpectTableRoundTrips<FruitType>("FruitType");
  ExpectTableRoundTrips<AreaType>("AreaType");
  ExpectTableRoundTrips<CustomerType>("CustomerType");
  ExpectTableRoundTrips<VehicleType>("VehicleType");
  ExpectTableRoundTrips<CurrentStep>("CurrentStep");
  ExpectTableRoundTrips<AIState>("AIState");
  ExpectTableRoundTrips<CarAIState>("CarAIState");
  ExpectTableRoundTrips<WorldSpace>("WorldSpace");
  ExpectTableRoundTrips<WorkerState>("WorkerState");
  ExpectTableRoundTrips<CurrencyTypes>("CurrencyTypes");
  ExpectTableRoundTrips<AdsTypes>("AdsTypes");
}

// The round trip still passes when a table and its enumeration are renumbered together; these
// literal numbers catch that.
TEST(HelperEnumsTest, NumbersThatAreStoredOrComparedStayFixed) {
  struct Case {
    std::string_view name;
    int number;
    int expected;
  };
  // Each number is reached through its name, so a case ties both together: "Garbage" must give 16.
  // Orange (21) and Strawberry (22) lie above Total (18), so Total is no upper bound for ItemType.
  const Case cases[] = {
      {"ItemType.Garbage", static_cast<int>(*EnumFromName<ItemType>("Garbage")), 16},
      {"ItemType.Total", static_cast<int>(*EnumFromName<ItemType>("Total")), 18},
      {"ItemType.Orange", static_cast<int>(*EnumFromName<ItemType>("Orange")), 21},
      {"ItemType.Strawberry", static_cast<int>(*EnumFromName<ItemType>("Strawberry")), 22},
      {"AreaType.SpecialDinningTable", static_cast<int>(*EnumFromName<AreaType>("SpecialDinningTable")), 7},
      {"WorkerState.OnField", static_cast<int>(*EnumFromName<WorkerState>("OnField")), 5},
      {"CurrencyTypes.Coins", static_cast<int>(*EnumFromName<CurrencyTypes>("Coins")), 2},
      {"AdsTypes.IAPPlayerCapacity", static_cast<int>(*EnumFromName<AdsTypes>("IAPPlayerCapacity")), 9},
      {"AdsTypes.OfflineReward2X", static_cast<int>(*EnumFromName<AdsTypes>("OfflineReward2X")), 10},
  };
  for (const Case& c : cases) EXPECT_EQ(c.number, c.expected) << c.name;
}

}  // namespace
}  // namespace freshstand
