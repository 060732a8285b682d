// Transforms: a world pose asked for once is worked out again after any change
// up its chain, and comes out as if it had never been asked for before.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// A chain Root / Parent / Child with a second root to move things under.
struct Chain {
  World world;
  Entity& root = world.CreateEntity("Root");
  Entity& parent = world.CreateEntity("Parent", &root);
  Entity& child = world.CreateEntity("Child", &parent);
  Entity& other = world.CreateEntity("Other");
  Chain() {
    root.transform().SetLocalPosition({1, 0, 2});
    root.transform().SetLocalEulerAngles({0, 30, 0});
    parent.transform().SetLocalPosition({0, 1, 3});
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0.5f, 0, -1});
    other.transform().SetLocalPosition({-4, 0, 0});
    other.transform().SetLocalEulerAngles({0, -90, 0});
  }
};

TEST(Transforms, AWorldPoseFollowsEveryChangeUpItsChain) {
  struct Case {
    const char* what;
    std::function<void(Chain&)> change;
  };
  const Case cases[] = {
      {"the root moved",
       [](Chain& c) {
         c.root.transform().SetLocalPosition({5, 0, 5});
       }},
      {"the root turned",
       [](Chain& c) {
         c.root.transform().SetLocalEulerAngles({0, 120, 0});
       }},
      {"the parent scaled",
       [](Chain& c) {
         c.parent.transform().SetLocalScale({1, 3, 0.5f});
       }},
      {"the child moved itself",
       [](Chain& c) {
         c.child.transform().SetPosition({7, 0, 1});
       }},
      {"the child moved to another root", [](Chain& c) { c.child.SetParent(&c.other, false); }},
      {"the parent moved to another root", [](Chain& c) { c.parent.SetParent(&c.other, false); }},
      {"the parent made a root", [](Chain& c) { c.parent.SetParent(nullptr, false); }},
  };
  const glm::vec3 probe{3, 1, -2};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Chain asked;
    // Asked for before the change, so that whatever it keeps is from before.
    (void)asked.child.transform().position();
    (void)asked.child.transform().InverseTransformPoint(probe);
    (void)asked.parent.transform().InverseTransformPoint(probe);
    c.change(asked);
    Chain fresh;
    c.change(fresh);
    EXPECT_EQ(asked.child.transform().position(), fresh.child.transform().position());
    EXPECT_EQ(asked.child.transform().localToWorld(), fresh.child.transform().localToWorld());
    EXPECT_EQ(asked.child.transform().InverseTransformPoint(probe),
              fresh.child.transform().InverseTransformPoint(probe));
    EXPECT_EQ(asked.parent.transform().InverseTransformPoint(probe),
              fresh.parent.transform().InverseTransformPoint(probe));
  }
}

}  // namespace
}  // namespace freshstand
