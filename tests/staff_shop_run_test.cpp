// Ten minutes of the small shop run headless with a field worker and a
// counter worker: drinks keep reaching the counter, which a till empties
// every 20 s, and no worker on a task stands still for long.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "staff_rig.hpp"

namespace freshstand::testing {
namespace {

TEST(StaffShopRunTest, TenMinutesKeepTheCounterStockedAndNoWorkerStuck) {
  StaffShop shop(WorkerEntity("FieldWorker", 0, -8, 5) + "," + WorkerEntity("CounterWorker", 1, -7, 6));
  ASSERT_TRUE(shop.Load(1));
  ASSERT_TRUE(shop.problems.empty()) << shop.problems.front();

  constexpr double kMinutes = 10.0;
  constexpr double kSellEvery = 20.0;
  constexpr double kWindow = 60.0;
  std::map<std::string, double> stillSince;
  std::map<std::string, double> longestStill;
  std::vector<int> soldPerWindow(static_cast<std::size_t>(kMinutes), 0);
  double nextSale = kSellEvery;
  while (shop.world.time().time < kMinutes * 60.0) {
    shop.world.Frame(kStaffFrame);
    const double now = shop.world.time().time;
    for (const char* name : {"FieldWorker", "CounterWorker"}) {
      Worker& w = shop.worker(name);
      // Idle between tasks is not being stuck: it decides again every half second.
      const bool idle = w.State == Helper::WorkerState::Free && !w.isWorking;
      if (!w.StandingStill() || idle) {
        stillSince.erase(name);
        continue;
      }
      const double since = stillSince.emplace(name, now).first->second;
      longestStill[name] = std::max(longestStill[name], now - since);
    }
    if (now >= nextSale) {
      nextSale += kSellEvery;
      const auto window = std::min(soldPerWindow.size() - 1, static_cast<std::size_t>(now / kWindow));
      soldPerWindow[window] += shop.SellCounter();
    }
  }
  // The first minute starts the fruit loop; from then on every minute sells.
  for (std::size_t minute = 1; minute < soldPerWindow.size(); ++minute) {
    EXPECT_GT(soldPerWindow[minute], 0) << "nothing sold in minute " << minute;
  }
  for (const auto& [name, seconds] : longestStill) {
    EXPECT_LE(seconds, 15.0) << name << " stood still on a task for " << seconds << " s";
  }
  EXPECT_TRUE(shop.problems.empty()) << shop.problems.front();
}

}  // namespace
}  // namespace freshstand::testing
