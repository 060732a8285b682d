// The station upgrade node: one unit of cash per tick towards the station's
// next level, the level's task time on the station, the remaining price kept
// across reloads, re-arming after a purchase and hiding after the last level.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "core/coins_manager.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/map/map_hud.hpp"
#include "core/paced_station.hpp"
#include "customers/sale_point.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/physics/collider.hpp"
#include "station_rig.hpp"
#include "store_values.hpp"
#include "unlocks/upgrade_node.hpp"

namespace freshstand {
namespace {

using testing::kStationMap;
using NodeType = UpgradeNode::NodeType;

// Drives one upgrade node frame by frame and reads the outcome from the wallet, the station's
// pace, the label and the stored values. NodeShop assembles the world, and a test seeds GlobalData
// before the first frame, because the node picks up its level and price when frames run and not
// when it is built. The player is then moved onto the pad and off it. Reload tests copy the
// store's values out of one shop, let that shop be destroyed and build a second one from the copy.
constexpr double kFrame = Time::kFixedDeltaTime;
constexpr glm::vec3 kPadAt{8.f, 0.f, 0.f};

// Stands in for the drive-thru window's till and the package table.
class FakeDriveThru : public DriveThruPacedStation {
 public:
  std::string_view TypeName() const override { return "FakeDriveThru"; }
  void Awake() override { Instance = this; }
};
class FakePackageTable : public PackageTablePacedStation {
 public:
  std::string_view TypeName() const override { return "FakePackageTable"; }
  void Awake() override { Instance = this; }
};

// Counts the wallet's reductions while it lives.
struct PaymentCounter {
  // The subscription is tied to this object's address, so it ends in the destructor and copying is
  // deleted: a copy would unsubscribe without ever having subscribed.
  PaymentCounter() { GlobalEvents::OnCurrencyReduction.Subscribe<&PaymentCounter::Take>(*this); }
  ~PaymentCounter() { GlobalEvents::OnCurrencyReduction.Unsubscribe<&PaymentCounter::Take>(*this); }
  PaymentCounter(const PaymentCounter&) = delete;
  PaymentCounter& operator=(const PaymentCounter&) = delete;
  int ofOne = 0;
  int other = 0;
  // Only an amount of exactly 1 lands in ofOne, so a single larger step shows up in other even if
  // the total comes out right.
  void Take(Helper::CurrencyTypes, int amount) { amount == 1 ? ++ofOne : ++other; }
};

// The station rig with a till, the two later stations and a node pad
// "SalePad" of three levels priced 250, 20 and 30.
struct NodeShop {
  // The body runs once all the members below exist, yet before any frame, so the stored values and
  // the node's settings are in place when the node starts.
  explicit NodeShop(const PrefStore::ValueMap& stored = {}, NodeType kind = NodeType::SaleCounter) {
    store_values::CopyValues(stored, rig.store);
    rig.registry.uIManager = &hud;
    effects.SetActive(false);
    pad.transform().SetPosition(kPadAt);
    Collider& volume = pad.AddComponent<Collider>();
    volume.isTrigger = true;
    volume.radius = 1.f;
    bar.transform().SetLocalScale({1.f, 1.5f, 1.f});
    node.Node = kind;
    // Both lists are indexed by the stored level. At level 1 the next purchase costs Prices[1] =
    // 20 and the station runs at 1.2 s; level 3 has no price left but still has a pace, so the
    // times need one entry more than the prices.
    node.Prices = {250, 20, 30};
    node.TimeToPerformTask = {1.5f, 1.2f, 0.9f, 0.6f};
    node.PriceText = &pad.AddComponent<WorldLabel>();
    node.BackgroundForFiller = &bar;
    node.UpgradeEffects = &effects;
    rig.player.player.transform().SetPosition({-20.f, 0.f, 0.f});
  }

  void Run(double seconds) {
    world.RunUntil([] { return false; }, seconds, kFrame);
  }
  void StandOnPad() { rig.player.player.transform().SetPosition(kPadAt); }
  void StepOff() { rig.player.player.transform().SetPosition({-20.f, 0.f, 0.f}); }
  // Keeps the player on the pad until the stored level equals the wanted one, and gives false if 8
  // s pass first. The dearest level takes 250 steps of 0.02 s, or 5 s, so the limit leaves room.
  // The player leaves in either case.
  bool BuyLevel(int level) {
    StandOnPad();
    const bool bought = world.RunUntil([&] { return StoredLevel() == level; }, 8.0, kFrame);
    StepOff();
    // Five frames off the pad let the node notice the departure; without them the next BuyLevel
    // could find a node that still counts the character as present and takes nothing.
    Run(0.1);
    return bought;
  }
  const std::string& Label() const { return node.PriceText->text; }
  int StoredLevel() const { return GlobalData::GetUpgradeNode("SalePad"); }

  // The rig and the entities are built from the world, so it is declared first and destroyed last.
  World world{4};
  testing::StationRig rig{world};
  Entity& walletEntity = world.CreateEntity("Wallet");
  _CoinsManager& wallet = walletEntity.AddComponent<_CoinsManager>();
  MapHud& hud = walletEntity.AddComponent<MapHud>();
  Entity& tillEntity = world.CreateEntity("Till");
  SalePoint& till = tillEntity.AddComponent<SalePoint>();
  FakeDriveThru& driveThru = world.CreateEntity("DriveThru").AddComponent<FakeDriveThru>();
  FakePackageTable& packageTable = world.CreateEntity("PackageTable").AddComponent<FakePackageTable>();
  Entity& pad = world.CreateEntity("SalePad");
  Entity& bar = world.CreateEntity("Bar", &pad);
  Entity& filler = world.CreateEntity("Filler", &bar);
  Entity& effects = world.CreateEntity("UpgradeEffects");
  UpgradeNode& node = pad.AddComponent<UpgradeNode>();
};

TEST(UpgradeNode, TheStoredLevelPacesTheStationAndPricesThePad) {
  struct Case {
    const char* what;
    int storedLevel;
    float taskTime;
    const char* label;
    bool padShown;
  };
  const Case cases[] = {
      {"a new node", 0, 1.5f, "250", true},
      {"one level bought", 1, 1.2f, "20", true},
      {"fully upgraded, the last entry", 3, 0.6f, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NodeShop shop;
    GlobalData::SetUpgradeNode("SalePad", c.storedLevel);
    shop.Run(0.2);
    EXPECT_FLOAT_EQ(shop.till.TimeToSalePerItem, c.taskTime);
    EXPECT_EQ(shop.Label(), c.label);
    EXPECT_EQ(shop.pad.activeSelf(), c.padShown);
    EXPECT_EQ(shop.node.isFullUpgraded, !c.padShown);
    if (c.padShown) {
      EXPECT_FLOAT_EQ(shop.filler.transform().localScale().y, 0.f) << "the bar starts empty";
    }
  }
}

TEST(UpgradeNode, EachKindPacesItsOwnStation) {
  struct Case {
    const char* what;
    NodeType kind;
  };
  for (const Case& c : {Case{"drive-thru", NodeType::DriveThruCounter},
                        Case{"package table", NodeType::PackageTableCounter}}) {
    SCOPED_TRACE(c.what);
    NodeShop shop({}, c.kind);
    GlobalData::SetUpgradeNode("SalePad", 2);
    shop.Run(0.1);
    // The two fakes share only a base class, so both arms are cast to PacedStation* to give the
    // conditional one type.
    const PacedStation* driven = c.kind == NodeType::DriveThruCounter
                                     ? static_cast<PacedStation*>(&shop.driveThru)
                                     : static_cast<PacedStation*>(&shop.packageTable);
    const PacedStation* other = c.kind == NodeType::DriveThruCounter
                                    ? static_cast<PacedStation*>(&shop.packageTable)
                                    : static_cast<PacedStation*>(&shop.driveThru);
    EXPECT_EQ(UpgradeNode::PacedTarget(c.kind), driven);
    EXPECT_FLOAT_EQ(driven->TimeToSalePerItem, 0.9f);
    EXPECT_FLOAT_EQ(other->TimeToSalePerItem, PacedStation::kDefaultTimeToSalePerItem);
    EXPECT_FLOAT_EQ(shop.till.TimeToSalePerItem, 1.5f) << "the till keeps its own pace";
  }
}

TEST(UpgradeNode, APadWaitsHiddenForItsStationAndPacesItWhenItOpens) {
  NodeShop shop({}, NodeType::DriveThruCounter);
  Entity& station = shop.driveThru.entity();
  station.SetActive(false);
  shop.node.OpensWith = &station;
  GlobalData::SetCash(500);
  GlobalData::SetUpgradeNode("SalePad", 1);
  // 3 is none of the node's task times, so a write by the waiting pad would show.
  shop.driveThru.TimeToSalePerItem = 3.f;  // whatever the station brings before its pad has run
  shop.Run(0.1);
  EXPECT_TRUE(shop.node.WaitingForStation());
  EXPECT_FALSE(shop.bar.activeSelf()) << "the look waits with the pad";
  shop.StandOnPad();
  shop.Run(1.0);
  EXPECT_EQ(GlobalData::Cash(), 500) << "a hidden pad takes nothing";
  EXPECT_FLOAT_EQ(shop.driveThru.TimeToSalePerItem, 3.f);

  // The player leaves before the station opens, so the BuyLevel below is a fresh arrival. It pays
  // Prices[1], and 500 - 20 gives 480.
  shop.StepOff();
  station.SetActive(true);
  shop.Run(0.1);
  EXPECT_FALSE(shop.node.WaitingForStation());
  EXPECT_TRUE(shop.bar.activeSelf());
  EXPECT_FALSE(shop.effects.activeSelf()) << "the effects stay for a purchase";
  EXPECT_FLOAT_EQ(shop.driveThru.TimeToSalePerItem, 1.2f) << "the stored level's pace, once open";
  ASSERT_TRUE(shop.BuyLevel(2));
  EXPECT_EQ(GlobalData::Cash(), 480);
}

TEST(UpgradeNode, ALevelOf250TakesExactly250PaymentsOfOne) {
  NodeShop shop;
  GlobalData::SetCash(10000);
  PaymentCounter count;
  shop.Run(kFrame);
  ASSERT_TRUE(shop.BuyLevel(1));
  EXPECT_EQ(count.ofOne, 250);
  EXPECT_EQ(count.other, 0) << "every step is 1, however rich the wallet";
  EXPECT_EQ(GlobalData::Cash(), 9750);
  EXPECT_FLOAT_EQ(shop.till.TimeToSalePerItem, 1.2f);
  EXPECT_FLOAT_EQ(GlobalData::GetUpgradeNodeTime("SalePad"), 1.2f);
}

TEST(UpgradeNode, APartPaymentSurvivesAReloadAndTheRestCostsWhatWasLeft) {
  PrefStore::ValueMap kept;
  {
    NodeShop shop;
    GlobalData::SetCash(100);
    shop.Run(kFrame);
    shop.StandOnPad();
    // 4 s are 200 frames, twice what 100 payments need, so the wallet runs dry with the character
    // still on the pad and 250 - 100 = 150 is left to pay.
    shop.Run(4.0);
    EXPECT_EQ(GlobalData::Cash(), 0);
    EXPECT_EQ(shop.Label(), "150");
    EXPECT_EQ(shop.node.AfterCashDeduction, 150.f);
    // The remaining price is expected in the store after a pause, under the node's name followed
    // by its level, here SalePad0. The values are copied only after that, or the second shop could
    // start without it.
    shop.world.Pause(true);
    EXPECT_EQ(GlobalData::GetAreaPricePref("SalePad0"), 150);
    kept = shop.rig.store.values();
  }
  NodeShop again(kept);
  GlobalData::SetCash(1000);
  again.Run(0.2);
  EXPECT_EQ(again.Label(), "150");
  EXPECT_FLOAT_EQ(again.filler.transform().localScale().y, 0.f) << "the bar starts empty for what is left";
  EXPECT_FLOAT_EQ(again.node.totalPrice, 150.f);
  ASSERT_TRUE(again.BuyLevel(1));
  EXPECT_EQ(GlobalData::Cash(), 850);
}

TEST(UpgradeNode, APurchaseReArmsThePadForTheNextVisit) {
  NodeShop shop;
  GlobalData::SetCash(1000);
  const float progressBefore = shop.rig.flow.CurrentProgressSteps;
  shop.Run(kFrame);
  shop.StandOnPad();
  // BuyLevel would step off at once, and this test needs the character to stay on the pad after
  // the purchase.
  ASSERT_TRUE(shop.world.RunUntil([&] { return shop.StoredLevel() == 1; }, 8.0, kFrame));
  EXPECT_EQ(shop.Label(), "20") << "the next level's full price";
  EXPECT_EQ(shop.node.CashReduct, 0);
  EXPECT_FLOAT_EQ(shop.rig.flow.CurrentProgressSteps, progressBefore + 2.f);
  EXPECT_TRUE(shop.effects.activeSelf());
  // The two runs bracket the effect's 2 s: still shown after 1.9 s, gone after 2.1 s. The wallet
  // holds 1000 - 250 = 750 throughout.
  shop.Run(1.9);
  EXPECT_EQ(GlobalData::Cash(), 750) << "nothing is taken while the character stays on";
  EXPECT_TRUE(shop.effects.activeSelf());
  shop.Run(0.2);
  EXPECT_FALSE(shop.effects.activeSelf()) << "the effect shows for 2 s";
  shop.StepOff();
  shop.Run(0.1);
  ASSERT_TRUE(shop.BuyLevel(2));
  EXPECT_EQ(GlobalData::Cash(), 730);
}

// Three levels cost 250 + 20 + 30 = 300, which leaves 700 of the 1000. The second shop shows that
// the stored level alone hides the pad and sets the pace, with no purchase made there.
TEST(UpgradeNode, TheLastPurchaseHidesThePadForGood) {
  PrefStore::ValueMap kept;
  {
    NodeShop shop;
    GlobalData::SetCash(1000);
    shop.Run(kFrame);
    ASSERT_TRUE(shop.BuyLevel(1));
    ASSERT_TRUE(shop.BuyLevel(2));
    EXPECT_TRUE(shop.pad.activeSelf());
    ASSERT_TRUE(shop.BuyLevel(3));
    EXPECT_FALSE(shop.pad.activeSelf());
    EXPECT_EQ(GlobalData::Cash(), 700);
    EXPECT_FLOAT_EQ(shop.till.TimeToSalePerItem, 0.6f);
    shop.world.Pause(true);
    EXPECT_EQ(GlobalData::GetAreaPricePref("SalePad3"), 0) << "a finished node stores no price";
    kept = shop.rig.store.values();
  }
  NodeShop again(kept);
  again.Run(0.1);
  EXPECT_FALSE(again.pad.activeSelf());
  EXPECT_FLOAT_EQ(again.till.TimeToSalePerItem, 0.6f);
}

TEST(UpgradeNode, OnlyTheFirstStartWritesTheFirstTaskTime) {
  PrefStore::ValueMap kept;
  {
    NodeShop shop;
    shop.Run(kFrame);
    EXPECT_EQ(GlobalData::ReadInt("SalePad"), 1);
    EXPECT_FLOAT_EQ(GlobalData::GetUpgradeNodeTime("SalePad"), 1.5f);
    // 9 is no entry of TimeToPerformTask, so a second start that wrote the first time again would
    // replace it with 1.5 and be noticed. The 1 stored under the plain node name is carried over
    // in the copy.
    GlobalData::SetUpgradeNodeTime("SalePad", 9.f);
    kept = shop.rig.store.values();
  }
  NodeShop again(kept);
  again.Run(kFrame);
  EXPECT_FLOAT_EQ(GlobalData::GetUpgradeNodeTime("SalePad"), 9.f);
}

TEST(UpgradeNode, ALevelWithoutAPriceIsNeverGivenAway) {
  NodeShop shop;
  // One price with a stored level of 1 puts the lookup at index 1, past the end of the list,
  // although four task times say that more levels exist. The pad has to hide rather than treat the
  // absent price as zero.
  shop.node.Prices = {250};
  GlobalData::SetUpgradeNode("SalePad", 1);
  GlobalData::SetCash(100);
  shop.Run(kFrame);
  shop.StandOnPad();
  shop.Run(0.5);
  EXPECT_FALSE(shop.pad.activeSelf());
  EXPECT_EQ(shop.StoredLevel(), 1);
  EXPECT_EQ(GlobalData::Cash(), 100);
}

TEST(UpgradeNode, AMapConfiguresTheNode) {
  constexpr const char* kMap = R"({
    "format": "freshstand-map", "version": 1, "name": "JuiceMap",
    "entities": [
      { "name": "DrivePad",
        "children": [ { "name": "Bar", "scale": [1, 2, 1], "children": [ { "name": "Filler" } ] } ],
        "components": { "WorldLabel": {}, "Collider": { "isTrigger": true, "radius": 1 },
                        "UpgradeNode": { "PriceText": ".", "BackgroundForFiller": "./Bar",
                                         "Node": "DriveThruCounter", "MaxUpgrade": 2, "Prices": [1500, 2500],
                                         "TimeToPerformTask": [1.0, 0.8, 0.5], "TimeToDeductCash": 3 } } }
    ] })";
  // There is no rig here, so the test binds GlobalData to a store itself. The world is declared
  // after both and is therefore destroyed before them.
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kStationMap); }};
  World world{1};
  const LoadResult loaded = LoadMapFromString(kMap, "node.json", world, testing::GameTypes());
  ASSERT_TRUE(loaded) << loaded.error;
  world.Frame(kFrame);
  const auto* node = world.FindComponent<UpgradeNode>();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Node, NodeType::DriveThruCounter);
  EXPECT_EQ(node->MaxUpgrade, 2);
  EXPECT_EQ(node->PriceText->text, "1500") << "no thousands form";
  // The deduction time is spread over the price: 3 s / 1500 = 0.002 s for each unit. The size
  // below is the y scale the map gives to Bar.
  EXPECT_FLOAT_EQ(node->time, 3.f / 1500.f);
  EXPECT_FLOAT_EQ(node->parentSizeAtY, 2.f);
  EXPECT_FLOAT_EQ(GlobalData::GetUpgradeNodeTime("DrivePad"), 1.f);
}

}  // namespace
}  // namespace freshstand
