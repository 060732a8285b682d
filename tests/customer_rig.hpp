#pragma once
// A small shop for the customer tests: a floor to walk on, the map registry
// with its station registry, item templates, tutorial and sounds, a sale
// counter with its till and the till's cash pile, a customer manager with a
// spawn point and the head of the line, a table manager with its garbage
// pool, and tables made on request. The store is in memory, the map
// "JuiceMap". Nothing has started: a test configures what it needs, then runs
// frames with Run().

#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/map/data_handler.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/store_manager.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "core/sound/sound_manager.hpp"
#include "customers/cash_pile.hpp"
#include "customers/counter.hpp"
#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/sale_point.hpp"
#include "customers/sale_points.hpp"
#include "customers/table.hpp"
#include "customers/table_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/nav_surface.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "player_rig.hpp"
#include "recording_worker.hpp"
#include "ui/guidance/game_flow_manager.hpp"

namespace freshstand::testing {

inline constexpr const char* kCustomerMap = "JuiceMap";
inline constexpr double kCustomerFrame = 0.02;  // one physics step per frame

// A plain item of `kind` with the PickupItems marker.
inline ObjectTemplate KindTemplate(std::string name, Helper::ItemType kind) {
  return {name, [kind, name](World& w, Entity* parent) -> Entity& {
            Entity& e = w.CreateEntity(name, parent);
            e.AddComponent<PickupItems>().ItemType = kind;
            return e;
          }};
}

// A cash pile of 100 notes on `e`, its anchor a child.
inline CashGenerator& MakePile(World& w, Entity& e) {
  auto& pile = e.AddComponent<CashGenerator>();
  pile.cashParent = &w.CreateEntity("Anchor", &e);
  pile.objectToPool = {"Note",
                       [](World& wo, Entity* parent) -> Entity& { return wo.CreateEntity("Note", parent); }};
  pile.amountToPool = 100;
  pile.maxStackNum = 100;
  pile.TotalperformaceCashNumber = 100;
  pile.numRows = 4;
  pile.numColumns = 5;
  return pile;
}

struct TableParts {
  Table& table;
  CashGenerator& tips;
};

struct CustomerRig {
  CustomerRig() {
    player.player.transform().SetPosition(kAway);
    floor.AddComponent<NavSurface>().size = {40.f, 40.f};
    templates.Items = {{Helper::ItemType::Item, KindTemplate("Drink", Helper::ItemType::Item)},
                       {Helper::ItemType::GarbagePickup, MessTemplate()}};
    templates.Awake();  // builds the table from the configured list
    registry.storeManager = &stations;
    stations.Counter = &counter;
    stations.Tables = &tables;

    counterEntity.transform().SetPosition({0.f, 0.f, 1.6f});
    Collider& solid = counterEntity.AddComponent<Collider>();
    solid.shape = ShapeKind::Box;
    solid.size = {3.f, 0.8f};
    counter.GeneratePosition = &counterTop;
    counter.stackData[0].parent = &counterTop;
    counter.stackData[0].offsetY = 0.3f;
    counter.MaxItem = 40;
    counter.Guide = &counterGuide;

    till.ItemStorage = &counter;
    till.MoneyArea = &tillCash;
    till.Point = &pad;
    till.Cashier = &cashier;
    cashier.SetActive(false);
    MakePile(world, tillCash);

    customers.SpawnPoint = &spawn;
    customers.Target = &head;
    spawn.transform().SetPosition({10.f, 0.f, -12.f});
    head.transform().SetPosition({0.f, 0.f, 0.f});
    customers.CustomerTemplates = {CustomerTemplate("Walker", Helper::CustomerType::Normal)};

    tables.GarbageTemplate = KindTemplate("GarbageBag", Helper::ItemType::Garbage);
    tables.MaxGarbage = 20;
  }

  // A customer template: a kinematic walker with an order bubble, a "No Seat"
  // bubble, mood icons and hands to carry its order.
  static ObjectTemplate CustomerTemplate(std::string name, Helper::CustomerType type) {
    return {name, [name, type](World& w, Entity* parent) -> Entity& {
              Entity& e = w.CreateEntity(name, parent);
              e.SetTag("Customer");
              e.AddComponent<Collider>().radius = 0.35f;
              e.AddComponent<Rigidbody>().isKinematic = true;
              NavAgent& agent = e.AddComponent<NavAgent>();
              agent.speed = 4.f;
              agent.stoppingDistance = 0.2f;
              e.AddComponent<Animator>();
              auto& m = e.AddComponent<CustomerMovement>();
              m.CustomerType = type;
              m.Data[0].parent = &w.CreateEntity("Hands", &e);
              m.Data[0].offsetY = 0.3f;
              Entity& bubble = w.CreateEntity("OrderBubble", &e);
              m.OrderText = &w.CreateEntity("Text", &bubble).AddComponent<WorldLabel>();
              bubble.SetActive(false);
              Entity& noSeat = w.CreateEntity("NoSeatBubble", &e);
              m.NoSeatText = &w.CreateEntity("Text", &noSeat).AddComponent<WorldLabel>();
              noSeat.SetActive(false);
              m.AngryEmoji = &w.CreateEntity("Angry", &e);
              m.AngryEmoji->SetActive(false);
              m.HappyEmoji = &w.CreateEntity("Happy", &e);
              m.HappyEmoji->SetActive(false);
              return e;
            }};
  }

  // The mess left on a table: four pieces.
  static ObjectTemplate MessTemplate() {
    return {"Mess", [](World& w, Entity* parent) -> Entity& {
              Entity& e = w.CreateEntity("Mess", parent);
              e.AddComponent<PickupItems>().ItemType = Helper::ItemType::GarbagePickup;
              auto& pieces = e.AddComponent<PackageItem>();
              for (int i = 0; i < 4; ++i) pieces.items.emplace_back(&w.CreateEntity("Piece", &e));
              return e;
            }};
  }

  // A table at `at` with `chairs` chairs 1.15 to its sides, a solid top and a
  // tip pile; added to the table manager's list.
  TableParts AddTable(glm::vec3 at, int chairs = 1) {
    const int id = static_cast<int>(tables.Tables.size());
    Entity& e = world.CreateEntity("Table" + std::to_string(id));
    e.transform().SetPosition(at);
    Collider& solid = e.AddComponent<Collider>();
    solid.shape = ShapeKind::Box;
    solid.size = {1.2f, 1.2f};
    auto& table = e.AddComponent<Table>();
    table.TableID = id;
    Entity& top = world.CreateEntity("Top", &e);
    top.transform().SetLocalPosition({0.f, 0.8f, 0.f});
    table.TableItemsStack[0].parent = &top;
    table.TableItemsStack[0].offsetY = 0.25f;
    for (int i = 0; i < chairs; ++i) {
      Entity& chair = world.CreateEntity("Chair" + std::to_string(i), &e);
      chair.transform().SetLocalPosition({i % 2 == 0 ? -1.15f : 1.15f, 0.f, 0.f});
      table.Chairs.push_back({&chair, true, 45.f, 90.f});
    }
    Entity& tips = world.CreateEntity("Tips", &e);
    table.TipCounter = &tips;
    CashGenerator& pile = MakePile(world, tips);
    tables.Tables.emplace_back(&table);
    return {table, pile};
  }

  // Items on the sale counter, as a restore would lay them.
  void Stock(int n) {
    for (int i = 0; i < n; ++i) {
      Entity& item = *KindTemplate("Drink", Helper::ItemType::Item).Instantiate(world, &counterTop);
      counter.stackData[0].items.emplace_back(&item);
      counter.stackData[0].count += 1;
    }
  }

  // Items of `kind` on the player's back.
  void Carry(Helper::ItemType kind, int n) {
    StackData& back = player.carry.stackData[0];
    for (int i = 0; i < n; ++i) {
      Entity& item = *KindTemplate("Carried", kind).Instantiate(world, &player.player);
      back.items.emplace_back(&item);
      back.count += 1;
      player.carry.stackCount += 1;
    }
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kCustomerFrame) world.Frame(kCustomerFrame);
  }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    return world.RunUntil(done, maxSeconds, kCustomerFrame);
  }

  CustomerMovement& Customer(std::size_t i) const {
    return *customers.AIList.at(i)->GetComponent<CustomerMovement>();
  }
  // The customer standing at the head of the line, at the counter.
  CustomerMovement& HeadAtCounter() {
    customers.MaxCounter = 1;
    Run(0.02);
    EXPECT_TRUE(
        RunUntil([&] { return Customer(0).CustomerCurrentStep == Helper::CurrentStep::OnCounter; }, 20.0));
    return Customer(0);
  }
  void StepOnPad() { world.SendTriggerEnter(tillEntity, player.player); }
  void StepOffPad() { world.SendTriggerExit(tillEntity, player.player); }
  float TillUnits() const { return tillCash.GetComponent<CashGenerator>()->totalCash; }

  static constexpr glm::vec3 kAway{-18.f, 0.f, 18.f};

  World world{11};
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kCustomerMap); }};
  PlayerRig player{world};
  Entity& floor = world.CreateEntity("Floor");
  Entity& mapManager = world.CreateEntity("MapManager");
  DataHandler& templates = mapManager.AddComponent<DataHandler>();
  StoreManager& stations = mapManager.AddComponent<StoreManager>();
  InstanceManager& registry = mapManager.AddComponent<InstanceManager>();
  GameFlowManager& flow = mapManager.AddComponent<GameFlowManager>();
  SoundManager& sounds = mapManager.AddComponent<SoundManager>();
  TableManager& tables = mapManager.AddComponent<TableManager>();

  Entity& counterEntity = world.CreateEntity("SaleCounter");
  Entity& counterTop = world.CreateEntity("CounterTop", &counterEntity);
  Entity& counterGuide = world.CreateEntity("Guide", &counterEntity);
  Counter& counter = counterEntity.AddComponent<Counter>();
  Entity& tillEntity = world.CreateEntity("Till");
  Entity& pad = world.CreateEntity("Pad", &tillEntity);
  Entity& cashier = world.CreateEntity("Cashier", &tillEntity);
  Entity& tillCash = world.CreateEntity("TillCash");
  SalePoint& till = tillEntity.AddComponent<SalePoint>();

  Entity& spawn = world.CreateEntity("Spawn");
  Entity& head = world.CreateEntity("LineHead");
  Entity& customerManagerEntity = world.CreateEntity("Customers");
  CustomerManager& customers = customerManagerEntity.AddComponent<CustomerManager>();
};

}  // namespace freshstand::testing
