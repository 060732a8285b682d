// One whole frame of the juice map with everything open and busy (see
// busy_juice.hpp): the map is played for two minutes, by when the line is
// full and the tables are in use, then each iteration is one 1/60 s frame of the game
// session, as the headless runner plays them. Reported as counters: the
// median and 99th percentile frame, the simulated seconds per wall-clock
// second, and how busy the shop stayed (seated customers and the line's
// length, on average); the same figures are printed as one plain line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "busy_juice.hpp"
#include "platform/navigation/navigation.hpp"

namespace freshstand::bench {
namespace {

constexpr double kWarmUpSeconds = 120.0;
// Enough fruit for every juice the benchmark's frames sell.
constexpr int kJuicePortions = 4000;

void BM_BusyJuiceShopFrame(benchmark::State& state) {
  BusyJuice shop(7, "bench-busy-shop", true);
  if (!shop.problem.empty()) {
    state.SkipWithError(shop.problem.c_str());
    return;
  }
  shop.StockJuiceMachine(kJuicePortions);
  // The line fills within a minute; the tables take what the four workers keep
  // the counter stocked for (about half of the seats, the rest waiting to be
  // cleared or for their second guest).
  shop.session->RunFor(kWarmUpSeconds, kFrame);
  if (static_cast<int>(shop.manager->CustomerQueue.size()) < shop.queueLength || shop.Seated() == 0) {
    const std::string why = "the shop is not busy after " + std::to_string(kWarmUpSeconds) +
                            " s: " + std::to_string(shop.Seated()) + " of " +
                            std::to_string(shop.WalkInSeats()) + " seated, " +
                            std::to_string(shop.manager->CustomerQueue.size()) + " of " +
                            std::to_string(shop.queueLength) + " in line";
    state.SkipWithError(why.c_str());
    return;
  }
  SessionContext::Scope scope(shop.session->context());
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  double seatedSum = 0, queueSum = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    shop.session->Frame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    seatedSum += shop.Seated();
    queueSum += static_cast<double>(shop.manager->CustomerQueue.size());
  }
  double total = 0;
  for (double m : micros) total += m;
  std::sort(micros.begin(), micros.end());
  const double frames = static_cast<double>(micros.size());
  const double median = micros[micros.size() / 2];
  const double p99 = micros[micros.size() * 99 / 100];
  const double simPerWall = frames * kFrame / (total * 1e-6);
  World& world = shop.session->world();
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["sim_s_per_s"] = simPerWall;
  state.counters["seated"] = seatedSum / frames;
  state.counters["queue"] = queueSum / frames;
  state.counters["agents"] = static_cast<double>(world.navigation().agentCount());
  state.counters["entities"] = static_cast<double>(world.entityCount());
  std::printf(
      "busy juice shop: median frame %.1f us, p99 %.1f us, %.0f simulated s per wall s, "
      "%.1f of %d seated, line %.1f of %d, %zu agents, %zu entities\n",
      median, p99, simPerWall, seatedSum / frames, shop.WalkInSeats(), queueSum / frames, shop.queueLength,
      world.navigation().agentCount(), world.entityCount());
}
// 6,000 frames: 100 s of play.
BENCHMARK(BM_BusyJuiceShopFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The juice map's whole navmesh, built as at load: every area open, so every
// wall, counter, table and machine cuts its footprint out of the floor.
void BM_JuiceMapNavMeshBuild(benchmark::State& state) {
  BusyJuice shop(7, "bench-juice-navmesh", false);
  if (!shop.problem.empty()) {
    state.SkipWithError(shop.problem.c_str());
    return;
  }
  SessionContext::Scope scope(shop.session->context());
  Navigation& nav = shop.session->world().navigation();
  for (auto _ : state) benchmark::DoNotOptimize(nav.Rebuild());
  state.counters["tiles"] = static_cast<double>(nav.mesh().tileCount());
}
BENCHMARK(BM_JuiceMapNavMeshBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace freshstand::bench
