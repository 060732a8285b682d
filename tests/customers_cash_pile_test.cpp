// Cash piles: notes laid out per sale, their value on a full pile, collection
// in half a second, leaving and coming back, the stored pile, the starting
// cash at the door with its tutorial step, and the HUD coin flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cash_rig.hpp"
#include "core/global_data.hpp"
#include "customers/cash_pile.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/visual/model.hpp"
#include "ui/guidance/game_flow_manager.hpp"

namespace freshstand {
namespace {

using testing::CashRig;
using testing::kCashMap;

constexpr double kFrame = 1.0 / 60.0;
constexpr glm::vec3 kPileAt{5.f, 0.f, 0.f};

// One world with one pile of capacity `capacity` beside the till, in rows of
// `columns` notes, `rows` rows to a layer.
struct PileRun {
  // The pile entity is still inactive here, so all settings are in place before it wakes. A
  // negative startingCash leaves out the GiveDeaultCoins component altogether, while 0 would add
  // it with an amount of zero.
  explicit PileRun(int capacity = 40, int rows = 4, int columns = 5, int startingCash = -1) {
    generator.cashParent = &anchor;
    generator.objectToPool = {"Note", [](World& w, Entity* parent) -> Entity& {
                                Entity& note = w.CreateEntity("Note", parent);
                                note.AddComponent<Cash3d>().price = 1;
                                return note;
                              }};
    // Pool size and stacking limit are the same number, so a full pile uses every note in the pool
    // and there are none to spare.
    generator.amountToPool = capacity;
    generator.maxStackNum = capacity;
    generator.TotalperformaceCashNumber = capacity;
    generator.numRows = rows;
    generator.numColumns = columns;
    collector.cashGenerator = &generator;
    CashRig::MakeVolume(pile, 1.f);
    if (startingCash >= 0) pile.AddComponent<GiveDeaultCoins>().Amount = startingCash;
    pile.SetActive(true);
    // The first frame lets the pile start and lay out its stored notes or starting cash, so a test
    // can read NotesOnPile as soon as the run is built.
    world.Frame(kFrame);
  }

  void Run(double seconds) {
    // The condition is never true, so this steps whole frames until the time is up.
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  // The extra frame lets the world notice that the character has entered the pile, so collection
  // has begun when this returns.
  void StandOn() {
    rig.StandAt(kPileAt);
    world.Frame(kFrame);
  }
  // Counts visible notes in the pool rather than in the pile's own list, so notes that have left
  // the pile but not yet vanished are included.
  int ActiveNotes() const {
    return static_cast<int>(std::count_if(generator.pooledObjects.begin(), generator.pooledObjects.end(),
                                          [](const Handle<Entity>& n) { return n && n->activeSelf(); }));
  }

  // Members are built in this order and depend on it: the world first, then the rig and the
  // entities in it, then the components on the pile.
  World world{7};
  CashRig rig{world};
  Entity& pile = [](World& w) -> Entity& {
    // The entity's name is also the key its notes are stored under; tests read it back with
    // GetMoneyData("TillCash").
    Entity& e = w.CreateEntity("TillCash");
    e.transform().SetPosition(kPileAt);
    // Inactive before the components are added, so none of them wakes with default settings.
    e.SetActive(false);
    return e;
  }(world);
  Entity& anchor = world.CreateEntity("Anchor", &pile);
  CashGenerator& generator = pile.AddComponent<CashGenerator>();
  CashParent& collector = pile.AddComponent<CashParent>();
};

class CashPileTest : public ::testing::Test {
 protected:
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kCashMap); }};
};

TEST_F(CashPileTest, SalesLayNotesAndCollectingPaysTheWholePartOfEach) {
  struct Case {
    const char* what;
    std::vector<int> additions;
    int notes;
    float perNote;
    int collected;
  };
  // A pile that is full gains value instead of notes: 40 + 10 = 50 units on 40 notes is 1.25 each.
  // Collecting pays only the whole part, 1 per note, so 40 reaches the balance. Adding 0 to an
  // empty pile leaves the value per note at 0, with no division by zero notes.
  const Case cases[] = {
      {"one counter sale: 5 x 1", {1, 1, 1, 1, 1}, 5, 1.f, 5},
      {"one drive-thru sale: 20 at once", {20}, 20, 1.f, 20},
      {"a full pile of 40 receiving 10 more", {40, 10}, 40, 1.25f, 40},
      {"adding nothing", {0}, 0, 0.f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    // Set after the wipe, which would erase it; the haptic count below expects one Selection pulse
    // for each note.
    GlobalData::SetVibration(1);
    PileRun run;
    for (int units : c.additions) run.generator.AddCash(units);
    // Checked before any frame runs: AddCash puts the notes on the pile at once, and only their
    // movement takes time.
    EXPECT_EQ(run.generator.NotesOnPile(), c.notes);
    EXPECT_EQ(run.ActiveNotes(), c.notes);
    EXPECT_FLOAT_EQ(run.generator.collectionAmountPerNote, c.perNote);

    run.StandOn();
    // Half a second empties the pile; the rest lets the last notes reach the character and
    // disappear.
    run.Run(1.0);
    EXPECT_EQ(GlobalData::Cash(), c.collected);
    EXPECT_EQ(run.generator.NotesOnPile(), 0);
    EXPECT_EQ(run.ActiveNotes(), 0) << "every note landed on the character and went";
    EXPECT_FLOAT_EQ(run.generator.totalCash, 0.f);
    EXPECT_EQ(run.rig.haptics().count(HapticKind::Selection), c.notes);
    EXPECT_EQ(run.rig.cashText.text, "$" + std::to_string(c.collected));
  }
}

TEST_F(CashPileTest, AWholePileGoesInHalfASecondWhateverItsSize) {
  for (int notes : {3, 30, 40}) {
    SCOPED_TRACE(std::to_string(notes) + " notes");
    store.DeleteAll();
    PileRun run;
    run.generator.AddCash(notes);
    run.StandOn();
    const double entered = run.world.time().time;
    // The interval is fixed on entering, from the number of notes: 0.5 / 3 is about 0.167 s, but
    // 0.5 / 40 is 0.0125 s, shorter than a frame of 1/60 s. Large piles must therefore give up
    // more than one note in some frames to finish on time.
    EXPECT_FLOAT_EQ(run.collector.collectionTime, 0.5f / static_cast<float>(notes));
    run.Run(0.25);
    // The tolerance grows with the pile: 20 plus or minus 5 for 40 notes, 1.5 plus or minus 1.3
    // for 3.
    EXPECT_NEAR(run.generator.NotesOnPile(), notes / 2.0, notes / 10.0 + 1) << "half way, half the pile";
    ASSERT_TRUE(run.world.RunUntil([&] { return run.generator.NotesOnPile() == 0; }, 2.0, kFrame));
    EXPECT_NEAR(run.world.time().time - entered, 0.5, 2 * kFrame);
  }
}

TEST_F(CashPileTest, LeavingKeepsTheRestWithItsValueAndComingBackResumes) {
  PileRun run;
  run.generator.AddCash(40);
  run.generator.AddCash(10);
  run.StandOn();
  run.Run(0.25);
  run.rig.StepOff();
  run.Run(0.1);
  const int left = run.generator.NotesOnPile();
  ASSERT_GT(left, 0);
  ASSERT_LT(left, 40);
  // Each note is worth 1.25 but pays 1, so the cash equals the number of notes gone.
  EXPECT_EQ(GlobalData::Cash(), 40 - left);
  run.Run(1.0);
  EXPECT_EQ(run.generator.NotesOnPile(), left) << "nothing more goes while nobody stands on it";
  // The value per note is not worked out again as the pile shrinks, so the remaining notes also
  // pay 1 each and the total ends at 40.
  EXPECT_FLOAT_EQ(run.generator.collectionAmountPerNote, 1.25f);

  run.StandOn();
  run.Run(1.0);
  EXPECT_EQ(run.generator.NotesOnPile(), 0);
  EXPECT_EQ(GlobalData::Cash(), 40);
}

TEST_F(CashPileTest, NotesRefillTheFreeSlotsAfterAnInterruptedCollection) {
  // Two rows of three make six notes to a layer, so a capacity of 12 is exactly two layers.
  PileRun run(12, 2, 3);
  run.generator.AddCash(6);
  run.StandOn();
  run.Run(0.25);  // about half goes
  run.rig.StepOff();
  // Gives the taken notes time to land and return to the pool. Refilling to 12 needs all 12 pooled
  // notes, so one still on its way would be missing or used twice.
  run.Run(0.5);
  const int left = run.generator.NotesOnPile();
  ASSERT_GT(left, 0);
  run.generator.AddCash(12 - left);
  EXPECT_EQ(run.generator.NotesOnPile(), 12);
  EXPECT_EQ(run.ActiveNotes(), 12) << "no note is taken twice from the pool";
  run.Run(1.5);
  std::vector<glm::vec3> spots;
  for (const Handle<Entity>& note : run.generator.cashGenerated)
    spots.push_back(note->transform().position());
  // Compares each pair once. The limit of 0.1 lies below the closest spacing of two slots, the
  // 0.15 between layers, so only notes sharing a slot fail.
  for (std::size_t i = 0; i < spots.size(); ++i) {
    for (std::size_t j = i + 1; j < spots.size(); ++j) {
      EXPECT_GT(glm::length(spots[i] - spots[j]), 0.1f) << "notes " << i << " and " << j << " share a slot";
    }
  }
}

TEST_F(CashPileTest, NotesLieInRowsAndLayers) {
  PileRun run(12, 2, 3);
  run.generator.AddCash(7);
  run.Run(1.5);  // every note has landed
  struct Case {
    int note;
    glm::vec3 offset;  // from the pile anchor
  };
  // Notes run along z first, 1.1 apart, then by rows along -x, 0.25 apart, then up by layers of
  // 0.15. With three columns, note 5 is row 1, column 2: x = -0.25, z = 2 x 1.1 = 2.2. Note 6
  // opens the second layer above note 0. PileRun sets no spacing, so these are the generator's
  // defaults.
  const Case cases[] = {
      {0, {0.f, 0.f, 0.f}},     {2, {0.f, 0.f, 2.2f}},  {3, {-0.25f, 0.f, 0.f}},
      {5, {-0.25f, 0.f, 2.2f}}, {6, {0.f, 0.15f, 0.f}},
  };
  for (const Case& c : cases) {
    const glm::vec3 at = run.generator.cashGenerated[c.note]->transform().position();
    EXPECT_NEAR(glm::length(at - (kPileAt + c.offset)), 0.f, 1e-3f) << "note " << c.note;
  }
}

TEST_F(CashPileTest, TheStoredPileComesBackAsNotesWorthOne) {
  struct Case {
    const char* what;
    std::vector<int> additions;
    double collectSeconds;  // 0: not collected
    int stored;             // -1: what was left
  };
  // The number of notes is stored, not their value: the pile of 40 holding 50 units comes back as
  // 40 notes worth 1 each. For the interrupted case the count depends on timing, so -1 means
  // compare with what was left.
  const Case cases[] = {
      {"a pile of 12", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 12},
      {"a full pile worth more", {40, 10}, 0, 40},
      {"what an interrupted collection left", {20}, 0.25, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    int left = 0;
    {
      // The first run lives in its own block so that its world has quit and been destroyed before
      // the second reads the same store.
      PileRun run;
      for (int units : c.additions) run.generator.AddCash(units);
      if (c.collectSeconds > 0) {
        run.StandOn();
        run.Run(c.collectSeconds);
        run.rig.StepOff();
        run.Run(0.1);
      }
      left = run.generator.NotesOnPile();
      run.world.Quit();
    }
    const int expected = c.stored < 0 ? left : c.stored;
    EXPECT_EQ(GlobalData::GetMoneyData("TillCash"), expected);
    PileRun again;
    EXPECT_EQ(again.generator.NotesOnPile(), expected);
    EXPECT_FLOAT_EQ(again.generator.collectionAmountPerNote, 1.f);
    // The interrupted case has already paid some cash in the first run, so only the increase is
    // compared.
    const int before = GlobalData::Cash();
    again.StandOn();
    again.Run(1.0);
    EXPECT_EQ(GlobalData::Cash() - before, expected);
  }
}

TEST_F(CashPileTest, EmptyingAPileAtTheFirstTutorialStepAdvancesItAndMarksTheStartingCashTaken) {
  struct Case {
    const char* what;
    int storedStep;
    int stepAfter;
    int doorCoins;
  };
  // Both cases pay out the cash, but only emptying the pile at step 0 moves the tutorial on, to
  // step 1, and marks the map's door coins as taken. From step 2 both values stay as they were.
  const Case cases[] = {
      {"at step 0", 0, 1, 1},
      {"later in the tutorial", 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    // Stored before the flow is created, so the flow picks it up when it starts.
    GlobalData::SetCurrentStepNumber(kCashMap, c.storedStep);
    PileRun run(40, 4, 5, 10);
    Entity& arrow = run.world.CreateEntity("Arrow");
    GameFlowManager& flow = run.world.CreateEntity("Tutorial").AddComponent<GameFlowManager>();
    // Three steps, so that the stored step 2 and the step reached from 0 both have an object.
    for (int i = 0; i < 3; ++i) {
      Helper::GameFlow step;
      step.Object = &run.world.CreateEntity("StepObject" + std::to_string(i));
      flow.Steps.push_back(step);
    }
    flow.Arrow = &arrow;
    run.world.Frame(kFrame);
    // Shown again after the flow's first frame, so that finding it hidden later can only come from
    // the visit to the pile.
    arrow.SetActive(true);
    EXPECT_EQ(run.generator.NotesOnPile(), 10) << "the starting cash lies at the door";

    run.StandOn();
    // This flag is set as soon as the character steps on the pile, in both cases, unlike the
    // per-map door coins checked at the end, which depend on the tutorial step.
    EXPECT_EQ(GlobalData::DoorCoinsCollect(), 1);
    EXPECT_FALSE(arrow.activeSelf()) << "the first visit of a pile hides the guidance arrow";
    run.Run(1.0);
    EXPECT_EQ(GlobalData::Cash(), 10);
    EXPECT_EQ(flow.CurrentFlowStep, c.stepAfter);
    EXPECT_EQ(GlobalData::GetCurrentStepNumber(kCashMap), c.stepAfter);
    EXPECT_EQ(GlobalData::GetDoorCoins(kCashMap), c.doorCoins);
  }
}

TEST_F(CashPileTest, TheStartingCashIsLaidOutUntilTakenAndNeverTwice) {
  struct Case {
    const char* what;
    int doorCoins;
    int storedNotes;
    int notes;
  };
  // Stored notes replace the starting cash instead of adding to it: 4 left over gives 4, not 14.
  // With door coins at 1 nothing is laid out.
  const Case cases[] = {
      {"a first start", 0, 0, 10},
      {"taken before", 1, 0, 0},
      {"partly collected before a restart", 0, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.DeleteAll();
    GlobalData::SetDoorCoins(kCashMap, c.doorCoins);
    GlobalData::SetMoneyData("TillCash", c.storedNotes);
    PileRun run(40, 4, 5, 10);
    EXPECT_EQ(run.generator.NotesOnPile(), c.notes);
  }
}

TEST_F(CashPileTest, CoinsFlyFromTheirPoolAndComeBackToIt) {
  PileRun run;
  CoinsManager& coins = run.rig.coins;
  ASSERT_EQ(CoinsManager::Instance.get(), &coins);
  // Asks for 12 with ten idle coins: all ten leave the queue at once and no more are made to cover
  // the other two.
  coins.AddCoinsTo({0.f, 0.f, 0.f}, 12);
  EXPECT_EQ(coins.coinsQueueTo.size(), 0u) << "only the ten idle coins fly";
  EXPECT_EQ(coins.coinsQueue.size(), 10u) << "the earning pool is untouched";
  // The two directions have separate pools, so three coins can still leave this one while the
  // other is empty.
  coins.AddCoins({0.f, 0.f, 0.f}, 3);
  EXPECT_EQ(coins.coinsQueue.size(), 7u);
  run.Run(1.5);
  ASSERT_EQ(coins.coinsQueueTo.size(), 10u);
  EXPECT_EQ(coins.coinsQueue.size(), 10u);
  for (const Handle<Entity>& coin : coins.coinsQueueTo) {
    EXPECT_FALSE(coin->activeSelf());
    // Coins change size in flight, so the scale is checked once they are back in the queue.
    EXPECT_FLOAT_EQ(coin->transform().localScale().x, CoinsManager::kLandedScale);
  }
}

TEST_F(CashPileTest, TheSharedPileTemplateConfiguresThePileItsStartingCashAndTheCoinFlight) {
  // The map overrides just the starting amount of the pile; its layout and capacity, such as the
  // 32 checked below, come from the shared template. The two coin pools get different sizes, 2 and
  // 3, so that swapping them would be noticed.
  constexpr const char* kMap = R"({
    "format": "freshstand-map", "version": 1, "name": "CashMap", "uses": ["templates/cash.json"],
    "entities": [
      { "name": "DoorCash", "template": "CashPile", "position": [3, 0, 0],
        "components": { "GiveDeaultCoins": { "Amount": 8 } } },
      { "name": "Coins",
        "components": { "CoinsManager": { "animatedCoinTemplate": "HudCoin", "canvasRect": ".", "target": ".",
                                          "targetTo": ".", "maxCoins": 2, "maxCoinsTo": 3,
                                          "minAnimDuration": 0.2, "maxAnimDuration": 0.4, "spread": 5 } } }
    ] })";
  World world{1};
  const LoadResult loaded =
      LoadMapFromString(kMap, "cash.json", world, testing::GameTypes(), FRESHSTAND_MAPS_DIR);
  ASSERT_TRUE(loaded) << loaded.error;
  world.Frame(kFrame);
  world.RunUntil([] { return false; }, 1.5, kFrame);  // the notes land
  const auto* pile = world.FindComponent<CashGenerator>();
  ASSERT_NE(pile, nullptr);
  EXPECT_EQ(pile->NotesOnPile(), 8);
  EXPECT_EQ(pile->maxStackNum, 32);
  ASSERT_NE(world.FindComponent<CashParent>(), nullptr);
  EXPECT_EQ(world.FindComponent<CashParent>()->cashGenerator.get(), pile);
  // Rows of five bundles 0.35 apart, the second row 0.65 further along -x, each lying flat.
  const Entity& first = *pile->cashGenerated[0];
  // With five notes to a row, index 5 is the first note of the second row, directly beside note 0.
  const Entity& sixth = *pile->cashGenerated[5];
  EXPECT_NEAR(glm::length(pile->cashGenerated[1]->transform().position() - first.transform().position()),
              0.35f, 1e-4f);
  EXPECT_NEAR(
      glm::length(sixth.transform().position() - first.transform().position() - glm::vec3(-0.65f, 0, 0)), 0.f,
      1e-4f);
  const Model* look = first.GetComponentInChildren<Model>();
  ASSERT_NE(look, nullptr);
  const glm::quat flat = look->entity().transform().rotation();
  // A quaternion and its negative are the same rotation, so the absolute dot product with the
  // identity is 1 exactly when the model is not turned.
  EXPECT_NEAR(std::abs(glm::dot(flat, glm::quat(1.f, 0.f, 0.f, 0.f))), 1.f, 1e-4f);

  const auto* coins = world.FindComponent<CoinsManager>();
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->coinsQueue.size(), 2u);
  EXPECT_EQ(coins->coinsQueueTo.size(), 3u);
}

// Every table built from the shared table template has a pile named "Tips";
// each keeps its notes under its table's name, so two tables never share them.
TEST_F(CashPileTest, TablesFromTheSharedTemplateKeepTheirOwnTips) {
  constexpr const char* kMap = R"({
    "format": "freshstand-map", "version": 1, "name": "CashMap", "uses": ["templates/customers.json"],
    "entities": [
      { "name": "TableA", "template": "DiningTable", "position": [-4, 0, 0] },
      { "name": "TableB", "template": "DiningTable", "position": [4, 0, 0] }
    ] })";
  // Stored before the map loads, because a pile reads its notes when it starts. The key is the
  // table's name followed by the pile's: "TableA" + "Tips".
  GlobalData::SetMoneyData("TableATips", 3);
  World world{1};
  const LoadResult loaded =
      LoadMapFromString(kMap, "tables.json", world, testing::GameTypes(), FRESHSTAND_MAPS_DIR);
  ASSERT_TRUE(loaded) << loaded.error;
  world.Frame(kFrame);
  world.RunUntil([] { return false; }, 1.5, kFrame);
  auto* a = world.FindPath("TableA/Tips")->GetComponent<CashGenerator>();
  auto* b = world.FindPath("TableB/Tips")->GetComponent<CashGenerator>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->NotesOnPile(), 3);
  EXPECT_EQ(b->NotesOnPile(), 0) << "the other table's notes";
  b->AddCash(2);
  // Pausing must write the piles to the store too, without waiting for the game to quit.
  world.Pause(true);
  EXPECT_EQ(GlobalData::GetMoneyData("TableATips"), 3);
  EXPECT_EQ(GlobalData::GetMoneyData("TableBTips"), 2);
  EXPECT_EQ(GlobalData::GetMoneyData("Tips"), 0) << "no key shared by every table";
}

}  // namespace
}  // namespace freshstand
