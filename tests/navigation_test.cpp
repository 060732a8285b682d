// Navigation: agents on the navmesh of a small shop floor with furniture,
// destinations inside solids, stop and resume, path state, maps that place
// agents, and rebuilds when solids and floors appear.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "navigation_rig.hpp"
#include "platform/maps/map_loader.hpp"
#include "platform/maps/type_registry.hpp"
#include "sim/game_session.hpp"

namespace freshstand {
namespace {

using testing::Drive;
using testing::Flat;
using testing::FlatDistance;
using testing::kStep;
using testing::ShopFloor;
// --- Reaching spots ------------------------------------------------------

struct DriveCase {
  const char* name;
  // Transform gives the rig's walker a kinematic body, Body a non-kinematic one; the same walk has
  // to succeed with both.
  Drive drive;
};

class NavigationReach : public ::testing::TestWithParam<DriveCase> {};

// One agent walks the spots in order, each leg starting where the last one ended. The ASSERTs stop
// the test at the first leg that fails, as later legs would start from the wrong place.
TEST_P(NavigationReach, ReachesEverySpotWithoutCuttingIntoFurniture) {
  ShopFloor shop;
  NavAgent& agent = shop.Agent("Walker", {-10.5f, -6.5f}, GetParam().drive);
  // Several spots are tight: {0, 1} is 0.5 m from the face of the middle pillar, which leaves a
  // body of radius 0.35 just 0.15 m, and the two at z = -4.4 are 0.6 m in front of the counters.
  const std::vector<glm::vec2> spots = {{10.5f, 6.5f},  {0, 3.2f},  {-3.5f, 0},  {3.5f, -0.5f},
                                        {-10.5f, 5.5f}, {7, -4.4f}, {-7, -4.4f}, {0, -6.5f},
                                        {10.8f, -6.8f}, {0, 1}};
  for (glm::vec2 spot : spots) {
    SCOPED_TRACE("spot " + std::to_string(spot.x) + ", " + std::to_string(spot.y));
    ASSERT_TRUE(agent.SetDestination({spot.x, 0, spot.y}));
    std::string cut;
    const bool arrived = shop.world.RunUntil(
        [&] {
          // Looks for a cut during the walk and not just at its end, so clipping a corner on the
          // way fails too. The rig shrinks the body by 0.05 m, so brushing a surface does not
          // count.
          if (cut.empty()) cut = shop.Overlapping(agent);
          return agent.arrived();
        },
        30.0, kStep);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(cut, "");
    // Arrival alone would also hold at the nearest free point to a blocked spot; the distance and
    // the full path show that the spot itself was reached.
    EXPECT_LE(FlatDistance(agent.entity().transform().position(), {spot.x, 0, spot.y}), 0.15f);
    EXPECT_FALSE(agent.isPathPartial());
  }
}

// The last argument turns the case name into the test's suffix; GoogleTest needs these to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drives, NavigationReach,
                         ::testing::Values(DriveCase{"Transform", Drive::Transform},
                                           DriveCase{"Body", Drive::Body}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Unreachable destinations -----------------------------------------------

struct UnreachableCase {
  const char* name;
  glm::vec2 target;
  glm::vec2 expected;  // the nearest point the agent can stand on
  // How far from the expected point, in metres on the floor plane, the agent may end.
  float tolerance;
};

class NavigationUnreachable : public ::testing::TestWithParam<UnreachableCase> {};

// A blocked goal still ends in a normal arrival: the agent walks to the closest point it can
// reach, drops its path and stays there.
TEST_P(NavigationUnreachable, EndsAtTheNearestReachablePoint) {
  ShopFloor shop;
  // A closed room in the north-east corner: floor inside, no way in.
  shop.Box("RoomWest", {6, 5.8f}, {0.4f, 4});
  // The two boxes meet at the corner x 5.8 to 6.2, z 3.8 to 4.2 and run into the north and east
  // walls, which closes the room.
  shop.Box("RoomSouth", {8.8f, 4}, {6, 0.4f});
  NavAgent& agent = shop.Agent("Walker", {-8, 2});
  const UnreachableCase& c = GetParam();
  ASSERT_TRUE(agent.SetDestination({c.target.x, 0, c.target.y}));
  ASSERT_TRUE(shop.WalkUntilArrived(agent, 30.0));
  const glm::vec3 at = agent.entity().transform().position();
  EXPECT_LE(glm::distance(Flat(at), c.expected), c.tolerance) << at.x << ", " << at.z;
  EXPECT_EQ(shop.Overlapping(agent), "");
  EXPECT_FALSE(agent.hasPath());
  // The distance is measured to the point the goal was moved to. OffTheFloor asks for z = 30 and
  // ends near z = 7.2, so measured to the request it would be almost 23 m.
  EXPECT_LE(agent.remainingDistance(), 0.2f);
  // It stays there: nothing to re-plan towards.
  shop.Run(1.0);
  // The second before this lets the agent brake, so the 0.05 m below measures drift and not the
  // end of the walk.
  const glm::vec3 before = agent.entity().transform().position();
  shop.Run(3.0);
  EXPECT_LE(FlatDistance(agent.entity().transform().position(), before), 0.05f);
}

// The expected points are the solid's face plus 0.4 m of clearance: 0.5 + 0.4 = 0.9 for the
// pillar, 7.6 - 0.4 = 7.2 for the north wall. Targets lie off centre so that one side is clearly
// nearest; from {9, 6} the way out south is 2.6 m and west 3.6 m.
INSTANTIATE_TEST_SUITE_P(Targets, NavigationUnreachable,
                         ::testing::Values(
                             // TableA spans x -3..-1, z 1.5..2.5: the nearest side is its south edge.
                             UnreachableCase{"InsideATable", {-2, 1.6f}, {-2, 1.5f - 0.4f}, 0.2f},
                             UnreachableCase{"InsideAPillar", {0, 0.3f}, {0, 0.5f + 0.4f}, 0.2f},
                             UnreachableCase{"InsideAWall", {-4, 7.9f}, {-4, 7.6f - 0.4f}, 0.2f},
                             UnreachableCase{"OffTheFloor", {-4, 30}, {-4, 7.6f - 0.4f}, 0.2f},
                             UnreachableCase{"InsideAClosedRoom", {9, 6}, {9, 3.8f - 0.4f}, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationUnreachableRoom, ThePathIsPartial) {
  ShopFloor shop;
  shop.Box("RoomWest", {6, 5.8f}, {0.4f, 4});
  shop.Box("RoomSouth", {8.8f, 4}, {6, 0.4f});
  NavAgent& agent = shop.Agent("Walker", {-8, 2});
  agent.SetDestination({9, 0, 6});
  // Five steps are enough to plan but not to walk there, so the flag is read while the path is
  // still in use.
  shop.Run(0.1);
  EXPECT_TRUE(agent.isPathPartial());
  EXPECT_LT(agent.destination().z, 4.f);  // moved out of the room
}

// --- Stop, resume and the path state -----------------------------------------

TEST(NavigationAgent, StopsAndResumesOnTheSamePath) {
  ShopFloor shop;
  NavAgent& agent = shop.Agent("Walker", {-10.5f, -6.5f});
  agent.SetDestination({10.5f, 0, 6.5f});
  shop.Run(2.0);
  // Makes sure the agent is really under way; otherwise the stop below would prove nothing.
  ASSERT_GT(glm::length(agent.velocity()), 2.f);

  agent.isStopped = true;
  shop.Run(1.0);  // brakes at the agent's acceleration
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
  const glm::vec3 heldAt = agent.entity().transform().position();
  // Taken once the agent is at rest, so that any later change means the path was altered or the
  // agent crept on.
  const float remaining = agent.remainingDistance();
  shop.Run(3.0);
  EXPECT_LE(FlatDistance(agent.entity().transform().position(), heldAt), 0.01f);
  // Stopping keeps the destination and does not count as arriving, unlike ResetPath, which gives
  // the destination up.
  EXPECT_TRUE(agent.hasDestination());
  EXPECT_FALSE(agent.arrived());
  EXPECT_NEAR(agent.remainingDistance(), remaining, 0.05f);

  // No new SetDestination here: clearing the flag has to be enough to finish the walk.
  agent.isStopped = false;
  ASSERT_TRUE(shop.WalkUntilArrived(agent, 30.0));
  EXPECT_LE(FlatDistance(agent.entity().transform().position(), {10.5f, 0, 6.5f}), 0.15f);
}

// The two queries must agree for any limit at any moment of a walk, so they are compared before
// the first step, while the path is pending, on the way and after arrival.
TEST(NavigationAgent, RemainsFartherThanAnswersAsTheRemainingDistanceDoes) {
  struct Case {
    const char* name;
    glm::vec3 goal;
    // Adds solids to the shop before the agent is created, so the closed room is there when the
    // path is planned.
    std::function<void(ShopFloor&)> extra;
  };
  const Case cases[] = {
      {"round the furniture", {10.5f, 0, 6.5f}, [](ShopFloor&) {}},
      {"into a closed room: a partial path",
       {9, 0, 6},
       [](ShopFloor& shop) {
         shop.Box("RoomWest", {6, 5.8f}, {0.4f, 4});
         shop.Box("RoomSouth", {8.8f, 4}, {6, 0.4f});
       }},
  };
  // The limits run from 0 to 40 m, above the 24.7 m straight line to the first goal, so the
  // answers flip at different points of the walk.
  const float limits[] = {0.f, 0.05f, 0.2f, 0.5f, 1.f, 2.f, 5.f, 10.f, 40.f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShopFloor shop;
    c.extra(shop);
    NavAgent& agent = shop.Agent("Walker", {-10.5f, -6.5f});
    agent.SetDestination(c.goal);
    int checked = 0;
    // Stops after 1500 frames, 30 s of walking, so an agent that fails to arrive cannot hang the
    // test.
    for (int frame = 0; frame < 1500 && !agent.arrived(); ++frame) {
      for (float limit : limits) {
        ASSERT_EQ(agent.RemainsFartherThan(limit), agent.remainingDistance() > limit)
            << "frame " << frame << ", limit " << limit << ", remaining " << agent.remainingDistance();
      }
      ++checked;
      shop.world.Frame(kStep);
    }
    // Guards against an empty proof: had the agent arrived at once, the loop would have compared
    // next to nothing.
    EXPECT_GT(checked, 100);
    for (float limit : limits) EXPECT_EQ(agent.RemainsFartherThan(limit), agent.remainingDistance() > limit);
  }
}

TEST(NavigationAgent, RemainingDistanceFollowsThePathAndHasPathEndsOnArrival) {
  ShopFloor shop;
  NavAgent& agent = shop.Agent("Walker", {0, -1.2f});
  // Without a destination the distance reads 0, the same as after ResetPath, so a caller has to
  // ask hasDestination() to tell this from being there.
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_EQ(agent.remainingDistance(), 0.f);

  // Straight north through the middle pillar and between the tables.
  const glm::vec3 goal{0, 0, 1.2f};
  agent.SetDestination(goal);
  EXPECT_TRUE(agent.pathPending());
  // A pending path reads as infinitely far, so code that waits for a small remaining distance
  // cannot take a new order for a finished one.
  EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
  shop.Run(kStep);
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  std::vector<glm::vec3> corners;
  // Works the route out separately from the agent, to give its remaining distance something to be
  // compared with.
  ASSERT_TRUE(shop.world.navigation().CalculatePath(agent.entity().transform().position(), goal, corners));
  float around = 0.f;
  for (std::size_t i = 1; i < corners.size(); ++i) around += FlatDistance(corners[i - 1], corners[i]);
  // The straight line is 2.4 m. Keeping 0.4 m off the pillar means rounding a circle of 0.9 m,
  // ideally about 3.1 m in all, so 2.7 separates the two.
  EXPECT_GT(around, 2.4f + 0.3f);  // longer than the straight line through the pillar
  EXPECT_NEAR(agent.remainingDistance(), around, 0.15f);

  float last = agent.remainingDistance();
  bool shrinking = true;
  ASSERT_TRUE(shop.world.RunUntil(
      [&] {
        const float now = agent.remainingDistance();
        // Compares neighbouring steps and allows 0.05 m of growth for small corrections. The
        // arrival step is left out, because the path is gone by then.
        if (!agent.arrived() && now > last + 0.05f) shrinking = false;
        last = now;
        return agent.arrived();
      },
      10.0, kStep));
  EXPECT_TRUE(shrinking);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending());
  EXPECT_LE(agent.remainingDistance(), Navigation::kArriveDistance);

  agent.SetDestination({-10.5f, 0, 6.5f});
  shop.Run(0.5);
  // Gives up the walk half a second in; the agent then brakes to rest and reads as if it had no
  // order.
  agent.ResetPath();
  shop.Run(1.0);
  EXPECT_FALSE(agent.hasDestination());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0.f);
  EXPECT_LT(glm::length(agent.velocity()), 0.01f);
}

// The agent counts as arrived about 1.5 m from the goal and then still has to brake, so the
// resting distance is allowed to be up to 0.5 m less than that.
TEST(NavigationAgent, StoppingDistanceEndsTheWalkShortOfTheGoal) {
  ShopFloor shop;
  NavAgent& agent = shop.Agent("Walker", {-6, 6});
  agent.stoppingDistance = 1.5f;
  agent.SetDestination({6, 0, 6});
  ASSERT_TRUE(shop.WalkUntilArrived(agent, 20.0));
  shop.Run(1.0);  // brakes
  const float left = FlatDistance(agent.entity().transform().position(), {6, 0, 6});
  EXPECT_GT(left, 1.0f);
  EXPECT_LT(left, 1.6f);
}

TEST(NavigationAgent, DisabledItLeavesTheCrowdAndForgetsItsPath) {
  ShopFloor shop;
  NavAgent& agent = shop.Agent("Walker", {-6, 6});
  agent.SetDestination({6, 0, 6});
  shop.Run(1.0);
  ASSERT_TRUE(agent.isOnNavMesh());
  agent.SetEnabled(false);
  const glm::vec3 at = agent.entity().transform().position();
  shop.Run(1.0);
  // An exact comparison is meant: a disabled agent may not be moved at all, not even to brake.
  EXPECT_EQ(agent.entity().transform().position(), at);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasDestination());
  // A disabled agent refuses the order and reports it, so the caller can tell that nothing will
  // happen.
  EXPECT_FALSE(agent.SetDestination({0, 0, 6}));
  EXPECT_EQ(shop.world.navigation().agentCount(), 0u);

  agent.SetEnabled(true);
  // Disabling dropped the old destination, so the agent needs a new one before it walks again.
  ASSERT_TRUE(agent.SetDestination({6, 0, 6}));
  EXPECT_TRUE(shop.WalkUntilArrived(agent, 20.0));
}

TEST(NavigationAgent, AnAgentPlacedElsewhereWalksOnFromThere) {
  ShopFloor shop;
  NavAgent& agent = shop.Agent("Walker", {-10.5f, -6.5f});
  agent.SetDestination({10.5f, 0, 6.5f});
  shop.Run(1.0);
  // Taken from the pool and put at the door, as a spawner does.
  agent.entity().transform().SetPosition({0, 0, 7});
  // The transform was set directly and not through Warp, so this step must take over the new
  // position and not pull the agent back to the old one. The 0.1 m below leaves room for one step
  // of walking.
  shop.Run(kStep);
  EXPECT_LE(FlatDistance(agent.entity().transform().position(), {0, 0, 7}), 0.1f);
  // The destination was given before the move and still holds; the agent has to plan again from
  // the door.
  ASSERT_TRUE(shop.WalkUntilArrived(agent, 20.0));
  EXPECT_LE(FlatDistance(agent.entity().transform().position(), {10.5f, 0, 6.5f}), 0.15f);

  // Put inside a table, it is moved out to the nearest free floor.
  ASSERT_TRUE(agent.Warp({-2, 0, 2.3f}));
  EXPECT_EQ(shop.Overlapping(agent), "");
  // z = 2.3 is 0.2 m inside the table's north edge, so the way out is north, to 2.5 + 0.4 = 2.9.
  // No step runs after Warp, so the move has to be immediate.
  EXPECT_NEAR(agent.entity().transform().position().z, 2.5f + 0.4f, 0.15f);
}

TEST(NavigationAgent, HandlesReadEmptyWhenTheMapUnloads) {
  ShopFloor shop;
  Entity& level = shop.world.CreateEntity("Level");
  // The walker is a child of Level and goes with it when the scene is destroyed.
  Entity& walker = shop.world.CreateEntity("Walker", &level);
  walker.transform().SetPosition({-6, 0, 6});
  Handle<NavAgent> agent = walker.AddComponent<NavAgent>();
  agent->SetDestination({6, 0, 6});
  shop.Run(0.5);
  shop.world.DestroyScene(shop.world.activeScene());
  // Checked without a step in between: the handle must read empty as soon as the scene is
  // destroyed, or later code would use an agent that is gone.
  EXPECT_FALSE(agent);
  EXPECT_EQ(shop.world.navigation().agentCount(), 0u);
  shop.Run(0.5);  // the navigation steps on with nothing in it
}

TEST(NavigationMap, AMapPlacesTheFloorAndAnAgentThatWalksIt) {
  TypeRegistry types;
  // The game's types are registered before the load, which is given the registry along with the
  // text.
  RegisterGameTypes(types);
  World world;
  // The table covers z -3 to 3 of a floor that covers -4 to 4, so the straight way from x = -4 to
  // 4 is blocked and a strip 1 m wide is left on either side.
  const std::string text = R"({"format": "freshstand-map", "version": 1, "name": "Walk", "entities": [
      {"name": "Floor", "position": [0, 0, 0], "components": {"NavSurface": {"size": [12, 8], "agentRadius": 0.3}}},
      {"name": "Table", "position": [0, 0, 0], "components": {"Collider": {"shape": "Box", "size": [2, 6]}}},
      {"name": "Customer", "position": [-4, 0, 0], "components": {
        "Rigidbody": {"isKinematic": true}, "Collider": {"radius": 0.3},
        "NavAgent": {"speed": 2.5, "angularSpeed": 180, "acceleration": 6, "stoppingDistance": 0.5,
                     "radius": 0.3, "height": 1.8, "avoidancePriority": 20, "isStopped": false,
                     "updateRotation": true}}}]})";
  const LoadResult result = LoadMapFromString(text, "walk.json", world, types);
  ASSERT_TRUE(result.ok) << result.error;
  Handle<NavAgent> agent = world.FindRoot("Customer")->GetComponent<NavAgent>();
  EXPECT_EQ(agent->speed, 2.5f);
  EXPECT_EQ(agent->avoidancePriority, 20);
  EXPECT_EQ(agent->stoppingDistance, 0.5f);
  agent->SetDestination({4, 0, 0});
  ASSERT_TRUE(world.RunUntil([&] { return agent->arrived(); }, 20.0, kStep));
  // The predicate stays false, so this simply runs one second of steps.
  world.RunUntil([] { return false; }, 1.0, kStep);  // brakes
  const glm::vec3 at = agent->entity().transform().position();
  EXPECT_NEAR(FlatDistance(at, {4, 0, 0}), 0.5f, 0.2f);
  // Above 0.5 means the agent faces within 60 degrees of +x, its direction of travel.
  EXPECT_GT(agent->entity().transform().forward().x, 0.5f);  // faces the way it walked
  // The radius written on the map's NavSurface has to reach the mesh settings, as it decides how
  // far paths keep from solids.
  EXPECT_EQ(world.navigation().mesh().settings().agentRadius, 0.3f);

  world.DestroyScene(world.activeScene());
  EXPECT_FALSE(agent);
}

// --- Rebuilds --------------------------------------------------------------

TEST(NavigationRebuild, ASolidPlacedOnThePathIsWalkedRound) {
  ShopFloor shop;
  NavAgent& agent = shop.Agent("Walker", {-6, 5.5f});
  agent.SetDestination({6, 0, 5.5f});
  shop.Run(0.5);
  std::vector<glm::vec3> corners;
  // Measures the route between the two ends on the mesh as it is now, whatever the agent is doing.
  // It uses EXPECT because an ASSERT returns no value and would not compile in a lambda that
  // returns a float.
  auto pathLength = [&] {
    EXPECT_TRUE(shop.world.navigation().CalculatePath({6, 0, 5.5f}, {-6, 0, 5.5f}, corners));
    float length = 0.f;
    for (std::size_t i = 1; i < corners.size(); ++i) length += FlatDistance(corners[i - 1], corners[i]);
    return length;
  };
  const float openWay = pathLength();
  // tilesBuilt() is a running total, so the work caused by the new wall is the difference from
  // this value.
  const int tilesBefore = shop.world.navigation().mesh().tilesBuilt();
  // A crate wall drops across the way (x = 0.8, from the north wall to z = 3.5).
  Entity& wall = shop.Box("NewWall", {0.8f, 5.6f}, {0.4f, 4.2f});
  std::string cut;
  ASSERT_TRUE(shop.world.RunUntil(
      [&] {
        if (cut.empty()) cut = shop.Overlapping(agent);
        return agent.arrived();
      },
      20.0, kStep));
  EXPECT_EQ(cut, "");
  EXPECT_LE(FlatDistance(agent.entity().transform().position(), {6, 0, 5.5f}), 0.15f);
  const int patched = shop.world.navigation().mesh().tilesBuilt() - tilesBefore;
  EXPECT_GT(patched, 0);
  EXPECT_LT(patched, shop.world.navigation().mesh().tileCount());  // only the tiles under it

  EXPECT_GT(pathLength(), openWay + 1.f);

  // Taken away, the short way is open again.
  shop.world.Destroy(wall);
  // Gives the mesh time to take the removal in; the way must then match its first length to within
  // 0.05 m.
  shop.Run(0.2);
  EXPECT_NEAR(pathLength(), openWay, 0.05f);
}

TEST(NavigationRebuild, WhatWalkersCarryIsNoWall) {
  ShopFloor shop;
  NavAgent& worker = shop.Agent("Worker", {-6, 5.5f});
  // The crate hangs on the worker, so its collider moves with the worker's body. Treated as
  // furniture, it would block the worker's own floor.
  Entity& crate = shop.world.CreateEntity("Crate", &worker.entity());
  crate.transform().SetLocalPosition({0, 1, 0.5f});
  Collider& box = crate.AddComponent<Collider>();
  box.shape = ShapeKind::Box;
  box.size = {0.6f, 0.6f};
  worker.SetDestination({6, 0, 5.5f});
  shop.Run(0.2);
  // Counted after 0.2 s, once the shop's own mesh is built, so any later rise would come from the
  // moving crate.
  const int tiles = shop.world.navigation().mesh().tilesBuilt();
  ASSERT_TRUE(shop.WalkUntilArrived(worker, 20.0));
  EXPECT_EQ(shop.world.navigation().mesh().tilesBuilt(), tiles);
  glm::vec3 under;
  // The crate rides 1 m up and the range is 0.01 m, so this expects free floor directly below it,
  // with its height not counted.
  EXPECT_TRUE(shop.world.navigation().SamplePosition(crate.transform().position(), 0.01f, under));
}

TEST(NavigationRebuild, AFloorThatOpensCanBeWalkedOn) {
  ShopFloor shop;
  // A terrace beyond the east wall, with a gap in the wall to reach it.
  NavAgent& agent = shop.Agent("Walker", {8, 6});
  shop.Run(0.1);
  glm::vec3 onTerrace;
  // {16, 6} is 4 m past the floor's edge at x = 12, so a search of 1 m must find nothing until the
  // terrace exists.
  EXPECT_FALSE(shop.world.navigation().SamplePosition({16, 0, 6}, 1.f, onTerrace));

  Entity& terrace = shop.world.CreateEntity("Terrace");
  terrace.transform().SetPosition({16, 0, 5});
  terrace.AddComponent<NavSurface>().size = {8, 6};
  // The wall is 16 m long, so centred on z = -3 it ends at z = 5 and leaves a gap of 2.6 m up to
  // the north wall's face at 7.6. The terrace starts at x = 12, right where the shop floor ends.
  shop.world.FindRoot("WallEast")->transform().SetPosition({11.8f, 0, -3});  // the wall now leaves z > 5 open
  // The order comes before any step has run with the new floor, so the agent must end on the
  // terrace and not at the nearest point of the old floor.
  agent.SetDestination({16, 0, 6});
  ASSERT_TRUE(shop.WalkUntilArrived(agent, 20.0));
  EXPECT_LE(FlatDistance(agent.entity().transform().position(), {16, 0, 6}), 0.15f);
}

}  // namespace
}  // namespace freshstand
