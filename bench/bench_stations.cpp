// One whole frame of the stations test shop with everything at work: the
// scripted route is played until the character stands at the juice machine
// with a full tower of cups, then the juice machine gets fruit for hundreds
// of cups and room for them, the washing machine a load of forty fruit, and
// ten cash piles of forty notes (400 notes) lie on the floor. Each iteration
// is one 1/60 s frame of the game session (scripted input, the world, the
// store's timer); the median and the 99th percentile of single frames are
// reported as counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "customers/cash_pile.hpp"
#include "platform/physics/collider.hpp"
#include "platform/world/session_context.hpp"
#include "platform/world/world.hpp"
#include "player/stack_controller.hpp"
#include "sim/game_session.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/machine.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
// The route has stocked the counter and ends by then.
constexpr double kRouteSeconds = 64.0;
const glm::vec3 kAtTheJuiceMachine{6.4f, 0.f, 2.3f};
constexpr int kPiles = 10;
constexpr int kNotesPerPile = 40;

// A pile like the door's, further along the shop's south wall, filled with notes worth 1.
void AddPile(World& world, const CashGenerator& like, int index) {
  Entity& pile = world.CreateEntity("BenchPile" + std::to_string(index));
  pile.transform().SetPosition({-2.f + 1.4f * static_cast<float>(index), 0.f, -8.f});
  Entity& anchor = world.CreateEntity("Anchor", &pile);
  auto& generator = pile.AddComponent<CashGenerator>();
  generator.cashParent = &anchor;
  generator.objectToPool = like.objectToPool;
  generator.amountToPool = kNotesPerPile;
  generator.maxStackNum = kNotesPerPile;
  generator.TotalperformaceCashNumber = kNotesPerPile;
  generator.numRows = like.numRows;
  generator.numColumns = like.numColumns;
  generator.spacing = like.spacing;
  pile.AddComponent<CashParent>().cashGenerator = &generator;
  auto& volume = pile.AddComponent<Collider>();
  volume.isTrigger = true;
  volume.radius = 1.6f;
  generator.AddCash(kNotesPerPile);
}

struct BusyShop {
  BusyShop() {
    SessionConfig config;
    config.dataDir = data;
    config.mapsDir = FRESHSTAND_MAPS_DIR;
    config.seed = 3;
    config.inputFile = FRESHSTAND_STATIONS_ROUTE;
    std::string error;
    session = GameSession::Open(config, error);
    if (!session || !session->Start(std::string(FRESHSTAND_MAPS_DIR) + "/stations.json", error)) {
      problem = error;
      return;
    }
    session->RunFor(kRouteSeconds, kFrame);

    SessionContext::Scope scope(session->context());
    World& world = session->world();
    auto* juice = world.FindPath("Shop/JuiceMachine")->GetComponent<Machine>();
    juice->MachineData.Data.MaxItemProduced = 1000;
    juice->currentlyTotalProduct += 400;
    juice->StartProductBasedProduction();
    session->RunFor(10.0, kFrame);  // cups pile up on the machine
    // Back to the machine, where the tower fills up.
    Entity& player = *world.FindPath("Player");
    player.transform().SetPosition(kAtTheJuiceMachine);
    auto* tower = player.GetComponent<Stack_Controller>();
    session->RunFor(2.0, kFrame);
    if (!tower || tower->HasRoom()) {
      const glm::vec3 at = player.transform().position();
      problem = "the tower did not fill up at the juice machine: " +
                std::to_string(tower ? tower->stackCount : -1) + " carried at " + std::to_string(at.x) + "," +
                std::to_string(at.z) + ", " + std::to_string(juice->ItemsOnStack()) + " on the machine";
      return;
    }
    auto* washer = world.FindPath("Shop/Washer")->GetComponent<FruitWashingMachine>();
    washer->CurrentItems += 40;
    washer->CurrentOrangeItems += 20;
    washer->CurrentStrawberryItems += 20;
    washer->StartWashing();
    const auto* door = world.FindPath("Shop/DoorCash")->GetComponent<CashGenerator>();
    for (int i = 0; i < kPiles; ++i) AddPile(world, *door, i);
    session->RunFor(2.0, kFrame);  // the notes land
  }
  ~BusyShop() {
    session.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
  }
  BusyShop(const BusyShop&) = delete;
  BusyShop& operator=(const BusyShop&) = delete;

  fs::path data = fs::temp_directory_path() / ("freshstand-bench-stations-" + std::to_string(::getpid()));
  std::unique_ptr<GameSession> session;
  std::string problem;
};

void BM_StationsShopFrame(benchmark::State& state) {
  BusyShop shop;
  if (!shop.problem.empty()) {
    state.SkipWithError(shop.problem.c_str());
    return;
  }
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    shop.session->Frame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  SessionContext::Scope scope(shop.session->context());
  state.counters["entities"] = static_cast<double>(shop.session->world().entityCount());
}
// 3,600 frames: one minute of play, while the washing machine still has fruit.
BENCHMARK(BM_StationsShopFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freshstand
