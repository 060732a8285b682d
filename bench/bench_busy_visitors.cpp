// The busy juice shop (busy_juice.hpp) with the special visitors on top: the
// drive-thru lane full of vehicles, a couple seated at the special table and
// the delivery boy waiting at his spot, all at once. The delivery boy comes by
// his own timer; the couple is then sent in directly, since the game never
// lets it come while he is in the shop and the benchmark wants the heaviest
// frame. Each iteration is one 1/60 s frame; reported as the
// median and 99th percentile frame and simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "busy_juice.hpp"
#include "customers/delivery_boy.hpp"
#include "customers/drive_thru_manager.hpp"
#include "customers/special_table.hpp"

namespace freshstand::bench {
namespace {

// Long enough for the line to fill and the delivery boy to reach his spot, short
// enough that his countdown outlasts the timed frames.
constexpr double kWarmUpSeconds = 40.0;
constexpr double kVisitorsSettleSeconds = 15.0;  // the couple's show and walk to the table
constexpr int kJuicePortions = 4000;

const SpecialTable* SeatedCouple(World& world) {
  Entity* table = world.FindPath("Dining/SpecialTable");
  const SpecialTable* order = table ? table->GetComponent<SpecialTable>() : nullptr;
  return order && order->enabled() ? order : nullptr;
}

const DeliveryBoy* WaitingBoy(const CustomerManager& customers) {
  const Entity* boy = customers.initBoy.get();
  const DeliveryBoy* d = boy ? boy->GetComponent<DeliveryBoy>() : nullptr;
  return d && !d->Leaving() ? d : nullptr;
}

void BM_BusyJuiceShopWithVisitorsFrame(benchmark::State& state) {
  BusyJuice shop(7, "bench-busy-visitors", true);
  if (!shop.problem.empty()) {
    state.SkipWithError(shop.problem.c_str());
    return;
  }
  shop.StockJuiceMachine(kJuicePortions);
  // The delivery boy comes by his own timer 15 s in and waits three minutes.
  shop.session->RunFor(kWarmUpSeconds, kFrame);
  {
    // The couple is sent in directly, its table booked as its own timer would.
    SessionContext::Scope scope(shop.session->context());
    CustomerManager& customers = *shop.manager;
    customers.ManSeat = customers.CheckTableForReserveJuice();
    customers.InitCouple();
  }
  shop.session->RunFor(kVisitorsSettleSeconds, kFrame);

  SessionContext::Scope scope(shop.session->context());
  World& world = shop.session->world();
  const DriveThruManager* lane = DriveThruManager::instance.get();
  const int vehicles = lane ? static_cast<int>(lane->CarQueue.size()) : 0;
  if (!SeatedCouple(world) || !WaitingBoy(*shop.manager) || !lane || vehicles == 0) {
    const std::string why = std::string("the visitors are not all in: couple ") +
                            (SeatedCouple(world) ? "seated" : "missing") + ", delivery boy " +
                            (WaitingBoy(*shop.manager) ? "waiting" : "missing") + ", " +
                            std::to_string(vehicles) + " vehicles in the lane";
    state.SkipWithError(why.c_str());
    return;
  }
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  double laneSum = 0;
  int framesWithAll = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    shop.session->Frame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    laneSum += static_cast<double>(lane->CarQueue.size());
    framesWithAll += SeatedCouple(world) && WaitingBoy(*shop.manager) ? 1 : 0;
  }
  double total = 0;
  for (double m : micros) total += m;
  std::sort(micros.begin(), micros.end());
  const double frames = static_cast<double>(micros.size());
  const double median = micros[micros.size() / 2];
  const double p99 = micros[micros.size() * 99 / 100];
  const double simPerWall = frames * kFrame / (total * 1e-6);
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["sim_s_per_s"] = simPerWall;
  state.counters["lane"] = laneSum / frames;
  state.counters["visitors_in"] = framesWithAll / frames;
  std::printf(
      "busy juice shop with visitors: median frame %.1f us, p99 %.1f us, %.0f simulated s per wall s, "
      "lane %.1f vehicles, couple and delivery boy both in for %.0f %% of the frames, %zu entities\n",
      median, p99, simPerWall, laneSum / frames, 100.0 * framesWithAll / frames, world.entityCount());
}
// 6,000 frames: 100 s of play, within the delivery boy's three minutes.
BENCHMARK(BM_BusyJuiceShopWithVisitorsFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freshstand::bench
