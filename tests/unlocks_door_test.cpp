// The shop door: who opens it, and the first one out closes it.
#include <gtest/gtest.h>

#include <string>

#include "map_runtime_scenes.hpp"
#include "platform/animation/animator.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/world.hpp"
#include "unlocks/door_manager.hpp"

namespace freshstand {
namespace {

// Moves tagged walkers in and out of a door's trigger volume and reads the animator flag that
// DoorManager sets. A test alternates a change of position with one Step, in which the entry or
// exit is noticed. An entry with an accepted tag sets the flag, and the exit of such a walker
// clears it, whoever is still inside. The last test loads a small map to check that the animator
// reference is resolved.
constexpr double kStep = Time::kFixedDeltaTime;
constexpr glm::vec3 kOutside{0.f, 0.f, -10.f};

struct DoorRun {
  DoorRun() {
    Collider& volume = door.AddComponent<Collider>();
    volume.isTrigger = true;
    volume.radius = 1.5f;
    manager.DoorAnimator = &animator;
  }

  Entity& Walker(const std::string& tag) {
    // The counter keeps names distinct when two walkers share a tag, as with Customer1 and
    // Customer2.
    Entity& e = world.CreateEntity(tag + std::to_string(++walkers));
    e.SetTag(tag);
    e.transform().SetPosition(kOutside);
    e.AddComponent<Rigidbody>().isKinematic = true;
    e.AddComponent<Collider>().radius = 0.3f;
    return e;
  }
  void Step() { world.Frame(kStep); }
  bool Open() const { return animator.GetBool(DoorManager::kOpen); }

  World world{2};
  Entity& door = world.CreateEntity("MainDoor");
  Animator& animator = door.AddComponent<Animator>();
  DoorManager& manager = door.AddComponent<DoorManager>();
  int walkers = 0;
};

TEST(DoorManager, OpensForThePlayerAndCustomersOnly) {
  struct Case {
    const char* tag;
    bool opens;
  };
  const Case cases[] = {{"Player", true}, {"Customer", true}, {"Worker", false}, {"Untagged", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // A new door for each tag, so an earlier walker cannot have left it open.
    DoorRun run;
    Entity& walker = run.Walker(c.tag);
    run.Step();
    EXPECT_FALSE(run.Open());
    // 0.5 from the centre lies within the radius of 1.5, while kOutside is 10 away.
    walker.transform().SetPosition({0.5f, 0.f, 0.f});
    run.Step();
    EXPECT_EQ(run.Open(), c.opens);
    walker.transform().SetPosition(kOutside);
    run.Step();
    EXPECT_FALSE(run.Open());
  }
}

TEST(DoorManager, TheFirstOfTwoCustomersToLeaveClosesTheDoor) {
  DoorRun run;
  Entity& first = run.Walker("Customer");
  Entity& second = run.Walker("Customer");
  first.transform().SetPosition({0.5f, 0.f, 0.f});
  run.Step();
  ASSERT_TRUE(run.Open());
  second.transform().SetPosition({-0.5f, 0.f, 0.f});
  run.Step();
  EXPECT_TRUE(run.Open());
  first.transform().SetPosition(kOutside);
  run.Step();
  EXPECT_FALSE(run.Open()) << "no count of who is inside: the second is still there";
  // Ten more frames show that presence alone is not an entry. The second customer has to go out
  // and come back in before the door opens.
  for (int i = 0; i < 10; ++i) run.Step();
  EXPECT_FALSE(run.Open()) << "staying inside does not open it again";
  second.transform().SetPosition(kOutside);
  run.Step();
  second.transform().SetPosition({0.f, 0.f, 0.5f});
  run.Step();
  EXPECT_TRUE(run.Open()) << "the next entry opens it";
}

TEST(DoorManager, AMapWiresTheDoorToItsAnimator) {
  // The path "./Door" leads to the child of MainDoor, so the Animator sits on a child here, while
  // in DoorRun it shares the door's entity.
  constexpr const char* kMap = R"({
    "format": "freshstand-map", "version": 1, "name": "CashMap",
    "entities": [
      { "name": "MainDoor",
        "components": { "Collider": { "isTrigger": true, "radius": 1.5 }, "DoorManager": { "DoorAnimator": "./Door" } },
        "children": [ { "name": "Door", "components": { "Model": { "mesh": "Door" }, "Animator": {} } } ] }
    ] })";
  World world{1};
  const LoadResult loaded = LoadMapFromString(kMap, "door.json", world, testing::GameTypes());
  ASSERT_TRUE(loaded) << loaded.error;
  const auto* door = world.FindComponent<DoorManager>();
  ASSERT_NE(door, nullptr);
  // The map holds a single Animator, so the one found by type must be the one the path reached.
  EXPECT_EQ(door->DoorAnimator.get(), world.FindComponent<Animator>());
}

}  // namespace
}  // namespace freshstand
