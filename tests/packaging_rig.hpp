#pragma once
// The packaging pieces for tests: the box template (four slots, each with an
// orange and a strawberry look), and the package counter, table and pick-up
// added to the station rig's small juice map.

#include <string>

#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "customers/counter.hpp"
#include "platform/animation/animator.hpp"
#include "platform/world/world.hpp"
#include "station_rig.hpp"
#include "stations/package_pickup.hpp"
#include "stations/package_table.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand::testing {

inline constexpr float kBoxHeight = 0.4f;

// A box: marker ItemPackage, an animator for "CloseBox", four hidden slots.
inline ObjectTemplate BoxTemplate() {
  ObjectTemplate t;
  t.name = "Box";
  t.instantiate = [](World& w, Entity* parent) -> Entity& {
    Entity& box = w.CreateEntity("Box", parent);
    box.AddComponent<PickupItems>().ItemType = Helper::ItemType::ItemPackage;
    box.AddComponent<Animator>();
    auto& slots = box.AddComponent<PackageItem>();
    for (int i = 0; i < PackageTable::kItemsPerBox; ++i) {
      Entity& slot = w.CreateEntity("Slot" + std::to_string(i), &box);
      slot.transform().SetLocalPosition({i % 2 == 0 ? -0.2f : 0.2f, 0.05f, i < 2 ? 0.2f : -0.2f});
      slot.SetActive(false);
      auto& looks = slot.AddComponent<PackageItem>();
      looks.items.emplace_back(&w.CreateEntity("Orange", &slot));
      Entity& strawberry = w.CreateEntity("Strawberry", &slot);
      strawberry.SetActive(false);
      looks.items.emplace_back(&strawberry);
      slots.items.emplace_back(&slot);
    }
    return box;
  };
  return t;
}

// The station rig with the package counter (CounterID 1), the package table
// and its pick-up, registered in the station registry.
struct PackagingRig {
  explicit PackagingRig(World& w) : world(w) {
    rig.templates.ItemsData[Helper::ItemType::ItemPackage] = BoxTemplate();
    counter.CounterID = Counter::kPackageTableCounterID;
    counter.AcceptType = Helper::ItemType::Item;
    counter.GeneratePosition = &counterTop;
    counter.stackData[0].parent = &counterTop;
    counter.stackData[0].offsetY = kRigItemHeight;
    counter.MaxItem = 8;
    counter.Guide = &guide;
    counterEntity.transform().SetPosition({-3.f, 0.f, 0.f});
    counterTop.transform().SetLocalPosition({0.f, 1.f, 0.f});

    tableEntity.transform().SetPosition({0.f, 0.f, 3.f});
    boxPlace.transform().SetLocalPosition({-0.5f, 0.9f, 0.f});
    pickupEntity.transform().SetLocalPosition({0.5f, 0.9f, 0.f});
    pickup.stackData[0].parent = &pile;
    pickup.stackData[0].offSetYForPackageItem = kBoxHeight;
    table.IngredientsStack = &counter;
    table.PickupStack = &pickup;
    table.BoxGeneratePosition = &boxPlace;
    table.BoxPlaced = &place;
    table.PackageWorkerAnimator = &packer;

    rig.stations.PackageCounter = &counter;
    rig.stations.PackageBox = &pickup;
  }

  // Puts `n` drinks on the package counter as a drop does, then announces it.
  void Drop(int n, Helper::ItemType fruit = Helper::ItemType::Orange) {
    for (int i = 0; i < n; ++i) {
      Entity& drink = rig.MakeItem(Helper::ItemType::Item, fruit);
      drink.SetParent(&counterTop, true);
      if (fruit == Helper::ItemType::Strawberry) {
        GlobalData::SetIsStackHasStrawberry(GlobalData::IsStackHasStrawberry() + 1);
      }
      StackManager::Instance().GenerateStack(&drink, &counterTop, counter.stackData, 0,
                                             Helper::WorldSpace::Local);
    }
    SetShown(counter.Guide, false);
    GlobalEvents::InvokePackageTable();
  }

  // Puts `n` finished boxes on the pick-up's stack.
  void StackBoxes(int n) {
    for (int i = 0; i < n; ++i) {
      Entity* box = BoxTemplate().Instantiate(world, &pile);
      StackManager::Instance().GenerateStack(box, &place, pickup.stackData, 0, Helper::WorldSpace::Local);
    }
  }

  // The slots of the open box that show an item.
  int FilledSlots() const {
    const Entity* box = table.Box.get();
    const auto* slots = box ? box->GetComponent<PackageItem>() : nullptr;
    int n = 0;
    if (slots) {
      for (const Handle<Entity>& slot : slots->items) n += slot && slot->activeSelf() ? 1 : 0;
    }
    return n;
  }

  World& world;
  StationRig rig{world};
  Entity& counterEntity = world.CreateEntity("PackageCounter");
  Entity& counterTop = world.CreateEntity("Top", &counterEntity);
  Entity& guide = world.CreateEntity("Guide", &counterEntity);
  Counter& counter = counterEntity.AddComponent<Counter>();
  Entity& tableEntity = world.CreateEntity("PackageTable");
  Entity& boxPlace = world.CreateEntity("BoxPlace", &tableEntity);
  Entity& packerEntity = world.CreateEntity("Packer", &tableEntity);
  Animator& packer = packerEntity.AddComponent<Animator>();
  Entity& pickupEntity = world.CreateEntity("Pickup", &tableEntity);
  Entity& pile = world.CreateEntity("Pile", &pickupEntity);
  Entity& place = world.CreateEntity("Place", &pile);
  PackagePickup& pickup = pickupEntity.AddComponent<PackagePickup>();
  PackageTable& table = tableEntity.AddComponent<PackageTable>();
};

}  // namespace freshstand::testing
