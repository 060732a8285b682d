#pragma once
// A drive-thru for the tests: a straight lane along z with the window at the
// origin (Points 4 m apart behind it, the spawn point 20 m back, the exit
// 12 m ahead), the window's counter with its till and cash pile, and vehicle
// templates for a car and a drone of either customer type. Boxes are made
// here too: an `ItemPackage` with its four slot looks, as the packing table
// leaves one. The store is in memory, the map "JuiceMap". Nothing has
// started: a test configures what it needs, then runs frames.

#include <string>

#include "core/global_data.hpp"
#include "core/map/data_handler.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/store_manager.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "customer_rig.hpp"
#include "customers/car_movement.hpp"
#include "customers/cash_pile.hpp"
#include "customers/counter.hpp"
#include "customers/drive_thru_manager.hpp"
#include "customers/drive_thru_sale_point.hpp"
#include "platform/animation/animator.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/nav_surface.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"

namespace freshstand::testing {

inline constexpr double kLaneFrame = 0.02;  // one physics step per frame
inline constexpr float kBoxHeight = 0.5f;

// A closed box, as the packing table hands one on.
inline Entity& MakeBox(World& w, Entity* parent) {
  Entity& box = w.CreateEntity("Box", parent);
  box.AddComponent<PickupItems>().ItemType = Helper::ItemType::ItemPackage;
  auto& slots = box.AddComponent<PackageItem>();
  for (int i = 0; i < 4; ++i) slots.items.emplace_back(&w.CreateEntity("Slot" + std::to_string(i), &box));
  slots.isComplete = true;
  return box;
}

// A vehicle template: a kinematic agent with its hold, an order bubble and,
// for a drone, the flying body that carries the hold.
inline ObjectTemplate VehicleTemplate(std::string name, Helper::VehicleType kind, Helper::CustomerType type) {
  return {name, [name, kind, type](World& w, Entity* parent) -> Entity& {
            Entity& e = w.CreateEntity(name, parent);
            e.SetTag("Customer");
            e.AddComponent<Collider>().radius = 1.f;
            e.AddComponent<Rigidbody>().isKinematic = true;
            NavAgent& agent = e.AddComponent<NavAgent>();
            agent.speed = 8.f;
            agent.acceleration = 16.f;
            agent.radius = 1.f;
            agent.stoppingDistance = 0.2f;
            auto& car = e.AddComponent<CarMovement>();
            car.VehicleType = kind;
            car.CustomerType = type;
            Entity* holder = &e;
            if (kind == Helper::VehicleType::Drone) {
              Entity& body = w.CreateEntity("Body", &e);
              body.transform().SetLocalPosition({0.f, 1.5f, 0.f});
              car.DroneObject = &body;
              holder = &body;
            }
            car.Data[0].parent = &w.CreateEntity("Hold", holder);
            car.Data[0].offSetYForPackageItem = kBoxHeight;
            Entity& bubble = w.CreateEntity("OrderBubble", &e);
            car.OrderText = &w.CreateEntity("Text", &bubble).AddComponent<WorldLabel>();
            bubble.SetActive(false);
            return e;
          }};
}

struct DriveThruRig {
  static constexpr float kPointSpacing = 4.f;

  DriveThruRig() {
    floor.AddComponent<NavSurface>().size = {10.f, 60.f};
    registry.storeManager = &stations;
    stations.DriveThruCounter = &counter;

    windowEntity.transform().SetPosition({-3.f, 0.f, 0.f});
    counter.CounterID = Counter::kDriveThruCounterID;
    counter.AcceptType = Helper::ItemType::ItemPackage;
    counter.GeneratePosition = &counterTop;
    counter.stackData[0].parent = &counterTop;
    counter.stackData[0].offSetYForPackageItem = kBoxHeight;
    counter.MaxItem = 6;
    counter.Guide = &counterGuide;
    counterGuide.SetActive(false);

    till.ItemStorage = &counter;
    till.MoneyArea = &windowCash;
    till.Point = &pad;
    till.Cashier = &cashier;
    cashier.AddComponent<Animator>();
    cashier.SetActive(false);
    MakePile(world, windowCash);

    lane.SpawnPoint = &spawn;
    lane.Target = &window;
    lane.ExitPoint = &exit;
    spawn.transform().SetPosition({0.f, 0.f, -24.f});
    window.transform().SetPosition({0.f, 0.f, 0.f});
    exit.transform().SetPosition({0.f, 0.f, 16.f});
    for (int k = 0; k < 5; ++k) {
      Entity& point = world.CreateEntity("Point" + std::to_string(k));
      point.transform().SetPosition({0.f, 0.f, -kPointSpacing * static_cast<float>(k)});
      lane.Points.emplace_back(&point);
    }
    lane.CarTemplates = {VehicleTemplate("Car", Helper::VehicleType::Car, Helper::CustomerType::Normal)};
  }

  // Boxes on the window's counter, as a restore would lay them.
  void Stock(int n) {
    StackData& top = counter.stackData[0];
    for (int i = 0; i < n; ++i) {
      Entity& box = MakeBox(world, &counterTop);
      top.items.emplace_back(&box);
      top.count += 1;
      top.distanceY += kBoxHeight;
    }
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kLaneFrame) world.Frame(kLaneFrame);
  }
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    return world.RunUntil(done, maxSeconds, kLaneFrame);
  }

  CarMovement& Vehicle(std::size_t i) const { return *lane.AIList.at(i)->GetComponent<CarMovement>(); }
  // The first vehicle, standing at the window with its order shown.
  CarMovement& HeadAtWindow() {
    lane.MaxCounter = 0;
    Run(kLaneFrame);
    EXPECT_TRUE(
        RunUntil([&] { return Vehicle(0).CustomerCurrentStep == Helper::CurrentStep::OnCounter; }, 20.0));
    return Vehicle(0);
  }
  float WindowUnits() const { return windowCash.GetComponent<CashGenerator>()->totalCash; }
  glm::vec3 PointAt(std::size_t k) const { return lane.Points.at(k)->transform().position(); }

  World world{23};
  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kCustomerMap); }};
  Entity& floor = world.CreateEntity("Floor");
  Entity& mapManager = world.CreateEntity("MapManager");
  StoreManager& stations = mapManager.AddComponent<StoreManager>();
  InstanceManager& registry = mapManager.AddComponent<InstanceManager>();

  Entity& windowEntity = world.CreateEntity("DriveThruCounter");
  Entity& counterTop = world.CreateEntity("Top", &windowEntity);
  Entity& counterGuide = world.CreateEntity("Guide", &windowEntity);
  Counter& counter = windowEntity.AddComponent<Counter>();
  Entity& tillEntity = world.CreateEntity("WindowTill");
  Entity& pad = world.CreateEntity("Pad", &tillEntity);
  Entity& cashier = world.CreateEntity("Cashier", &tillEntity);
  Entity& windowCash = world.CreateEntity("WindowCash");
  DriveThruSalePoint& till = tillEntity.AddComponent<DriveThruSalePoint>();

  Entity& spawn = world.CreateEntity("Spawn");
  Entity& window = world.CreateEntity("Window");
  Entity& exit = world.CreateEntity("Exit");
  Entity& laneEntity = world.CreateEntity("Lane");
  DriveThruManager& lane = laneEntity.AddComponent<DriveThruManager>();
};

}  // namespace freshstand::testing
