// The juice map from the packing step to its special visitors, played from
// outside: the program runs headless on map 1 from the data folder kept in
// tests/data/juice_visitors/ (a shop saved at step 23, the drive-thru window
// open, four juices at the machine, cash for the last pads) while
// tests/data/juice_visitors_route.json plays the character: the packing pad,
// four juices boxed and the box sold at the window, the window's cash, tables
// 4 and 5, the map panel closed, the special table; fruit from the garden
// washed into crates and pressed into juice at the machine; the delivery
// boy's 25 juices in two trips and his "Get"; the couple's order carried to
// the special table and their "Get". The stored values and the run's economy
// report show each was done once and the wallet adds up.
//
// The route is the input of a scripted player (tests/route_driver.hpp) that
// walks the navmesh to each place and taps the buttons where they are drawn.
// A change to the game that moves the route off its way shows here; record the
// folder and the route again on purpose with
//   FRESHSTAND_RECORD_VISITORS_ROUTE=1 ./build/dev/tests/freshstand_tests
//       --gtest_filter='JuiceMapVisitorsRoute*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "customers/cash_pile.hpp"
#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/delivery_boy.hpp"
#include "customers/special_table.hpp"
#include "platform/store/pref_store.hpp"
#include "program_runner.hpp"
#include "route_driver.hpp"
#include "sim/game_session.hpp"
#include "state_dump.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/tree.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::FindEntity;
using testing::RouteDriver;
using testing::StoredInt;

constexpr const char* kMap = "JuiceMap";
constexpr std::uint64_t kSeed = 9;
constexpr double kRouteSeconds = 128;  // the couple is gone about 122 s in

constexpr int kStartCash = 1500;
// The packing table, tables 4 and 5 and the special table.
constexpr int kPadsBought = 200 + 300 + 400 + 500;
constexpr int kBoxPrice = 20;  // the car pays 20 for its one box
constexpr int kMinReward = 300;
constexpr int kMaxReward = 399;
constexpr int kNotesOnAFullPile = 40;
constexpr int kLastStep = 30;
// A reward panel waits this long for its "Get": longer than the economy
// report's 5 s between two wallet points, so the wallet shows the wait.
constexpr double kBeforeGet = 6.0;

std::string OnMap(const std::string& key) { return key + kMap; }

fs::path FixtureFolder() { return fs::path(FRESHSTAND_TEST_DATA_DIR) / "juice_visitors"; }
fs::path RouteFile() { return fs::path(FRESHSTAND_TEST_DATA_DIR) / "juice_visitors_route.json"; }

// A player who has just opened the drive-thru window, saved: every earlier
// step done (the staff room without a hire: workers would take the juice the
// route counts), four juices waiting at the fully upgraded machine, the fruit
// grown on both trees, room for 20 on the back and cash saved for the last pads.
void SaveTheFixture(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  PrefStore store(folder);
  store.SetInt("Cash", kStartCash);
  store.SetInt(OnMap("DoorCoins"), 1);
  store.SetInt(OnMap("currentStepNumber"), 23);
  store.SetInt(OnMap("MachineDataJuiceMachine"), 4);
  store.SetInt(OnMap("currentMachineUpgradeLevelJuiceMachine"), 2);
  store.SetInt(OnMap("TreeDataOrangeTree"), 6);
  store.SetInt(OnMap("TreeDataStrawberryTree"), 6);
  store.SetInt(OnMap("PlayerCapacity"), 5);
  store.SetInt("workerTutorial", 1);
  for (const char* pad : {"MainDoorPad", "OrangeTreePad", "WasherPad", "JuicePad", "Table2Pad",
                          "StaffRoomPad", "UpgradeRoomPad", "StrawberryTreePad", "Table3Pad", "WindowPad"}) {
    store.SetInt(OnMap(std::string("Area") + pad), 1);
  }
  for (const char* flag :
       {"_HarvestOrangeTutorial", "HarvestOrangeDoneTutorial", "FruitWahingTutorial",
        "FruitCrateCollectTutorial", "_FruitCrateDropTutorial", "CollectItemTutorial", "DropItemTutorial",
        "SaleItemTutorial", "CollectGarbageTutorial", "TrashGarbageTutorial", "HRTutorial",
        "PlayerUpgradTutorial", "FirstAd", "AppRating", "FreeRider"}) {
    store.SetInt(OnMap(flag), 1);
  }
  ASSERT_TRUE(store.Flush()) << store.flushProblem();
}

// Entities of the world summary that carry a component of `type`.
int WithComponent(const json& entities, const std::string& type) {
  int n = 0;
  for (const json& e : entities) {
    if (e.contains("components")) {
      for (const json& c : e["components"]) n += c == type ? 1 : 0;
    }
    if (e.contains("children")) n += WithComponent(e["children"], type);
  }
  return n;
}

void CopyFolder(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// ---------------------------------------------------------------- the route, as recorded

// Where the character stands for each place (world x, z).
namespace spot {
constexpr glm::vec2 kPackingPad{10.5f, 7.4f};
constexpr glm::vec2 kJuiceMachine{0.6f, 7.7f};
constexpr glm::vec2 kPackingCounter{9.0f, 8.6f};
constexpr glm::vec2 kOrangeTree{-23.f, 4.0f};
constexpr glm::vec2 kStrawberryBush{-23.f, 0.2f};
constexpr glm::vec2 kWasher{-10.f, 6.6f};
constexpr glm::vec2 kCratePickup{-6.8f, 7.6f};
constexpr glm::vec2 kCrateDrop{-2.8f, 8.4f};
constexpr glm::vec2 kPastTheCrates{-6.f, 4.5f};  // on the way to the garden, out of the pick-up's reach
constexpr glm::vec2 kBoxPickup{12.4f, 8.8f};
constexpr glm::vec2 kWindowCounter{12.0f, 4.6f};
constexpr glm::vec2 kWindowCash{13.2f, 3.2f};
constexpr glm::vec2 kTable4Pad{12.f, -7.2f};
constexpr glm::vec2 kTable5Pad{-7.5f, -3.f};
constexpr glm::vec2 kSpecialTablePad{-10.5f, -7.2f};
constexpr glm::vec2 kDeliveryBoy{6.5f, -13.2f};
constexpr glm::vec2 kSpecialTable{-10.5f, -8.9f};
constexpr glm::vec2 kHall{-3.f, -5.f};  // clear of piles, pads and stations
}  // namespace spot

class RoutePlayer {
 public:
  explicit RoutePlayer(GameSession& session) : session_(session), d_(session) {}

  int Stored(const std::string& key) { return static_cast<int>(session_.store().GetInt(OnMap(key))); }
  int Step() { return Stored("currentStepNumber"); }
  int Carried() { return d_.carry().stackCount; }
  Entity* Find(const std::string& path) { return d_.world().FindPath(path); }
  float PileCash(const std::string& path) { return Find(path)->GetComponent<CashGenerator>()->totalCash; }
  HudButton& Button(const std::string& path) { return *Find(path)->GetComponent<HudButton>(); }

  // What the shop holds at this point of the route, with FRESHSTAND_ROUTE_VERBOSE set.
  void Note(const char* what) {
    d_.Trace("step %d, carrying %d, cash %d, trees %d and %d, washer %d, crates %d: %s", Step(), Carried(),
             static_cast<int>(session_.store().GetInt("Cash")),
             Find("Garden/OrangeTree")->GetComponent<Tree>()->CurrentItemsOnTree,
             Find("Garden/StrawberryTree")->GetComponent<Tree>()->CurrentItemsOnTree,
             Find("Kitchen/Washer")->GetComponent<FruitWashingMachine>()->CurrentItems, CratesWaiting(),
             what);
  }

  // A pad stood on until it is bought.
  void Buy(glm::vec2 pad, const std::string& area) {
    ASSERT_TRUE(d_.WalkTo(pad, 30)) << "to " << area;
    ASSERT_TRUE(d_.StandUntil([&] { return Stored("Area" + area) == 1; }, 20)) << area << " is not bought";
  }

  // Both trees picked bare, the fruit into the washer.
  void Harvest() {
    ASSERT_EQ(Carried(), 0);
    Note("to the orange tree");
    ASSERT_TRUE(d_.WalkTo(spot::kPastTheCrates)) << "round the crate pick-up";
    ASSERT_TRUE(d_.VisitUntil(
        spot::kOrangeTree, [&] { return Carried() >= 6; }, 20))
        << "the orange tree";
    Note("to the bush");
    ASSERT_TRUE(d_.VisitUntil(
        spot::kStrawberryBush, [&] { return Carried() >= 12; }, 20))
        << "the bush";
    Note("to the washer");
    ASSERT_TRUE(d_.VisitUntil(
        spot::kWasher, [&] { return Carried() == 0; }, 30))
        << "the washer";
  }

  // The crates washed so far to the juice machine.
  void Crates() {
    ASSERT_TRUE(d_.VisitUntil(
        spot::kCratePickup, [&] { return Carried() > 0 && CratesWaiting() == 0; }, 30))
        << "the crate pick-up";
    Note("to the crate drop");
    ASSERT_TRUE(d_.VisitUntil(
        spot::kCrateDrop, [&] { return Carried() == 0; }, 20))
        << "the crate drop";
  }
  int CratesWaiting() {
    const auto& crates = Find("Kitchen/Washer")->GetComponent<FruitWashingMachine>()->stackData[0].items;
    return static_cast<int>(
        std::count_if(crates.begin(), crates.end(), [](const Handle<Entity>& c) { return !!c; }));
  }

  // Juice from the machine until `count` are carried.
  void Juice(int count) {
    ASSERT_TRUE(d_.VisitUntil(
        spot::kJuiceMachine, [&] { return Carried() >= count; }, 60))
        << "juice from the machine: " << Carried() << " of " << count;
  }

  DeliveryBoy* Boy() {
    CustomerManager* customers = CustomerManager::instance.get();
    Entity* boy = customers ? customers->initBoy.get() : nullptr;
    return boy ? boy->GetComponent<DeliveryBoy>() : nullptr;
  }

  void Play() {
    // The packing steps: the pad, four juices, the box to the window.
    ASSERT_NO_FATAL_FAILURE(Buy(spot::kPackingPad, "PackingPad"));
    ASSERT_NO_FATAL_FAILURE(Juice(4));
    ASSERT_TRUE(d_.VisitUntil(
        spot::kPackingCounter, [&] { return Carried() == 0; }, 10));
    Note("packing counter");
    ASSERT_NO_FATAL_FAILURE(Harvest());  // while the packer boxes the juice
    Note("harvest");
    ASSERT_TRUE(d_.VisitUntil(
        spot::kBoxPickup, [&] { return Carried() == 1 && Step() == 27; }, 30))
        << "the box, at step " << Step();
    ASSERT_TRUE(d_.VisitUntil(
        spot::kWindowCounter, [&] { return Carried() == 0; }, 10));
    ASSERT_EQ(Step(), 28);
    ASSERT_TRUE(d_.StandUntil([&] { return PileCash("DriveThru/Window/WindowCash") > 0.f; }, 20))
        << "the car pays for its box";
    ASSERT_TRUE(d_.VisitUntil(
        spot::kWindowCash, [&] { return PileCash("DriveThru/Window/WindowCash") == 0.f; }, 15));

    // The last tables; the map panel that opens at the last step is closed.
    ASSERT_NO_FATAL_FAILURE(Buy(spot::kTable4Pad, "Table4Pad"));
    ASSERT_NO_FATAL_FAILURE(Buy(spot::kTable5Pad, "Table5Pad"));
    ASSERT_EQ(Step(), kLastStep);
    HudButton& closeMaps = Button("CanvasUI/Maps/MapPanel/Card/Close");
    ASSERT_TRUE(d_.StandUntil([&] { return closeMaps.shown(); }, 10)) << "the map panel opens";
    ASSERT_TRUE(d_.Tap(closeMaps));
    ASSERT_TRUE(d_.StandUntil([&] { return !closeMaps.shown(); }, 3)) << "and closes";
    ASSERT_NO_FATAL_FAILURE(Buy(spot::kSpecialTablePad, "SpecialTablePad"));
    Note("special table");

    // Juice for the delivery boy: 25, in two trips.
    ASSERT_NO_FATAL_FAILURE(Crates());
    ASSERT_NO_FATAL_FAILURE(Harvest());
    Note("crates and harvest");
    ASSERT_TRUE(d_.StandUntil([&] { return Boy() != nullptr; }, 60)) << "the delivery boy comes";
    ASSERT_NO_FATAL_FAILURE(Juice(20));
    Note("juice for the boy");
    ASSERT_TRUE(d_.VisitUntil(
        spot::kDeliveryBoy, [&] { return Carried() == 0; }, 30))
        << "the first trip";
    Note("first trip");
    ASSERT_NO_FATAL_FAILURE(Crates());
    ASSERT_NO_FATAL_FAILURE(Juice(20));
    HudButton& getBoy = Button("CanvasUI/SpecialOrders/DeliveryPanel/Card/Get");
    ASSERT_TRUE(d_.VisitUntil(
        spot::kDeliveryBoy, [&] { return Boy() && Boy()->BatchComplete(); }, 30))
        << "the second trip";
    ASSERT_TRUE(d_.StandUntil([&] { return getBoy.shown() && getBoy.interactable; }, 5)) << "his Get";
    ASSERT_TRUE(d_.Wait(kBeforeGet));
    ASSERT_TRUE(d_.Tap(getBoy));
    ASSERT_TRUE(d_.StandUntil([&] { return Boy() == nullptr || Boy()->Leaving(); }, 2)) << "he is paid";

    // The couple, once he is gone: their order carried to the special table.
    CustomerManager* customers = CustomerManager::instance.get();
    ASSERT_TRUE(d_.StandUntil(
        [&] {
          const SpecialTable* order = Find("Dining/SpecialTable")->GetComponent<SpecialTable>();
          return order && order->enabled() && customers->Man;
        },
        60))
        << "the couple is seated";
    const int wanted = customers->Man->GetComponent<CustomerMovement>()->OrderAmount;
    if (Carried() < wanted) {
      ASSERT_NO_FATAL_FAILURE(Juice(wanted));
    }
    HudButton& getCouple = Button("CanvasUI/SpecialOrders/CouplePanel/Card/Get");
    ASSERT_TRUE(d_.VisitUntil(
        spot::kSpecialTable, [&] { return getCouple.shown() && getCouple.interactable; }, 30))
        << "the couple's order";
    ASSERT_TRUE(d_.Wait(kBeforeGet));
    ASSERT_TRUE(d_.Tap(getCouple));
    ASSERT_TRUE(d_.WalkTo(spot::kHall)) << "off the table's tips";
    const Handle<Entity> man = customers->Man;
    ASSERT_TRUE(d_.StandUntil([&] { return !man; }, 60)) << "the couple eats and goes";
    Note("the couple is gone");
  }

 private:
  GameSession& session_;
  RouteDriver d_;
};

// Records the fixture folder and the route in the source tree.
void RecordTheRoute() {
  SaveTheFixture(FixtureFolder());
  testing::TempFolder work{"visitors-record"};
  CopyFolder(FixtureFolder(), work / "data");
  SessionConfig config;
  config.dataDir = work / "data";
  config.mapsDir = FRESHSTAND_MAPS_DIR;
  config.seed = kSeed;
  config.recordInput = true;
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Open(config, error);
  ASSERT_TRUE(session) << error;
  ASSERT_TRUE(session->Start("1", error)) << error;
  {
    SessionContext::Scope scope(session->context());
    RoutePlayer player(*session);
    player.Play();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_LT(session->world().time().time, kRouteSeconds - 2) << "the route outgrew its run";
  }
  ASSERT_TRUE(session->WriteInputRecording(RouteFile().string(), error)) << error;
}

// ---------------------------------------------------------------- the test

// The game times of the taps in an input script, in order.
std::vector<double> TapTimes(const fs::path& script) {
  std::vector<double> times;
  const json events = json::parse(testing::ReadFile(script))["events"];
  for (const json& event : events) {
    if (event.contains("tap")) times.push_back(event["t"].get<double>());
  }
  return times;
}

class JuiceMapVisitorsRoute : public ::testing::Test {
 protected:
  // Runs map 1 on the test's data folder for `seconds` with `extra` flags; the state dump.
  json Run(double seconds, const std::string& extra) {
    const fs::path dump = dir / "state.json";
    const testing::RunResult r =
        testing::RunGame("--headless --map 1 --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) + " --seconds " +
                         std::to_string(seconds) + " --seed " + std::to_string(kSeed) + " --data-dir " +
                         (dir / "data").string() + " --dump-state " + dump.string() + extra);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(testing::ReadFile(dump));
  }

  testing::TempFolder dir{"juice-visitors"};
};

TEST_F(JuiceMapVisitorsRoute, FromThePackingStepToTheDriveThruTheDeliveryBoyAndTheCouple) {
  if (std::getenv("FRESHSTAND_RECORD_VISITORS_ROUTE")) {
    RecordTheRoute();
    if (HasFatalFailure()) return;
    GTEST_SKIP() << "recorded " << RouteFile();
  }
  ASSERT_TRUE(fs::exists(FixtureFolder() / "prefs.json"));
  ASSERT_TRUE(fs::exists(RouteFile()));
  CopyFolder(FixtureFolder(), dir / "data");
  const fs::path report = dir / "report";
  const json played = Run(kRouteSeconds, " --input " + RouteFile().string() + " --report " + report.string());
  const json& store = played["store"];
  const json& roots = played["world"]["roots"];

  // The tutorial ran from the packing pad to its last step, each pad bought once.
  ASSERT_EQ(StoredInt(store, OnMap("currentStepNumber")), kLastStep)
      << "the route lost its way; if the game changed on purpose, record it again (see the top of this file)";
  for (const char* pad : {"PackingPad", "Table4Pad", "Table5Pad", "SpecialTablePad"}) {
    EXPECT_EQ(StoredInt(store, OnMap(std::string("Area") + pad)), 1) << pad;
  }
  for (const char* flag : {"CollectItemTutorialForDriveThru", "DropItemTutorialForPackageTable",
                           "DroneItemTutorialForPackageTable", "CollectPackageItemTutorial",
                           "DropPackageItemTutorialForDriveThru", "MapTutorial"}) {
    EXPECT_EQ(StoredInt(store, OnMap(flag)), 1) << flag;
  }

  // The box went to a car, which paid onto the window's pile; the pile was collected.
  EXPECT_EQ(StoredInt(store, OnMap("CounterDataPackageCounter1")), 0) << "every juice was packed";
  EXPECT_EQ(StoredInt(store, OnMap("CounterDataDriveThruCounter2")), 0) << "the box was sold";
  EXPECT_EQ(StoredInt(store, OnMap("MoneyDataWindowCash")), 0) << "the window's cash was collected";

  // Both visitors are gone; the couple ate their order and tipped 5 a juice.
  EXPECT_EQ(WithComponent(roots, "DeliveryBoy"), 0) << "the delivery boy went";
  for (const char* piece : {"Visitors/Carpet/Street", "Visitors/Carpet/Hall", "Visitors/Carpet/Table"}) {
    const json* carpet = FindEntity(roots, piece);
    ASSERT_NE(carpet, nullptr) << piece;
    EXPECT_FALSE(testing::Active(*carpet)) << piece << ": rolled up after the couple";
  }
  // The meal's tips (5 a juice, 45 to 70) fill the table's pile of 40 notes.
  EXPECT_EQ(StoredInt(store, OnMap("MoneyDataSpecialTableTips")), kNotesOnAFullPile);

  // The wallet: what the pads took and what came in, to the unit. The report
  // splits the income by where it came from; the two rewards are its "special orders".
  const json economy = json::parse(testing::ReadFile(report / "report.json"));
  std::map<std::string, int> income;
  for (const json& minute : economy["incomePerMinute"]) {
    for (const auto& [source, cash] : minute.items()) {
      if (source != "minute") income[source] += cash.get<int>();
    }
  }
  EXPECT_EQ(income["drive-thru"], kBoxPrice);
  EXPECT_EQ(income["till"], 0) << "the sale counter stayed empty";
  EXPECT_EQ(income["tables"], 0) << "the tips were left on the table";
  EXPECT_EQ(income["other"], 0) << "every unit of income has its source";
  EXPECT_GE(income["special orders"], 2 * kMinReward) << "both rewards were paid";
  EXPECT_LE(income["special orders"], 2 * kMaxReward) << "and each once";
  const int shopBought = kStartCash - kPadsBought + kBoxPrice;
  EXPECT_EQ(StoredInt(store, "Cash"), shopBought + income["special orders"]);

  // Each reward came with its "Get" and only then: the route's taps are the
  // map panel's close, the delivery boy's "Get" and the couple's "Get".
  const std::vector<double> taps = TapTimes(RouteFile());
  ASSERT_EQ(taps.size(), 3u);
  const double boyGet = taps[1];
  const double coupleGet = taps[2];
  const double shopDone = economy["unlocks"].back()["t"].get<double>();
  int boyReward = -1;
  for (const json& point : economy["cash"]) {
    const double t = point["t"].get<double>();
    const int cash = point["cash"].get<int>();
    if (t > shopDone + 1 && t < boyGet) {
      EXPECT_EQ(cash, shopBought) << "at " << t << " s: nothing paid before his Get";
    } else if (t > boyGet + 1 && t < coupleGet) {
      if (boyReward < 0) boyReward = cash - shopBought;
      EXPECT_EQ(cash - shopBought, boyReward) << "at " << t << " s: his reward, once";
    } else if (t > coupleGet + 1) {
      EXPECT_EQ(cash, StoredInt(store, "Cash")) << "at " << t << " s: the couple's reward, once";
    }
  }
  const int coupleReward = StoredInt(store, "Cash") - shopBought - boyReward;
  for (const int reward : {boyReward, coupleReward}) {
    EXPECT_GE(reward, kMinReward);
    EXPECT_LE(reward, kMaxReward);
  }

  // A restart keeps the wallet, the last step and the special table.
  const json again = Run(2, "");
  EXPECT_EQ(StoredInt(again["store"], "Cash"), StoredInt(store, "Cash"));
  EXPECT_EQ(StoredInt(again["store"], OnMap("currentStepNumber")), kLastStep);
  const json* table = FindEntity(again["world"]["roots"], "Dining/SpecialTable");
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(testing::Active(*table));
}

}  // namespace
}  // namespace freshstand
