// The workforce: hires (free, paid, rewarded, all taken), the stored speed and
// capacity levels applied to hired workers, the price labels and button
// states of the staff panel, the hired count restored at load, and the HR
// room answering the panel's events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cash_rig.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/visual/world_label.hpp"
#include "recording_ads.hpp"
#include "staff/hr.hpp"
#include "staff/worker.hpp"
#include "staff/worker_manager.hpp"
#include "staff_rig.hpp"

namespace freshstand {
namespace {

using testing::CashRig;
using testing::kCashMap;

// Thirty frames a second: a Run of 0.1 s is about three frames, and a Run of 0.3 s stays well
// short of the half second before hired workers appear.
constexpr double kFrame = 1.0 / 30.0;
// Also the number of tabs on each track, and the price lists given to HiringRig hold one entry per
// worker, so these change together.
constexpr int kWorkers = 5;
// Away from the places where the workers are created (x from -5 to -1, z -5), so a worker found
// here after a hire must have been moved.
constexpr glm::vec3 kHireSpot{3.f, 0.f, 4.f};

// A staff panel track: price text, both buttons, the particle and four tabs.
struct TrackRig {
  // The parts are child entities of one root, each name prefixed with the track's, so the three
  // tracks of a rig can share a world. Tabs start switched off, so an active tab in a test was lit
  // by the manager.
  TrackRig(World& world, const std::string& name) {
    Entity& root = world.CreateEntity(name);
    track.PriceText = &world.CreateEntity(name + "Price", &root).AddComponent<HudText>();
    track.Button = &world.CreateEntity(name + "Button", &root).AddComponent<HudButton>();
    track.ButtonRewarded = &world.CreateEntity(name + "Rewarded", &root).AddComponent<HudButton>();
    track.ButtonParticle = &world.CreateEntity(name + "Particle", &root).AddComponent<HudSparkles>();
    for (int i = 0; i < kWorkers; ++i) {
      Entity& tab = world.CreateEntity(name + "Tab" + std::to_string(i), &root);
      tab.SetActive(false);
      track.ColorCurrentTab.emplace_back(&tab);
    }
  }
  // The readers look at the same entities that the manager's copy of the track refers to, so they
  // show what it last wrote there.
  std::string label() const { return track.PriceText->text; }
  bool paid() const { return track.Button->interactable; }
  bool rewarded() const { return track.ButtonRewarded->interactable; }
  bool tab(int i) const { return track.ColorCurrentTab[static_cast<std::size_t>(i)]->activeSelf(); }
  StaffPanelTrack track;
};

// Each entry is a price and the value that level gives; entry 0 is the starting level. The top
// level is the last index, so three entries give 2. It is taken before the move, which would leave
// the vector with no reliable size.
Helper::UpgradeInfo Levels(std::vector<Helper::Upgrade> levels) {
  Helper::UpgradeInfo info;
  info.MaxLevelUpgrade = static_cast<int>(levels.size()) - 1;
  info.UpgradeElement = std::move(levels);
  return info;
}

// The workforce of one map: five hireable workers (hidden until hired), the
// staff panel, the HR room with its volume, and the money rig.
struct HiringRig {
  // The price at index n is that of the next hire when n workers are already hired: with one
  // hired, the default list asks 100. The staff entity goes off first and is switched on by Start,
  // so the manager and the room wake with every field below filled in.
  explicit HiringRig(World& w, std::vector<int> prices = {0, 100, 200, 300, 400}) : world(w) {
    staff.SetActive(false);
    for (int i = 0; i < kWorkers; ++i) {
      Entity& e = world.CreateEntity("Worker" + std::to_string(i));
      e.SetActive(false);
      e.transform().SetPosition({-5.f + static_cast<float>(i), 0.f, -5.f});
      e.AddComponent<NavAgent>();
      // IDs follow the order of AllWorkers, so index i in a test, in worker(i) and in the hire
      // order all mean the same worker.
      e.AddComponent<Worker>().WorkerID = i;
      manager.AllWorkers.emplace_back(&e);
    }
    manager.WorkerPrice = std::move(prices);
    manager.WorkersUpgradeData.WorkerMoveSpeed = Levels({{0, 3.f}, {50, 4.f}, {120, 5.f}});
    // Level 1 costs nothing, which gives the tests a free upgrade, and its value 3.7 is fractional
    // so that rounding and truncation give different stack sizes, 4 and 3.
    manager.WorkersUpgradeData.WorkerCapacity = Levels({{0, 2.f}, {0, 3.7f}, {80, 5.f}});
    manager.HRRoom = &hrRoom;
    manager.HRPanel = &panel;
    manager.HRPanelCloseButton = &closeButton;
    manager.HireEmployeePanel = &hirePanel;
    manager.WorkerHireMeFreePanel = &freePanel;
    manager.HireMeCharacter = &hireCharacter;
    // The tracks are copied after their constructors have filled them. A part added to a TrackRig
    // later would not reach the manager.
    manager.SpeedTrack = speed.track;
    manager.CapacityTrack = capacity.track;
    manager.HireTrack = hire.track;
    panel.SetActive(false);
    freePanel.SetActive(false);
    hireCharacter.transform().SetPosition(kHireSpot);
    CashRig::MakeVolume(hrRoom, 1.5f);
    hrRoom.transform().SetPosition({10.f, 0.f, 10.f});
  }
  // Wakes the manager and the room and lets the start-up switch the hired workers on.
  void Start() {
    staff.SetActive(true);
    // 5.7 s in all: the half second before anyone comes on, a second for each of the five workers,
    // and a small margin. Stored counts and levels must be set before this call to count as loaded
    // progress.
    Run(0.5 + kWorkers * 1.0 + 0.2);
  }
  void Run(double seconds) {
    // The condition is never true, so the world runs for the full time.
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  void SetCash(int cash) { GlobalData::SetCash(cash); }
  Entity& worker(int i) { return *manager.AllWorkers[static_cast<std::size_t>(i)].get(); }
  Worker& workerOf(int i) { return *worker(i).GetComponent<Worker>(); }
  // Counts the workers' own active flags, which is how a hire shows here, independently of the
  // stored count in GlobalData.
  int active() {
    int n = 0;
    for (int i = 0; i < kWorkers; ++i) n += worker(i).activeSelf() ? 1 : 0;
    return n;
  }

  // Members are built in this order and it matters: the world reference comes before everything
  // created in it, staff before the room that is its child, the panel before its close button, and
  // the tracks before the constructor body copies them.
  World& world;
  CashRig cash{world};
  Entity& staff = world.CreateEntity("Staff");
  Entity& hrRoom = world.CreateEntity("HRRoom", &staff);
  Entity& panel = world.CreateEntity("HRPanel");
  Entity& closeButton = world.CreateEntity("HRPanelCloseButton", &panel);
  Entity& hirePanel = world.CreateEntity("HireEmployeePanel");
  Entity& freePanel = world.CreateEntity("WorkerHireMeFreePanel");
  Entity& hireCharacter = world.CreateEntity("HireMeCharacter");
  TrackRig speed{world, "Speed"};
  TrackRig capacity{world, "Capacity"};
  TrackRig hire{world, "Hire"};
  WorkerManager& manager = staff.AddComponent<WorkerManager>();
  HR& room = hrRoom.AddComponent<HR>();
};

// Every test gets a new fixture, but a test that loops over cases shares one store and has to
// clear it itself. The store is declared before the binding that uses it, so it is destroyed after
// it. The binding's function names the map whose progress is read and written.
class HiringTest : public ::testing::Test {
 protected:
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kCashMap); }};
};

TEST_F(HiringTest, AFirstHirePricedZeroIsFreeAndMustBeTaken) {
  World world{1};
  HiringRig rig{world};
  rig.Start();
  EXPECT_EQ(rig.hire.label(), "FREE");
  EXPECT_FALSE(rig.hire.rewarded()) << "a free hire offers no ad";
  EXPECT_FALSE(rig.closeButton.activeSelf()) << "a free hire cannot be skipped";
  EXPECT_TRUE(rig.hire.paid());
  // Both buttons must be off. The ad button matters most here: with no cash, the paid one would be
  // off at a price of 50 anyway.
  EXPECT_FALSE(rig.speed.paid() || rig.speed.rewarded()) << "no worker, nothing to upgrade";

  // Opened by hand so that the check further down can see the hire close it.
  rig.freePanel.SetActive(true);
  // The event reaches the manager through the HR room, which answers it at once, so the results
  // can be checked without running a frame.
  GlobalEvents::InvokeEmployeeHire();
  EXPECT_EQ(GlobalData::Cash(), 0);
  EXPECT_EQ(GlobalData::WorkersUnlocked(), 1);
  ASSERT_TRUE(rig.worker(0).activeSelf());
  EXPECT_EQ(rig.active(), 1);
  const glm::vec3 at = rig.worker(0).transform().position();
  EXPECT_FLOAT_EQ(at.x, kHireSpot.x);
  EXPECT_FLOAT_EQ(at.z, kHireSpot.z);
  EXPECT_FALSE(rig.freePanel.activeSelf());
  EXPECT_TRUE(rig.hire.tab(0));
  EXPECT_EQ(rig.hire.label(), "100") << "the next hire's price";
  EXPECT_TRUE(rig.closeButton.activeSelf());
}

TEST_F(HiringTest, APaidHireTakesItsPriceAndAppliesTheStoredLevels) {
  World world{1};
  HiringRig rig{world};
  // One worker is already hired, so the next price is entry 1 of the list, 100. The levels are
  // stored before Start and must reach both the restored worker and the one hired later.
  GlobalData::SetWorkersUnlocked(1);
  GlobalData::SetWorkerMovementSpeed(1);
  GlobalData::SetWorkerCapacity(1);
  rig.SetCash(99);
  rig.Start();
  ASSERT_EQ(rig.active(), 1);
  EXPECT_FALSE(rig.hire.paid()) << "99 of 100";
  GlobalEvents::InvokeEmployeeHire();
  EXPECT_EQ(rig.active(), 1) << "one short of the price hires nobody";
  EXPECT_EQ(GlobalData::Cash(), 99);

  // No frame runs between this and the hire, so the hire has to compare the price with the cash of
  // that moment, not with the button state shown at 99. 150 less 100 leaves 50.
  rig.SetCash(150);
  GlobalEvents::InvokeEmployeeHire();
  EXPECT_EQ(GlobalData::Cash(), 50);
  EXPECT_EQ(GlobalData::WorkersUnlocked(), 2);
  ASSERT_TRUE(rig.worker(1).activeSelf());
  EXPECT_FLOAT_EQ(rig.workerOf(1).agent->speed, 4.f);
  EXPECT_EQ(rig.workerOf(1).MaxStack, 3) << "3.7 truncated";
  EXPECT_FALSE(rig.worker(2).activeSelf());
  EXPECT_EQ(rig.hire.label(), "200");
}

TEST_F(HiringTest, AfterFourHiresTheHireCharacterGoesAndAfterTheLastTheButtonsShowMax) {
  World world{1};
  // With every price zero, the five hires need no cash and only the count decides what happens.
  HiringRig rig{world, {0, 0, 0, 0, 0}};
  rig.Start();
  for (int hires = 1; hires <= kWorkers; ++hires) {
    GlobalEvents::InvokeEmployeeHire();
    SCOPED_TRACE(hires);
    EXPECT_EQ(rig.active(), hires);
    // The character is still there after the third hire and gone after the fourth, although one
    // worker can still be hired then.
    EXPECT_EQ(rig.hireCharacter.activeSelf(), hires < 4);
  }
  EXPECT_EQ(rig.hire.label(), "MAX");
  EXPECT_FALSE(rig.hire.paid());
  EXPECT_FALSE(rig.hire.rewarded());
  GlobalEvents::InvokeEmployeeHire();
  // Called on the manager itself, because the rewarded event does nothing without an ad manager
  // and would prove nothing about the limit.
  rig.manager.HireWorkerRewarded();
  EXPECT_EQ(GlobalData::WorkersUnlocked(), kWorkers) << "nobody is left to hire";
}

TEST_F(HiringTest, TheStoredHireCountComesBackAtLoad) {
  struct Case {
    const char* what;
    int stored;
    int working;
  };
  const Case cases[] = {
      {"none hired", 0, 0},
      {"two hired", 2, 2},
      {"a damaged count past the workers", 9, kWorkers},
      {"a negative count", -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty store and a new world; otherwise the previous case's count
    // and levels would carry over.
    store.DeleteAll();
    GlobalData::SetWorkersUnlocked(c.stored);
    GlobalData::SetWorkerMovementSpeed(2);
    GlobalData::SetWorkerCapacity(2);
    World world{1};
    HiringRig rig{world};
    rig.staff.SetActive(true);
    rig.Run(0.3);
    EXPECT_EQ(rig.active(), 0) << "workers come on after half a second";
    // The staff entity is already on, so this only lets more time pass until all the stored hires
    // have come on.
    rig.Start();
    EXPECT_EQ(rig.active(), c.working);
    for (int i = 0; i < c.working; ++i) {
      EXPECT_FLOAT_EQ(rig.workerOf(i).agent->speed, 5.f);
      EXPECT_EQ(rig.workerOf(i).MaxStack, 5);
      EXPECT_TRUE(rig.hire.tab(i));
    }
    // The count is limited only in use: a stored 9 brings on five workers and stays 9, and -3
    // brings on none and stays -3.
    EXPECT_EQ(GlobalData::WorkersUnlocked(), c.stored) << "a load changes no stored count";
    // Level 2 lights the first two tabs, one for each level bought; level 0 has no tab.
    EXPECT_TRUE(rig.speed.tab(0) && rig.speed.tab(1));
    EXPECT_FALSE(rig.speed.tab(2));
  }
}

// Speed prices 50, 120 (levels 1, 2); capacity prices 0, 80.
TEST_F(HiringTest, PriceLabelsAndButtonsFollowTheLevelAndTheCash) {
  struct Case {
    const char* what;
    bool speed;  // else capacity
    int level;
    int cash;
    const char* label;
    bool paid;
    bool rewarded;
  };
  // A label shows the price of the entry after the current level: speed level 0 shows entry 1, 50,
  // and level 1 shows entry 2, 120. The ad button stays on when the cash is short, and also for a
  // free level, unlike for a free hire.
  const Case cases[] = {
      {"speed, one short of the next price", true, 0, 49, "50", false, true},
      {"speed, the next price in hand", true, 0, 50, "50", true, true},
      {"speed, the last level still to buy, short", true, 1, 119, "120", false, true},
      {"speed, the last level still to buy", true, 1, 120, "120", true, true},
      {"speed at the last level", true, 2, 1000, "MAX", false, false},
      {"capacity, a free level", false, 0, 0, "FREE", true, true},
      {"capacity at the last level", false, 2, 1000, "MAX", false, false},
      {"capacity, a damaged level past the table", false, 7, 1000, "MAX", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    // Without a hired worker both upgrade buttons stay off whatever the cash, and the cases would
    // not test the price.
    GlobalData::SetWorkersUnlocked(1);
    GlobalData::SetWorkerMovementSpeed(c.speed ? c.level : 0);
    GlobalData::SetWorkerCapacity(c.speed ? 0 : c.level);
    World world{1};
    HiringRig rig{world};
    // Set before Start, so the buttons are first worked out with this cash.
    rig.SetCash(c.cash);
    rig.Start();
    const TrackRig& track = c.speed ? rig.speed : rig.capacity;
    EXPECT_EQ(track.label(), c.label);
    EXPECT_EQ(track.paid(), c.paid);
    EXPECT_EQ(track.rewarded(), c.rewarded);
  }
}

TEST_F(HiringTest, UpgradesStoreTheLevelAndApplyItToEveryHiredWorker) {
  World world{1};
  HiringRig rig{world};
  GlobalData::SetWorkersUnlocked(2);
  rig.SetCash(200);
  rig.Start();

  // 200 less 50 leaves 150, which still covers the last level at 120, so the button stays on; the
  // second upgrade then leaves 30.
  GlobalEvents::InvokeUpdateEmployeeSpeed();
  EXPECT_EQ(GlobalData::WorkerMovementSpeed(), 1);
  EXPECT_EQ(GlobalData::Cash(), 150);
  EXPECT_FLOAT_EQ(rig.workerOf(0).agent->speed, 4.f);
  EXPECT_FLOAT_EQ(rig.workerOf(1).agent->speed, 4.f);
  EXPECT_TRUE(rig.speed.tab(0));
  EXPECT_EQ(rig.speed.label(), "120");
  EXPECT_TRUE(rig.speed.paid());

  GlobalEvents::InvokeUpdateEmployeeSpeed();
  EXPECT_EQ(GlobalData::WorkerMovementSpeed(), 2);
  EXPECT_EQ(GlobalData::Cash(), 30);
  EXPECT_EQ(rig.speed.label(), "MAX");
  GlobalEvents::InvokeUpdateEmployeeSpeed();
  rig.manager.UpdateWorkerMovementSpeedRewarded();
  EXPECT_EQ(GlobalData::WorkerMovementSpeed(), 2) << "nothing past the last level, paid or rewarded";
  EXPECT_EQ(GlobalData::Cash(), 30);

  GlobalEvents::InvokeUpdateEmployeeCapacity();  // level 1 is free
  EXPECT_EQ(GlobalData::WorkerCapacity(), 1);
  GlobalEvents::InvokeUpdateEmployeeCapacity();  // 80 with 30 in hand
  EXPECT_EQ(GlobalData::WorkerCapacity(), 1);
  // The level that 30 could not buy at 80 is granted as a reward. Its value 5 must reach both
  // workers, hence the two stack checks.
  rig.manager.UpdateWorkerCapacityRewarded();
  EXPECT_EQ(GlobalData::WorkerCapacity(), 2);
  EXPECT_EQ(GlobalData::Cash(), 30) << "a rewarded level costs nothing";
  EXPECT_EQ(rig.workerOf(0).MaxStack, 5);
  EXPECT_EQ(rig.workerOf(1).MaxStack, 5);
}

TEST_F(HiringTest, RewardedActionsGoThroughTheAdManager) {
  World world{1};
  // With no cash and every price at 100, a hire can only come from a reward.
  HiringRig rig{world, {100, 100, 100, 100, 100}};
  rig.Start();
  GlobalEvents::InvokeEmployeeHireRewarded();
  EXPECT_EQ(rig.active(), 0) << "no ad manager, no ad and no reward";

  // Added after the staff has started, so the ad manager has to be found when the event comes.
  // This one grants its reward within the call, so the hire can be checked straight away.
  auto& ads = world.CreateEntity("Ads").AddComponent<RecordingAdsManager>();
  GlobalEvents::InvokeEmployeeHireRewarded();
  EXPECT_EQ(ads.calls().showRewarded, 1);
  // The type tells which reward the ad was shown for; each of the three events must set its own.
  EXPECT_EQ(ads.Type, Helper::AdsTypes::HireWorker);
  EXPECT_EQ(rig.active(), 1);
  EXPECT_EQ(GlobalData::Cash(), 0);

  GlobalEvents::InvokeUpdateEmployeeSpeedRewarded();
  EXPECT_EQ(ads.Type, Helper::AdsTypes::WorkerMoveSpeed);
  EXPECT_EQ(GlobalData::WorkerMovementSpeed(), 1);
  GlobalEvents::InvokeUpdateEmployeeCapacityRewarded();
  EXPECT_EQ(ads.Type, Helper::AdsTypes::WorkerCapacity);
  EXPECT_EQ(GlobalData::WorkerCapacity(), 1);
}

TEST_F(HiringTest, TheHRRoomOpensThePanelAndListensOnlyWhileEnabled) {
  World world{1};
  HiringRig rig{world};
  rig.Start();
  rig.cash.StandAt(rig.hrRoom.transform().position());
  // A few frames for the room's volume to notice the visitor.
  rig.Run(0.1);
  EXPECT_TRUE(rig.panel.activeSelf());

  // Only the component is disabled, not its entity. The first hire is free, so cash cannot be the
  // reason that nobody comes; enabling the room again must make the same event work.
  rig.room.SetEnabled(false);
  GlobalEvents::InvokeEmployeeHire();
  EXPECT_EQ(rig.active(), 0);
  rig.room.SetEnabled(true);
  GlobalEvents::InvokeEmployeeHire();
  EXPECT_EQ(rig.active(), 1);
}

TEST_F(HiringTest, OnlyOneOfFewWorkersClearsTables) {
  World world{1};
  HiringRig rig{world};
  GlobalData::SetWorkersUnlocked(2);
  rig.Start();
  EXPECT_TRUE(rig.manager.IsAnyWorkerNotAtTables());
  // Set by hand; no frame runs afterwards, so the worker's own decisions cannot change it before
  // the checks.
  rig.workerOf(0).State = Helper::WorkerState::OnTable;
  EXPECT_FALSE(rig.manager.IsAnyWorkerNotAtTables());
  // Only the stored count changes: worker 0 is still at a table and no further worker has come on.
  // The answer therefore depends on the stored count, read at each call.
  GlobalData::SetWorkersUnlocked(4);
  EXPECT_TRUE(rig.manager.IsAnyWorkerNotAtTables()) << "four hired: any number at tables";
}

// The shop as a map file: two hidden workers, the manager with its tables and
// panel, and the HR room; one worker hired before.
TEST(HiringMapTest, AMapPlacesTheWorkforceAndTheHiredWorkerComesOn) {
  // The upgrade tracks, panels and close button are left out and the hire track has only its text,
  // so the manager must load and run without them. The trailing comma lets the worker entities
  // follow.
  const std::string workforce = R"(
    { "name": "Workforce", "components": {
        "WorkerManager": { "AllWorkers": ["Worker0", "Worker1"], "WorkerPrice": [0, 150], "HRRoom": "HR",
          "WorkersUpgradeData": {
            "WorkerMoveSpeed": { "MaxLevelUpgrade": 1, "UpgradeElement": [ { "UpgradePrice": 0, "UpgradeValue": 2.5 },
                                                                            { "UpgradePrice": 40, "UpgradeValue": 4 } ] },
            "WorkerCapacity": { "MaxLevelUpgrade": 1, "UpgradeElement": [ { "UpgradePrice": 0, "UpgradeValue": 3 },
                                                                           { "UpgradePrice": 60, "UpgradeValue": 4 } ] } },
          "HireMeCharacter": "HireMe", "HireTrack": { "PriceText": "HirePrice" } } } },
    { "name": "HireMe", "position": [-9, 0, 5] },
    { "name": "HirePrice", "components": { "HudText": {} } },
    { "name": "HRVolume", "position": [-9, 0, 6], "components": { "Collider": { "isTrigger": true, "radius": 1.0 }, "HR": {} } },
    { "name": "CashierPad", "position": [9, 0, -1], "components": { "Collider": { "isTrigger": true, "radius": 1.0 },
        "SI_HireCashier": { "Type": "DriveThruCounter", "CashierPrice": 300, "AreaObject": "./Visual",
                            "PriceText": "./Visual", "TimeToMakeGameFlow": 4 } },
      "children": [ { "name": "Visual", "components": { "WorldLabel": {} } } ] },
    )";
  std::string workers =
      testing::WorkerEntity("Worker0", 0, -8, 5) + "," + testing::WorkerEntity("Worker1", 1, -7, 5);
  // Hidden until hired.
  for (std::size_t at = workers.find(R"("tag")"); at != std::string::npos;
       at = workers.find(R"("tag")", at + 20)) {
    workers.insert(at, R"("active": false, )");
  }
  testing::StaffShop shop(workforce + workers);
  // Written under the raw keys, which end in the map's name, and before the scene loads, because
  // the count and levels are read at start-up. No capacity level is stored, so capacity stays at
  // level 0.
  shop.store.SetInt("__WorkersUnlockedIceCreamMap", 1);
  shop.store.SetInt("WorkerSpeedIceCreamMap", 1);
  const LoadResult loaded = shop.scenes.LoadScene(2);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(shop.problems.empty()) << shop.problems.front();
  // Long enough for the first worker, who comes on after half a second.
  shop.Run(1.0);
  Entity* first = shop.world.FindPath("Worker0");
  Entity* second = shop.world.FindPath("Worker1");
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf());
  // Speed level 1 gives 4, while capacity level 0 gives 3. With one worker hired, the label below
  // shows the second price, 150.
  EXPECT_FLOAT_EQ(first->GetComponent<Worker>()->agent->speed, 4.f);
  EXPECT_EQ(first->GetComponent<Worker>()->MaxStack, 3);
  EXPECT_EQ(shop.world.FindPath("HirePrice")->GetComponent<HudText>()->text, "150");
  // The pad names one entity both as its area and as its price text, so the price must appear on
  // that entity's WorldLabel, not on a HudText as in the staff panel.
  EXPECT_EQ(shop.world.FindPath("CashierPad/Visual")->GetComponent<WorldLabel>()->text, "300");
}

}  // namespace
}  // namespace freshstand
