// The component kit's purchase layer over its save record: resources and
// their counters, buyable, unlockable and upgradable items, triggers and
// placements, and the two backpacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/startup/save_system.hpp"
#include "platform/log/log.hpp"
#include "platform/visual/model.hpp"
#include "platform/world/world.hpp"
#include "player/kit_settings.hpp"
#include "unlocks/kit/backpacks.hpp"
#include "unlocks/kit/kit_items.hpp"
#include "unlocks/kit/placement.hpp"
#include "unlocks/kit/resources_system.hpp"
#include "unlocks/kit/trigger.hpp"

namespace freshstand {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace Quenholt;
using Resource = ResourcesSystem::ResourceType;
using Increase = UpgradableItem::IncreaseType;

// Every test gets its own store, binding and world, so nothing saved by one test reaches the next.
// Members are built in declared order, store first because data binds to it, and torn down in
// reverse, so the world goes before the store.
class KitPurchaseTest : public ::testing::Test {
 protected:
  KitPurchaseTest() {
    // The sink captures this, so it may stay installed only while the fixture lives; the
    // destructor takes it out again.
    Log::SetSink([this](LogLevel level, std::string_view line) {
      // Only warnings and worse are kept, and each line is copied into a string because a
      // string_view owns no characters.
      if (level >= LogLevel::Warning) problems.emplace_back(line);
    });
  }
  ~KitPurchaseTest() override {
    // This runs before the members are destroyed, so no late log line can reach a dead problems
    // vector. ShowWarnings is static, so it is put back for whichever test runs next.
    Log::SetSink({});
    Settings::ShowWarnings = true;
  }

  // The save system and the resources as the kit's bootstrap sets them up.
  ResourcesSystem& Kit(int banknotes = 0) {
    // The save system comes up before the resources because they keep their counts in its record.
    // Tests that need saved data must therefore write the store before they call Kit().
    Initialized<SaveSystem>(world.CreateEntity("Save"));
    Entity& counterEntity = world.CreateEntity("Counter");
    counter = &counterEntity.AddComponent<HudText>();
    ResourceCounter& c = counterEntity.AddComponent<ResourceCounter>();
    c._text = counter;
    ResourcesSystem& resources = world.CreateEntity("Resources").AddComponent<ResourcesSystem>();
    // Two kinds are listed, so the saved array has two slots, and only Banknotes has a counter to
    // update. The settings must be in place before Initialize, which compares the saved array's
    // length with theirs.
    resources._resources = {{Resource::Banknotes, &c}, {Resource::BanknotesForPreview, {}}};
    resources.Initialize();
    // With the default of zero nothing is added, so a test that seeded the store sees exactly what
    // initialisation made of it.
    if (banknotes) resources.AddResourceCount(Resource::Banknotes, banknotes);
    return resources;
  }
  template <class T>
  T& Initialized(Entity& e) {
    // Initialize runs here, ahead of the first frame and before the caller can set any field. Use
    // this only where the defaults are good enough for Initialize; an item that needs its own id
    // must be set up first and initialised by hand.
    T& t = e.AddComponent<T>();
    t.Initialize();
    return t;
  }
  PlayerData& Record() { return SaveSystem::Instance->Data; }
  // Reading the stored text rather than Record() shows that a change was really saved and not just
  // made in memory.
  std::string Stored() const { return store.GetString("data_key"); }
  // The HudButton is added before the ButtonBuy on the same entity. Tests click through
  // buy.Button, which is not assigned here, so the component has to pick it up itself. Text and
  // icon sit on entities of their own, so the icon can be hidden separately.
  ButtonBuy& BuyButton(const char* name) {
    Entity& e = world.CreateEntity(name);
    e.AddComponent<HudButton>();
    ButtonBuy& buy = e.AddComponent<ButtonBuy>();
    buy._text = &world.CreateEntity(std::string(name) + "Text").AddComponent<HudText>();
    buy._resourceIcon = &world.CreateEntity(std::string(name) + "Icon");
    return buy;
  }
  int Banknotes() const { return ResourcesSystem::Instance->GetResourceCount(Resource::Banknotes); }

  PrefStore store;
  GlobalData::Binding data{store, [] { return std::string("KitMap"); }};
  World world;
  // Null until Kit() has run; it then points at the text of the newest counter, which the world
  // owns.
  HudText* counter = nullptr;
  std::vector<std::string> problems;
};

// ---------------------------------------------------------------- resources

struct BuyCase {
  // Used as the test's name suffix, so it must be unique in the suite and made of letters, digits
  // or underscores.
  const char* name;
  int count;
  int price;
  bool bought;
  int left;
};

class KitTryToBuy : public KitPurchaseTest, public ::testing::WithParamInterface<BuyCase> {};

// With 99 banknotes and a price of 100 the call returns false, the callback does not run, and 99
// stays in the record, on the counter and in the store. With 100 it returns true, runs the
// callback once and leaves 0 in all three.
TEST_P(KitTryToBuy, SpendsOnlyWhatIsThere) {
  const BuyCase& c = GetParam();
  ResourcesSystem& resources = Kit(c.count);
  int completed = 0;
  EXPECT_EQ(resources.TryToBuy(Resource::Banknotes, c.price, [&] { ++completed; }), c.bought);
  EXPECT_EQ(completed, c.bought ? 1 : 0);
  EXPECT_EQ(Banknotes(), c.left);
  EXPECT_EQ(counter->text, std::to_string(c.left));
  // The trailing 0 is the slot of BanknotesForPreview, which a purchase in banknotes must not
  // touch.
  EXPECT_THAT(Stored(), HasSubstr("\"ResourcesCounts\":[" + std::to_string(c.left) + ",0]"));
}

// The rows sit on the edges of the comparison: a count equal to the price is enough, one less is
// not, and a price of 0 still counts as a purchase and runs the callback.
INSTANTIATE_TEST_SUITE_P(Prices, KitTryToBuy,
                         ::testing::Values(BuyCase{"ExactPriceLeavesZero", 100, 100, true, 0},
                                           BuyCase{"OneShortBuysNothing", 99, 100, false, 99},
                                           BuyCase{"FreeItemKeepsTheCount", 5, 0, true, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// One saved count against two listed kinds means the whole array is replaced: the result is 0,0
// and not 7,0, so the 7 is dropped.
TEST_F(KitPurchaseTest, ASavedCountsArrayShorterThanTheSettingsBecomesZeros) {
  store.SetString("data_key", R"({"ResourcesCounts":[7]})");
  Kit();
  EXPECT_THAT(Record().ResourcesCounts, ElementsAre(0, 0));
  // Kit() is called without banknotes, so no later change could have written this; the save comes
  // from initialisation itself.
  EXPECT_THAT(Stored(), HasSubstr("\"ResourcesCounts\":[0,0]")) << "saved at once";

  // One as long as the settings is kept.
  store.SetString("data_key", R"({"ResourcesCounts":[7,3]})");
  // This builds a second save system and a second resources system in the same world. The checks
  // below go through Instance, so they also need the newer pair to have taken over from the first.
  Kit();
  EXPECT_EQ(Banknotes(), 7);
  EXPECT_EQ(ResourcesSystem::Instance->GetResourceCount(Resource::BanknotesForPreview), 3);
}

TEST_F(KitPurchaseTest, CountsNeverGoBelowZeroAndTheCounterShowsEachChange) {
  ResourcesSystem& resources = Kit(20);
  world.Frame(0.01);
  EXPECT_EQ(counter->text, "20");
  // A negative amount is allowed and the result is held at zero: 20 - 50 gives 0, not -30.
  resources.AddResourceCount(Resource::Banknotes, -50);
  EXPECT_EQ(Banknotes(), 0);
  EXPECT_EQ(counter->text, "0");
  // A kind the settings list without a counter still counts.
  resources.AddResourceCount(Resource::BanknotesForPreview, 4);
  EXPECT_EQ(resources.GetResourceCount(Resource::BanknotesForPreview), 4);
}

// Built by hand because Kit() lists both kinds. Here one kind is listed and one count is saved, so
// the lengths agree and the 40 survives loading, while BanknotesForPreview has no slot.
TEST_F(KitPurchaseTest, AKindWithoutASlotReadsZeroAndGetsOneWhenAdded) {
  store.SetString("data_key", R"({"ResourcesCounts":[40]})");
  Initialized<SaveSystem>(world.CreateEntity("Save"));
  ResourcesSystem& resources = world.CreateEntity("Resources").AddComponent<ResourcesSystem>();
  resources._resources = {{Resource::Banknotes, {}}};
  resources.Initialize();
  EXPECT_EQ(resources.GetResourceCount(Resource::BanknotesForPreview), 0);
  // A kind with no slot counts as 0, which is less than 1, so the purchase is refused. The
  // callback is left out here.
  EXPECT_FALSE(resources.TryToBuy(Resource::BanknotesForPreview, 1));
  // Adding lengthens the array to reach the kind's slot and keeps the earlier counts: 40 becomes
  // 40,3.
  resources.AddResourceCount(Resource::BanknotesForPreview, 3);
  EXPECT_THAT(Record().ResourcesCounts, ElementsAre(40, 3));
  // 40 plus the largest int would overflow, which is undefined for signed values, so the sum has
  // to stop at the maximum instead.
  resources.AddResourceCount(Resource::Banknotes, std::numeric_limits<int>::max());
  EXPECT_EQ(resources.GetResourceCount(Resource::Banknotes), std::numeric_limits<int>::max())
      << "no overflow";
}

TEST_F(KitPurchaseTest, TestModeCopiesItsCountsIntoTheRecordWhenItStarts) {
  ResourcesSystem& resources = Kit(20);
  // The test values are set after Initialize but before the first frame, because that frame is
  // when they are copied. They replace the 20 already counted instead of adding to it.
  resources._testMode = true;
  resources._testResourcesCounts = {500, 9};
  world.Frame(0.01);
  EXPECT_EQ(Banknotes(), 500);
  EXPECT_EQ(counter->text, "500");
  EXPECT_THAT(Stored(), HasSubstr("\"ResourcesCounts\":[500,9]"));
}

// ---------------------------------------------------------------- items

TEST_F(KitPurchaseTest, ABuyableItemIsBoughtAgainAndAgainWhileTheMoneyLasts) {
  // 25 banknotes pay for two items at 10, leaving 15 and then 5. The third click finds 5 against
  // 10 and is refused, without raising OnBought.
  Kit(25);
  ButtonBuy& buy = BuyButton("Buy");
  BuyableItem& item = world.CreateEntity("Item").AddComponent<BuyableItem>();
  item._buttonBuy = &buy;
  item._price = 10;
  int bought = 0;
  item.OnBought.AddListener([&] { ++bought; });
  // Button and price are assigned before this frame; from then on the label shows the price and
  // clicks are expected to buy.
  world.Frame(0.01);
  EXPECT_EQ(buy._text->text, "10");
  for (int i = 0; i < 3; ++i) buy.Button->Click();
  EXPECT_EQ(bought, 2);
  EXPECT_EQ(Banknotes(), 5);
}

struct PriceCase {
  const char* name;
  Increase type;
  float value;
  bool increases;
  // The index is the upgrade level, so the first entry is the price of the first upgrade.
  std::vector<int> prices;  // at levels 0, 1, ...
};

class KitUpgradePrices : public KitPurchaseTest, public ::testing::WithParamInterface<PriceCase> {};

// PriceAt works from the item's own fields, so this needs no save system, no resources, no
// Initialize and no frame.
TEST_P(KitUpgradePrices, EachLevelsPriceIsCutToAWholeNumber) {
  const PriceCase& c = GetParam();
  UpgradableItem& item = world.CreateEntity("Item").AddComponent<UpgradableItem>();
  item._price = 100;
  item._increasePriceAfterUpgrade = c.increases;
  item._increaseType = c.type;
  item._increaseValue = c.value;
  for (std::size_t level = 0; level < c.prices.size(); ++level) {
    EXPECT_EQ(item.PriceAt(static_cast<int>(level)), c.prices[level]) << "level " << level;
  }
}

// The cut happens at every level and feeds the next one. Multiplying gives 225 * 1.5 = 337.5, cut
// to 337, then 337 * 1.5 = 505.5, cut to 505; cutting only at the end would give 506. Adding gives
// 125.5, cut to 125, then 150.5, cut to 150, where a single cut would give 151.
INSTANTIATE_TEST_SUITE_P(
    Growth, KitUpgradePrices,
    ::testing::Values(
        PriceCase{"MultiplyByOneAndAHalf", Increase::Multiply, 1.5f, true, {100, 150, 225, 337, 505}},
        PriceCase{"AddTwentyFiveAndAHalf", Increase::Add, 25.5f, true, {100, 125, 150}},
        PriceCase{"WithoutIncrease", Increase::Multiply, 1.5f, false, {100, 100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KitPurchaseTest, AnUpgradableItemPaysEachLevelsPriceUpToItsMaximumAndKeepsItsLevel) {
  // The sum of the four level prices plus one, 813 in all. Ending with exactly 1 banknote shows
  // that each level was charged at its own price.
  Kit(100 + 150 + 225 + 337 + 1);
  ButtonBuy& buy = BuyButton("Buy");
  Entity& pips = world.CreateEntity("Pips");
  ProgressBarWithItems& bar = pips.AddComponent<ProgressBarWithItems>();
  // One pip for each level, matching the maximum of 4 set below.
  for (int i = 0; i < 4; ++i) bar._items.emplace_back(&world.CreateEntity("Pip").AddComponent<HudImage>());
  bar._unlockedItemIcon = "Star";
  bar._lockedItemIcon = "Ring";
  UpgradableItem& item = world.CreateEntity("Item").AddComponent<UpgradableItem>();
  item._buttonBuy = &buy;
  item._usePriceText = true;
  item._buttonTextAfterMaxUpgrade = "MAX";
  item._useProgressBar = true;
  item._progressBar = &bar;
  // The id is the key under which the level is saved, so it has to be set before Initialize looks
  // the record up.
  item._id = 4;
  item._maxUpgradeLevel = 4;
  item._price = 100;
  item._increasePriceAfterUpgrade = true;
  item._increaseValue = 1.5f;
  item.Initialize();
  std::vector<int> levels;
  item.OnUpgradeItem.AddListener([&](int level) { levels.push_back(level); });
  world.Frame(0.01);
  EXPECT_EQ(buy._text->text, "100");

  // The first upgrade costs 100. The item then stands at level 1, so the label moves to the next
  // price, 150, and one pip turns to Star while the rest stay Ring.
  buy.Button->Click();
  EXPECT_EQ(buy._text->text, "150");
  EXPECT_EQ(bar._items[0]->sprite, "Star");
  EXPECT_EQ(bar._items[1]->sprite, "Ring");
  // Three of these clicks raise levels 2, 3 and 4. The last one must change nothing, so the
  // listener sees four levels in total.
  for (int i = 0; i < 4; ++i) buy.Button->Click();  // the last one is past the maximum
  EXPECT_THAT(levels, ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(Banknotes(), 1);
  EXPECT_EQ(buy._text->text, "MAX");
  // At the maximum there is no price left to show, so the resource icon is hidden along with it.
  EXPECT_FALSE(buy._resourceIcon->activeSelf());
  EXPECT_EQ(bar._value, 4);
  EXPECT_THAT(Stored(), HasSubstr(R"("UpgradableItemsData":[{"Id":4,"UpgradeLevel":4}])"));

  // The next session starts at the stored level, at its price.
  UpgradableItem& again = world.CreateEntity("Again").AddComponent<UpgradableItem>();
  // Only the id is set, so the level of 4 can come from nowhere but the saved record.
  again._id = 4;
  again.Initialize();
  EXPECT_EQ(again.UpgradeLevel, 4);
}

TEST_F(KitPurchaseTest, AStoredLevelPastTheMaximumSellsNoFurtherLevel) {
  store.SetString("data_key", R"({"UpgradableItemsData":[{"Id":2,"UpgradeLevel":9}]})");
  Kit(1000000);
  ButtonBuy& buy = BuyButton("Buy");
  UpgradableItem& item = world.CreateEntity("Item").AddComponent<UpgradableItem>();
  item._buttonBuy = &buy;
  item._usePriceText = true;
  item._buttonTextAfterMaxUpgrade = "MAX";
  item._id = 2;
  item._maxUpgradeLevel = 3;
  item._price = 100;
  item._increasePriceAfterUpgrade = true;
  item._increaseValue = 1000.f;
  item.Initialize();
  world.Frame(0.01);
  buy.Button->Click();
  // The stored level is kept as it is: it is not pulled down to the maximum of 3, and the click
  // does not raise it to 10.
  EXPECT_EQ(item.UpgradeLevel, 9);
  EXPECT_EQ(Banknotes(), 1000000);
  EXPECT_EQ(buy._text->text, "MAX");
  // The price grows a thousandfold per level: 100, 100000, 100000000, and at level 3 already
  // 100000000000, beyond the largest int. From there on the result has to stay at that largest
  // value.
  EXPECT_EQ(item.PriceAt(9), std::numeric_limits<int>::max()) << "a runaway price stays an int";
}

TEST_F(KitPurchaseTest, AnUpgradeWithoutTheMoneyChangesNothing) {
  Kit(99);
  ButtonBuy& buy = BuyButton("Buy");
  // Initialize runs here with default fields. The button, maximum and price follow before the
  // first frame, in time for the item to use them.
  UpgradableItem& item = Initialized<UpgradableItem>(world.CreateEntity("Item"));
  item._buttonBuy = &buy;
  item._maxUpgradeLevel = 3;
  item._price = 100;
  int raised = 0;
  item.OnUpgradeItem.AddListener([&](int) { ++raised; });
  world.Frame(0.01);
  buy.Button->Click();
  EXPECT_EQ(item.UpgradeLevel, 0);
  // The event is raised only for a paid upgrade, so listeners need not check whether the level
  // really changed.
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(Banknotes(), 99);
}

// A placement with its trigger on one entity, as maps place them.
struct PlacementRig {
  // Both pointers refer to components the world owns, so the rig is valid only as long as that
  // world and its entity.
  Trigger* trigger;
  Placement* placement;
};

// The trigger goes on before the placement and nothing here connects the two, so the placement has
// to find the trigger on its own entity. Tests then act through the trigger, and only entities
// tagged Player get past it.
PlacementRig MakePlacement(World& world, const char* name) {
  Entity& e = world.CreateEntity(name);
  Trigger& trigger = e.AddComponent<Trigger>();
  trigger._useTagsLimit = true;
  trigger._allowedTags = {"Player"};
  return {&trigger, &e.AddComponent<Placement>()};
}

TEST_F(KitPurchaseTest, AnUnlockableItemIsBoughtOnceFromItsPlacementAndStaysUnlocked) {
  Kit(150);
  auto [trigger, placement] = MakePlacement(world, "Pad");
  HudText& price = world.CreateEntity("Price").AddComponent<HudText>();
  UnlockableItem& item = placement->entity().AddComponent<UnlockableItem>();
  item._usePlacement = true;
  item._placement = placement;
  item._hidePlacementAfterUnlock = true;
  item._usePriceText = true;
  item._text = &price;
  item._priceTextAfterUnlock = "Open";
  item._id = 7;
  item._price = 100;
  // Id and price are set by now. Initialize adds a locked record for id 7 straight away, so the
  // item is in the save before anyone buys it.
  item.Initialize();
  int unlocked = 0;
  item.OnUnlockItem.AddListener([&] { ++unlocked; });
  Entity& player = world.CreateEntity("Player");
  player.SetTag("Player");
  world.Frame(0.01);
  EXPECT_EQ(price.text, "100");
  EXPECT_THAT(Stored(), HasSubstr(R"({"Id":7,"IsUnlocked":false})"))
      << "the record is added when initialised";

  // No frame runs between these calls, so the purchase has to complete inside OnTriggerEnter: 150
  // - 100 leaves 50. Coming back after leaving must neither charge nor raise the event again.
  trigger->OnTriggerEnter(player);
  trigger->OnTriggerExit(player);
  trigger->OnTriggerEnter(player);
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(Banknotes(), 50);
  EXPECT_TRUE(item.IsUnlocked);
  EXPECT_FALSE(placement->IsShowed);
  EXPECT_EQ(price.text, "Open");
  EXPECT_THAT(Stored(), HasSubstr(R"({"Id":7,"IsUnlocked":true})"));

  // A second item with the same id starts unlocked from the saved record, without paying.
  UnlockableItem& again = world.CreateEntity("Again").AddComponent<UnlockableItem>();
  again._id = 7;
  again.Initialize();
  EXPECT_TRUE(again.IsUnlocked);
}

TEST_F(KitPurchaseTest, AnUnlockableItemWithoutTheMoneyStaysLocked) {
  Kit(60);
  ButtonBuy& buy = BuyButton("Buy");
  UnlockableItem& item = Initialized<UnlockableItem>(world.CreateEntity("Item"));
  item._useButtonBuy = true;
  item._buttonBuy = &buy;
  item._buttonTextAfterUnlock = "Owned";
  item._price = 100;
  world.Frame(0.01);
  // 60 against 100 is refused. The label still shows the price, and the button has to stay usable
  // for the second try.
  buy.Button->Click();
  EXPECT_FALSE(item.IsUnlocked);
  EXPECT_EQ(buy._text->text, "100");
  EXPECT_EQ(Banknotes(), 60);
  // This brings the count to exactly 100, which is enough for the next click on the same button.
  ResourcesSystem::Instance->AddResourceCount(Resource::Banknotes, 40);
  buy.Button->Click();
  EXPECT_TRUE(item.IsUnlocked);
  EXPECT_EQ(buy._text->text, "Owned");
  EXPECT_FALSE(buy._resourceIcon->activeSelf());
}

// ---------------------------------------------------------------- triggers and placements

struct TagCase {
  const char* name;
  bool useLimit;
  // A tag passes when it equals any one entry; the list matters only while useLimit is set.
  std::vector<std::string> allowed;
  const char* tag;
  bool passes;
};

class KitTriggerTags : public KitPurchaseTest, public ::testing::WithParamInterface<TagCase> {};

// The handlers are called directly, so neither collision nor a frame is needed. Entry and exit
// must be filtered alike, or a listener could see someone leave who never came in.
TEST_P(KitTriggerTags, OnlyAllowedTagsAreReported) {
  const TagCase& c = GetParam();
  Trigger& trigger = world.CreateEntity("Trigger").AddComponent<Trigger>();
  trigger._useTagsLimit = c.useLimit;
  trigger._allowedTags = c.allowed;
  Entity& other = world.CreateEntity("Other");
  other.SetTag(c.tag);
  std::vector<std::string> seen;
  trigger.OnEnterTrigger.AddListener([&](Entity& e) { seen.push_back("enter " + e.name()); });
  trigger.OnExitTrigger.AddListener([&](Entity& e) { seen.push_back("exit " + e.name()); });
  trigger.OnTriggerEnter(other);
  trigger.OnTriggerExit(other);
  if (c.passes) {
    EXPECT_THAT(seen, ElementsAre("enter Other", "exit Other"));
  } else {
    EXPECT_TRUE(seen.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Tags, KitTriggerTags,
                         ::testing::Values(TagCase{"NoLimitLetsAnyoneIn", false, {}, "Customer", true},
                                           TagCase{
                                               "AnAllowedTag", true, {"Worker", "Player"}, "Player", true},
                                           TagCase{"ATagNotListed", true, {"Player"}, "Customer", false},
                                           TagCase{"AnEmptyEntryAllowsNoUntaggedOne", true, {""}, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pad with a delay of one second, a progress bar and reset on exit. The listeners record names
// in the order of the events, so tests can check both who was reported and how often.
class KitPlacementTest : public KitPurchaseTest {
 protected:
  KitPlacementTest() {
    rig = MakePlacement(world, "Pad");
    rig.placement->_useDelay = true;
    rig.placement->_delayTime = 1.f;
    rig.placement->_useProgressBar = true;
    rig.placement->_resetOnExit = true;
    Entity& barEntity = world.CreateEntity("Bar");
    // The image is added before the ProgressBar on the same entity; tests read the bar's progress
    // from its fill amount.
    fill = &barEntity.AddComponent<HudImage>();
    fill->fillMethod = FillMethod::Horizontal;
    rig.placement->_progressBar = &barEntity.AddComponent<ProgressBar>();
    player.SetTag("Player");
    rig.placement->OnEnterPlacement.AddListener([this](Entity& e) { entered.push_back(e.name()); });
    rig.placement->OnExitPlacement.AddListener([this](Entity& e) { left.push_back(e.name()); });
    // One frame runs after all fields are set, so the components have started before a test sends
    // anyone in.
    world.Frame(0.01);
  }
  void Run(double seconds) {
    // The small margin absorbs rounding in the summed steps. Nine steps of 0.1 add up to slightly
    // less than 0.9, so without it Run(0.9) would run a tenth frame and reach the full delay too
    // early.
    for (double t = 0; t < seconds - 1e-9; t += 0.1) world.Frame(0.1);
  }

  PlacementRig rig{};
  HudImage* fill = nullptr;
  // Made by its initialiser, before the constructor body runs, because that body already tags it.
  Entity& player = world.CreateEntity("Player");
  std::vector<std::string> entered;
  std::vector<std::string> left;
};

TEST_F(KitPlacementTest, LeavingBeforeTheDelayEndsRaisesNoEnterEvent) {
  rig.trigger->OnTriggerEnter(player);
  Run(0.6);
  // The tolerance is just over one step, since one frame of 0.1 s fills a tenth of the bar.
  EXPECT_NEAR(fill->fillAmount(), 0.6f, 0.11f) << "the bar fills while waiting";
  rig.trigger->OnTriggerExit(player);
  // Together with the first 0.6 s this goes well past the one-second delay, so a wait that was not
  // cancelled would show up in entered.
  Run(1.0);
  EXPECT_TRUE(entered.empty());
  // The exit is reported although no enter event came before it, so listeners must not assume the
  // two come in pairs.
  EXPECT_THAT(left, ElementsAre("Player"));
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f) << "reset on exit";
}

TEST_F(KitPlacementTest, StayingForTheDelayRaisesTheEnterEventOnce) {
  rig.trigger->OnTriggerEnter(player);
  Run(0.9);
  EXPECT_TRUE(entered.empty());
  // The time inside goes from 0.9 s to 1.2 s and so crosses the delay. The further 2 s below show
  // that staying on does not raise the event again.
  Run(0.3);
  EXPECT_THAT(entered, ElementsAre("Player"));
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
  Run(2.0);
  EXPECT_THAT(entered, ElementsAre("Player"));
}

TEST_F(KitPlacementTest, AHiddenPlacementIgnoresEntriesAndOneWithoutDelayAnswersAtOnce) {
  rig.placement->HideElement();
  // The player stays for 1.5 s, longer than the delay, so a wait that had started would have ended
  // by now.
  rig.trigger->OnTriggerEnter(player);
  Run(1.5);
  EXPECT_TRUE(entered.empty());

  rig.placement->ShowElement();
  rig.placement->_useDelay = false;
  // No frame follows this call, so without a delay the event has to be raised inside it.
  rig.trigger->OnTriggerEnter(player);
  EXPECT_THAT(entered, ElementsAre("Player"));
}

// ---------------------------------------------------------------- backpacks

ObjectTemplate ModelTemplate(const char* mesh) {
  // The lambda keeps only the pointer to the mesh name, so callers must pass text that outlives
  // the template, such as a literal. The mesh is also the entity's name.
  return {mesh, [mesh](World& world, Entity* parent) -> Entity& {
            Entity& e = world.CreateEntity(mesh);
            // A null parent is allowed and leaves the entity without one.
            if (parent) e.SetParent(parent, false);
            e.AddComponent<Model>().mesh = mesh;
            return e;
          }};
}

class KitSpecialBackpackTest : public KitPurchaseTest {
 protected:
  KitSpecialBackpackTest() {
    backpack._resources = {{SpecialBackpack::ResourceType::Orange, ModelTemplate("Orange")},
                           {SpecialBackpack::ResourceType::Apple, ModelTemplate("Apple")}};
    // The number of spawn points is the capacity, three here.
    for (int i = 0; i < 3; ++i) backpack._spawnPoints.emplace_back(&world.CreateEntity("Point"));
    world.Frame(0.01);
  }
  // The meshes of the models on show.
  std::vector<std::string> Shown() const {
    std::vector<std::string> meshes;
    for (const Handle<Entity>& item : backpack._spawnedItems) {
      // A handle may be empty once its entity is destroyed, so it is tested before use. Hidden
      // models stay in the list and are skipped.
      if (item && item->activeSelf()) meshes.push_back(item->GetComponent<Model>()->mesh);
    }
    return meshes;
  }

  SpecialBackpack& backpack = world.CreateEntity("Backpack").AddComponent<SpecialBackpack>();
};

TEST_F(KitSpecialBackpackTest, ApplesDoNotGoIntoABackpackOfOranges) {
  backpack.AddItems(2, SpecialBackpack::ResourceType::Orange);
  // One spawn point is still free, so the apple is turned away for its kind and not for lack of
  // room.
  backpack.AddItems(1, SpecialBackpack::ResourceType::Apple);
  EXPECT_EQ(backpack.ItemsCount(), 2);
  EXPECT_EQ(backpack.ShowedItemsType, SpecialBackpack::ResourceType::Orange);
  EXPECT_THAT(Shown(), ElementsAre("Orange", "Orange"));
}

TEST_F(KitSpecialBackpackTest, AnEmptyBackpackTakesAnotherKindAndCountsStayWithinItsSpawnPoints) {
  // Five are asked for and three fit; the surplus is dropped.
  backpack.AddItems(5, SpecialBackpack::ResourceType::Orange);
  EXPECT_EQ(backpack.ItemsCount(), 3);
  EXPECT_TRUE(backpack.IsBackpackFull());
  // Emptying the backpack is what lets it change kind: while even one orange remained, apples
  // would be refused.
  backpack.RemoveItems(3);
  EXPECT_FALSE(backpack.IsBackpackFull());
  EXPECT_TRUE(Shown().empty());

  backpack.AddItems(1, SpecialBackpack::ResourceType::Apple);
  world.Frame(0.01);  // the oranges' models are destroyed at the end of the frame
  EXPECT_EQ(backpack.ShowedItemsType, SpecialBackpack::ResourceType::Apple);
  EXPECT_EQ(backpack._spawnedItems.size(), 3u) << "one apple model per spawn point";
  EXPECT_THAT(Shown(), ElementsAre("Apple"));
  // Removing more than there is stops at zero: 1 - 9 gives 0.
  backpack.RemoveItems(9);
  EXPECT_EQ(backpack.ItemsCount(), 0);
}

// Two columns of three give room for six models. All six are created at the start, and changing
// the count only shows or hides them.
TEST_F(KitPurchaseTest, ABackpackStacksItsModelsInColumnsAndShowsTheCountItIsGiven) {
  Backpack& backpack = world.CreateEntity("Back").AddComponent<Backpack>();
  backpack._prefab = ModelTemplate("Money");
  backpack._itemHeight = 0.1f;
  backpack._itemsOffset = {0.f, 0.02f, 0.f};
  backpack._columns = {&world.CreateEntity("Left"), &world.CreateEntity("Right")};
  backpack._maxItemsPerColumn = 3;
  backpack._defaultItemsCount = 4;
  world.Frame(0.01);
  ASSERT_EQ(backpack._spawnedItems.size(), 6u);
  EXPECT_EQ(backpack.MaxItemsCount(), 6);
  EXPECT_EQ(backpack._spawnedItems[2]->parent(), backpack._columns[0].get());
  // The third model lies two steps up, and each step is the item height plus the offset: 2 * (0.1
  // + 0.02) = 0.24.
  EXPECT_NEAR(backpack._spawnedItems[2]->transform().localPosition().y, 0.24f, 1e-5f);
  const auto shown = [&] {
    int n = 0;
    for (const Handle<Entity>& item : backpack._spawnedItems) n += item->activeSelf() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(shown(), 4);
  // Models 0 to 2 belong to the left column and 3 to 5 to the right. Showing four therefore fills
  // the left one and puts the first model in the right.
  EXPECT_TRUE(backpack._spawnedItems[3]->activeSelf()) << "column by column";
  // Counts are held between 0 and the capacity, so 10 becomes 6 and -1 shows nothing.
  backpack.SetItemsCount(10);
  EXPECT_EQ(backpack.ItemsCount(), 6);
  backpack.SetItemsCount(-1);
  EXPECT_EQ(shown(), 0);
}

// ---------------------------------------------------------------- reference checks

TEST_F(KitPurchaseTest, MissingReferencesAreLoggedOnlyWhileTheKitShowsWarnings) {
  // Builds one of each component with its optional parts switched on but no references set, then
  // runs the frame in which they check themselves.
  const auto place = [&] {
    Entity& e = world.CreateEntity("Broken");
    e.AddComponent<BuyableItem>();
    UnlockableItem& unlockable = e.AddComponent<UnlockableItem>();
    unlockable._usePlacement = unlockable._useButtonBuy = unlockable._usePriceText = true;
    e.AddComponent<UpgradableItem>()._useProgressBar = true;
    Placement& placement = world.CreateEntity("Pad").AddComponent<Placement>();
    placement._useDelay = placement._useProgressBar = true;
    world.CreateEntity("Back").AddComponent<Backpack>();
    world.CreateEntity("Special").AddComponent<SpecialBackpack>();
    world.CreateEntity("Resources").AddComponent<ResourcesSystem>();
    world.Frame(0.01);
  };
  Kit();
  world.Frame(0.01);
  // Anything logged while the working kit was starting is dropped, so only the broken components
  // are counted.
  problems.clear();
  Log::SetEnabled(true);  // warnings are written only while the log is on
  place();
  Log::SetEnabled(false);
  // The order in which components start is left open, but every line must appear as often as
  // listed. The button line occurs twice because the upgradable item reports under the same prefix
  // as the unlockable one.
  EXPECT_THAT(problems, ::testing::UnorderedElementsAre(
                            "Buyable Item: button buy is null.", "Unlockable Item: placement is null.",
                            "Unlockable Item: button buy is null.", "Unlockable Item: price text is null.",
                            "Unlockable Item: button buy is null.", "Unlockable Item: progress bar is null.",
                            "Placement: time delay is 0.", "Placement: progress bar is null.",
                            "Backpack: prefab is null.", "Backpack: columns length is zero.",
                            "Special Backpack: resources settings is empty.",
                            "Resources System: resources settings is empty."));
  problems.clear();
  Settings::ShowWarnings = false;
  place();
  EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace freshstand
