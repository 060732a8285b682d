// A small shop map loaded from its file and run headless for ten simulated
// minutes: a sale counter kept stocked, a till with a hired cashier, two
// tables for two, the trash, ten customers and the player cleaning up.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/global_data.hpp"
#include "core/map/data_handler.hpp"
#include "customers/counter.hpp"
#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/sale_points.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/store/pref_store.hpp"
#include "player/stack_controller.hpp"
#include "stations/trash.hpp"

namespace freshstand {
namespace {

// The map refers to its parts by name: "./Top" is a child of the entity, "." the entity itself.
// Templates not defined here, such as DiningTable and TrashBin, come from the file in "uses". The
// walls' inner faces lie at 15 and 12 units, right at the edge of the 30 by 24 floor. SpecialTable
// stands last in the table list, which keeps it out of ordinary seating, so the ten customers
// share Table1 and Table2.
constexpr const char* kShopMap = R"({
  "format": "freshstand-map", "version": 1, "name": "ShopRun", "uses": ["templates/customers.json"],
  "templates": {
    "Drink": { "components": { "PickupItems": { "ItemType": "Item" }, "Model": { "mesh": "Cup" } } }
  },
  "entities": [
    { "name": "Floor", "components": { "NavSurface": { "size": [30, 24] } } },
    { "name": "Walls", "children": [
      { "name": "North", "position": [0, 0, 12.2], "components": { "Collider": { "shape": "Box", "size": [30.4, 0.4] } } },
      { "name": "South", "position": [0, 0, -12.2], "components": { "Collider": { "shape": "Box", "size": [30.4, 0.4] } } },
      { "name": "East", "position": [15.2, 0, 0], "components": { "Collider": { "shape": "Box", "size": [0.4, 24.4] } } },
      { "name": "West", "position": [-15.2, 0, 0], "components": { "Collider": { "shape": "Box", "size": [0.4, 24.4] } } } ] },
    { "name": "MapManager", "components": {
        "InstanceManager": { "storeManager": "." },
        "StoreManager": { "Counter": "SaleCounter", "Tables": ".", "TrashBox": "Trash" },
        "DataHandler": { "Items": [ { "Type": "Item", "TypePrefsb": "Drink" }, { "Type": "GarbagePickup", "TypePrefsb": "TableMess" } ] },
        "TableManager": { "Tables": ["Table1", "Table2", "SpecialTable"], "GarbageTemplate": "Garbage", "MaxGarbage": 40 } } },
    { "name": "SaleCounter", "position": [0, 0, 3.2],
      "components": {
        "Model": { "mesh": "Counter" },
        "Collider": { "shape": "Box", "size": [3, 0.8] },
        "Counter": { "AcceptType": "Item", "GeneratePosition": "./Top", "stackData": [ { "parent": "./Top", "offsetY": 0.3 } ],
                     "MaxItem": 30, "MaxObject": "./Max", "Guide": "./Guide" } },
      "children": [ { "name": "Top", "position": [0, 1, 0] }, { "name": "Max", "active": false }, { "name": "Guide" } ] },
    { "name": "Till", "position": [2.2, 0, 3.2],
      "components": { "Model": { "mesh": "CashRegister" },
                      "SalePoint": { "Point": "./Pad", "ItemStorage": "SaleCounter", "MoneyArea": "TillCash", "Cashier": "./Cashier" } },
      "children": [ { "name": "Pad", "components": { "Billboard": { "sprite": "Circle", "flat": true } } },
                    { "name": "Cashier", "active": false } ] },
    { "name": "TillCash", "template": "CashPile", "position": [3.5, 0, 5] },
    { "name": "LineHead", "position": [0, 0, 2] },
    { "name": "Entrance", "position": [11, 0, -10] },
    { "name": "Customers", "components": { "CustomerManager": {
        "SpawnPoint": "Entrance", "Target": "LineHead", "MaxCounter": 10,
        "CustomerTemplates": ["Customer", "CustomerB", "CustomerVip"] } } },
    { "name": "Table1", "template": "DiningTable", "position": [-8, 0, -2], "components": { "Table": { "TableID": 0 } } },
    { "name": "Table2", "template": "DiningTable", "position": [-8, 0, -7.5], "components": { "Table": { "TableID": 1 } } },
    { "name": "SpecialTable", "template": "DiningTable", "position": [8, 0, 8], "components": { "Table": { "TableID": 2 } } },
    { "name": "Trash", "template": "TrashBin", "position": [8, 0, 2] },
    { "name": "Player", "tag": "Player", "position": [-12, 0, 10],
      "components": {
        "Rigidbody": { "isKinematic": true },
        "Collider": { "radius": 0.4 },
        "Stack_Controller": { "lerpManager": "PlayerRig", "CheckMaxStack": 20,
          "stackData": [ { "parent": "Player", "offsetY": 0.35, "offSetYForGarbage": 0.2 }, { "parent": "Player" }, { "parent": "Player" } ] } } },
    { "name": "PlayerRig", "components": { "LerpManager": { "StartPoint": "./Start", "EndPoint": "./End", "Target": "./Target",
        "FlowPoint": "Player", "Character": "Player" } },
      "children": [ { "name": "Start" }, { "name": "End" }, { "name": "Target" } ] }
  ] })";

// Fifty frames make one simulated second, so the ten minutes take about 30,000 frames.
constexpr double kFrame = 0.02;

TEST(ShopRun, TenCustomersForTenMinutesAreAllServedEatAndLeaveAndNoneIsStuck) {
  // Declaration order matters: the binding refers to the store and the world runs on both, so they
  // are destroyed in reverse, the world first and the store last.
  PrefStore store;
  // The binding supplies the current map name, which has to be the one the step number is saved
  // under below.
  GlobalData::Binding binding{store, [] { return std::string("ShopRun"); }};
  // With the cashier hired, sales go on while the player is away cleaning. It is set before the
  // map is loaded.
  GlobalData::SetIsCashierAtCustomerCounter(true);
  GlobalData::SetCurrentStepNumber("ShopRun", 12);  // every look
  World world{21};
  const LoadResult loaded =
      LoadMapFromString(kShopMap, "shop.json", world, testing::GameTypes(), FRESHSTAND_MAPS_DIR);
  ASSERT_TRUE(loaded) << loaded.error;
  world.Frame(kFrame);

  auto* manager = world.FindComponent<CustomerManager>();
  auto* counter = world.FindComponent<Counter>();
  auto* tables = world.FindComponent<TableManager>();
  auto* carry = world.FindComponent<Stack_Controller>();
  ASSERT_TRUE(manager && counter && tables && carry);
  Entity& player = carry->entity();
  // The bin does not move, so its position is read once and reused in the loop.
  const glm::vec3 trash = world.FindComponent<Trash>()->entity().transform().position();
  const ObjectTemplate drink = DataHandler::Instance->GetObjectAgainstType(Helper::ItemType::Item);

  // Entity addresses serve as keys throughout the run. This works because customers who go home
  // are switched off and used again, not replaced.
  std::map<const Entity*, int> visits;
  std::map<const Entity*, Helper::CurrentStep> lastStep;
  std::map<const Entity*, double> lastChange;
  double now = 0;
  int sold = 0;
  for (; now < 600.0; now += kFrame) {
    // Someone keeps the counter stocked.
    if (counter->ItemCount() < 6) {
      // At most one drink is added per frame and only below six, so the stock hovers around six,
      // far under the counter's limit of 30.
      Entity* item = drink.Instantiate(world, counter->GeneratePosition.get());
      counter->stackData[0].items.emplace_back(item);
      counter->stackData[0].count += 1;
      // Counts drinks put on the counter, including those still lying there at the end.
      ++sold;
      // New stock has to be announced, so that a customer already waiting at the till is served
      // from it.
      PokeSalePoints();
    }
    // The player cleans the dirty tables and empties the garbage into the trash.
    if (carry->stackCount > 0) {
      player.transform().SetPosition(trash);
    } else {
      // The default is the player's starting place, away from the tables, and is used when nothing
      // needs cleaning.
      glm::vec3 spot{-12.f, 0.f, 10.f};
      for (const Handle<Table>& t : tables->Tables) {
        // A table counts as dirty when it has garbage and asks for a cleaner. The loop does not
        // stop at the first match, so with two dirty tables the later one is cleaned first.
        if (t && t->Garbage && t->NeedCleaner)
          spot = t->entity().transform().position() + glm::vec3(0, 0, 1.2f);
      }
      player.transform().SetPosition(spot);
    }
    world.Frame(kFrame);
    for (const Handle<Entity>& c : manager->AIList) {
      const auto* m = c->GetComponent<CustomerMovement>();
      // Acts on a change of step, or on the first sight of a customer, so staying in a step for
      // many frames is recorded once.
      if (lastStep.count(c.get()) == 0 || lastStep[c.get()] != m->CustomerCurrentStep) {
        // A visit is counted on entering OnExit. Counting by state instead would add one per
        // frame.
        if (m->CustomerCurrentStep == Helper::CurrentStep::OnExit) visits[c.get()] += 1;
        lastStep[c.get()] = m->CustomerCurrentStep;
        // The time of the last change is what later tells a stuck customer from a busy one.
        lastChange[c.get()] = now;
      }
    }
  }
  // Still ten after all the leaving and returning, so nobody was lost or created twice.
  ASSERT_EQ(manager->AIList.size(), 10u);
  for (const Handle<Entity>& c : manager->AIList) {
    // A customer who never got as far as OnExit has no entry; the lookup then creates one with 0
    // and the check fails as it should.
    EXPECT_GE(visits[c.get()], 3) << c->Path() << " came, was served, ate and left at least three times";
    // Now is about 600 s here, so a customer whose step last changed at 520 s passes with 80 s,
    // while one unchanged since 500 s fails with 100 s.
    EXPECT_LT(now - lastChange[c.get()], 90.0)
        << c->Path() << " has been stuck since " << lastChange[c.get()];
  }
  int total = 0;
  for (const auto& [who, n] : visits) total += n;
  // Strictly greater, because besides at least one drink per visit some stock is left on the
  // counter.
  EXPECT_GT(sold, total) << "every visit bought at least one item";
  // Both tutorial flags are set by the player's own rounds, which shows that garbage was really
  // picked up and thrown away during the run.
  EXPECT_EQ(GlobalData::CollectGarbageTutorial(), 1);
  EXPECT_EQ(GlobalData::TrashGarbageTutorial(), 1);
}

}  // namespace
}  // namespace freshstand
