// Weak handles: they read empty once their target is destroyed or its map unloaded.
#include <gtest/gtest.h>

#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// Checks that a handle follows its target's life: it tests true while the target exists and false
// after a destroy call or a scene unload, with no frame needed in between. Marker is an empty
// component that gives the tests something to hold beside an entity.
class Marker : public Component {};

TEST(Handles, ReadEmptyAfterDestructionAndSceneUnload) {
  // One world serves all the cases. The first case destroys only E, so its P stays in scene 7
  // until the last case unloads that scene.
  World world;
  struct Case {
    const char* what;
    std::function<void(World&, Entity&)> remove;
  };
  const std::vector<Case> cases = {
      {"entity destroyed", [](World& w, Entity& e) { w.Destroy(e); }},
      {"parent destroyed", [](World& w, Entity& e) { w.Destroy(*e.parent()); }},
      {"map unloaded", [](World& w, Entity& e) { w.DestroyScene(e.scene()); }},
  };
  for (const Case& c : cases) {
    world.SetActiveScene(7);
    Entity& parent = world.CreateEntity("P");
    Entity& e = world.CreateEntity("E", &parent);
    Marker& m = e.AddComponent<Marker>();
    Handle<Entity> he = e;
    Handle<Marker> hm = m;
    Handle<Component> hc = hm;  // upcast shares the target
    ASSERT_TRUE(he && hm && hc) << c.what;
    // From here e and m refer to destroyed objects, so only the handles may be used.
    c.remove(world, e);
    EXPECT_FALSE(he) << c.what;
    EXPECT_FALSE(hm) << c.what;
    EXPECT_FALSE(hc) << c.what;
    EXPECT_EQ(he.get(), nullptr) << c.what;
  }
}

TEST(Handles, StayValidAcrossAFrameAndCompareByTarget) {
  World world;
  Entity& a = world.CreateEntity("A");
  Entity& b = world.CreateEntity("B");
  Handle<Entity> ha = a, ha2 = &a, hb = b, none;
  world.Frame(0.02);
  EXPECT_TRUE(ha == ha2);
  EXPECT_FALSE(ha == hb);
  world.Destroy(a);
  world.Destroy(b);
  EXPECT_TRUE(ha == none);  // two gone objects compare equal to an empty handle
}

TEST(Handles, ComponentDestroyedAloneLeavesItsEntity) {
  World world;
  Entity& e = world.CreateEntity("E");
  Handle<Marker> hm = e.AddComponent<Marker>();
  world.Destroy(*hm);
  EXPECT_FALSE(hm);
  EXPECT_EQ(e.GetComponent<Marker>(), nullptr);
  EXPECT_EQ(world.FindRoot("E"), &e);
}

TEST(Handles, PersistentEntitiesSurviveTheirMapsUnload) {
  World world;
  world.SetActiveScene(1);
  Entity& keep = world.CreateEntity("Keep");
  Handle<Entity> h = keep;
  // Both entities are created in scene 1, and only the marked one may outlive DestroyScene(1).
  world.MarkPersistent(keep);
  world.CreateEntity("Gone");
  world.DestroyScene(1);
  EXPECT_TRUE(h);
  EXPECT_EQ(world.FindRoot("Gone"), nullptr);
}

}  // namespace
}  // namespace freshstand
