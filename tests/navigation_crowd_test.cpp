// Navigation crowds: agents keeping apart, giving way by priority, and two
// queues with workers crossing for ten minutes without anyone stuck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "navigation_rig.hpp"

namespace freshstand {
namespace {

using testing::Flat;
using testing::FlatDistance;
using testing::kRadius;
using testing::kStep;
using testing::ShopFloor;

// --- The crowd -------------------------------------------------------------

TEST(NavigationCrowd, AgentsKeepApartAndClearOfFurniture) {
  ShopFloor shop;
  // Two files walking head-on through the gap between the tables.
  std::vector<NavAgent*> agents;
  // Both files use the same z values, -1.5, -0.5, 0.5 and 1.5, so each West agent has an East
  // agent coming straight at it along its own line.
  for (int i = 0; i < 4; ++i) {
    agents.push_back(&shop.Agent("West" + std::to_string(i), {-9.f, -1.5f + i}));
    agents.back()->SetDestination({9, 0, -1.5f + i});
    agents.push_back(&shop.Agent("East" + std::to_string(i), {9.f, -1.5f + i}));
    agents.back()->SetDestination({-9, 0, -1.5f + i});
  }
  float closest = 10.f;
  std::string cut;
  ASSERT_TRUE(shop.world.RunUntil(
      [&] {
        // The predicate measures as well as tests: it goes through all 28 pairs of the 8 agents
        // even once one is found still walking, so the closest approach is sampled whenever it
        // runs.
        bool all = true;
        for (std::size_t a = 0; a < agents.size(); ++a) {
          all = all && agents[a]->arrived();
          // The first overlap is kept and later ones are ignored, so the failure names the solid
          // that was hit first.
          if (cut.empty()) cut = shop.Overlapping(*agents[a]);
          for (std::size_t b = a + 1; b < agents.size(); ++b) {
            closest = std::min(closest, FlatDistance(agents[a]->entity().transform().position(),
                                                     agents[b]->entity().transform().position()));
          }
        }
        return all;
      },
      40.0, kStep))
      <<
      [&] {
        // GoogleTest evaluates the streamed message only when the assertion fails, so this lambda
        // runs after the timeout and describes the agents that had not arrived by then.
        std::string where;
        for (NavAgent* a : agents) {
          const glm::vec3 p = a->entity().transform().position();
          if (!a->arrived())
            where += a->entity().name() + " " + std::to_string(p.x) + "," + std::to_string(p.z) + " pend " +
                     std::to_string(a->pathPending()) + " path " + std::to_string(a->hasPath()) + " rem " +
                     std::to_string(a->remainingDistance()) + " dest " + std::to_string(a->destination().x) +
                     "," + std::to_string(a->destination().z) + " vel " +
                     std::to_string(glm::length(a->velocity())) + "\n";
        }
        return where;
      }();
  EXPECT_EQ(cut, "");
  // Two bodies touch at 0.70 m between centres; the factor 0.8 lets them press in to 0.56 m before
  // the test fails.
  EXPECT_GT(closest, 2 * kRadius * 0.8f);  // bodies never run into one another
}

// The lower number is the more important agent, which is how the test below picks the one that
// should keep its line.
struct PriorityCase {
  const char* name;
  int westPriority;
  int eastPriority;
};

class NavigationPriority : public ::testing::TestWithParam<PriorityCase> {};

// Two agents meet head-on in the open; whichever side the important one
// comes from, the other steps further aside.
TEST_P(NavigationPriority, TheLessImportantAgentGivesWay) {
  World world;
  world.CreateEntity("Floor").AddComponent<NavSurface>().size = {14, 6};
  // Sets the priority before any step runs. These agents get no collider or rigidbody, so what
  // moves them aside is the avoidance between agents.
  auto spawn = [&](const char* name, float x, int priority) -> NavAgent& {
    Entity& e = world.CreateEntity(name);
    e.transform().SetPosition({x, 0, 0});
    NavAgent& agent = e.AddComponent<NavAgent>();
    agent.avoidancePriority = priority;
    return agent;
  };
  NavAgent& west = spawn("West", -6, GetParam().westPriority);
  NavAgent& east = spawn("East", 6, GetParam().eastPriority);
  west.SetDestination({6, 0, 0});
  east.SetDestination({-6, 0, 0});
  // Both walks start and end at z = 0, so the largest absolute z seen on the way is how far an
  // agent stepped aside, to either side.
  float westAside = 0.f, eastAside = 0.f;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        westAside = std::max(westAside, std::abs(west.entity().transform().position().z));
        eastAside = std::max(eastAside, std::abs(east.entity().transform().position().z));
        return west.arrived() && east.arrived();
      },
      20.0, kStep));
  // The limit is 0.7 - 0.4 = 0.3 m, and taking the smaller of the two makes it hold for the
  // important agent as well.
  EXPECT_GT(std::min(westAside, eastAside), 2 * kRadius - 0.4f);  // both passed clear of the other
  // With priorities 0 and 99 this picks west, with 99 and 0 east, so one expectation serves both
  // cases.
  const float importantAside = GetParam().westPriority < GetParam().eastPriority ? westAside : eastAside;
  const float otherAside = GetParam().westPriority < GetParam().eastPriority ? eastAside : westAside;
  EXPECT_GT(otherAside, importantAside + 0.1f) << importantAside << " " << otherAside;
}

// The mirrored pair keeps a bias towards one side, or towards the agent created first, from
// passing as respect for priority.
INSTANTIATE_TEST_SUITE_P(Sides, NavigationPriority,
                         ::testing::Values(PriorityCase{"ImportantFromTheWest", 0, 99},
                                           PriorityCase{"ImportantFromTheEast", 99, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two queues of ten at the counters, whose front customer leaves for the door
// and joins the back every few seconds, and five workers crossing the floor
// between the furniture, for ten minutes: nobody stands still for 5 s short of
// where it is going.
TEST(NavigationCrowd, NoAgentIsStuckInTenMinutesOfQueuesAndCrossings) {
  ShopFloor shop;
  // The anchor is where the walker last counted as moving and anchorTime is when; the stall check
  // at the end of the frame loop measures from these two.
  struct Walker {
    NavAgent* agent;
    glm::vec3 goal{0.f};
    bool hasGoal = false;
    glm::vec2 anchor{0.f};
    double anchorTime = 0;
    double dwellUntil = 0;
    int queue = -1;  // -1 for the workers
    int place = 0;   // in the queue; 10 while walking to the door
  };
  std::vector<Walker> walkers;
  // Places are 1 m apart from z = -4.4, which is 0.6 m off the counter's front at z = -5, back to
  // z = 4.6 for place 9.
  auto slot = [](int queue, int place) {
    return glm::vec3(queue == 0 ? -7.f : 7.f, 0.f, -4.4f + static_cast<float>(place));
  };
  const glm::vec3 doors[2] = {{-1.5f, 0.f, 7.f}, {1.5f, 0.f, 7.f}};
  for (int q = 0; q < 2; ++q) {
    for (int i = 0; i < 10; ++i) {
      const glm::vec3 s = slot(q, i);
      Walker w{&shop.Agent("Customer" + std::to_string(q) + "_" + std::to_string(i), Flat(s)), s, true};
      w.queue = q;
      w.place = i;
      // Customers at 40 outrank workers at 60, so a worker crossing a queue is the one expected to
      // give way.
      w.agent->avoidancePriority = 40;
      walkers.push_back(w);
    }
  }
  const std::vector<glm::vec3> spots = {
      {-10.5f, 0, 5.5f}, {-10.5f, 0, -5.5f}, {10.5f, 0, 5.5f}, {10.5f, 0, -5.5f}, {-4, 0, 6},   {4, 0, 6},
      {-4, 0, -6},       {4, 0, -6},         {0, 0, 3.2f},     {-3.6f, 0, 0},     {3.6f, 0, 0}, {0, 0, -3.2f},
      {-9.5f, 0, 6.8f},  {9.5f, 0, -6.8f},   {-5, 0, 0},       {5, 0, 3}};
  for (int i = 0; i < 5; ++i) {
    Walker w{&shop.Agent("Worker" + std::to_string(i), Flat(spots[static_cast<std::size_t>(i)])), {}, false};
    w.agent->avoidancePriority = 60;
    w.agent->speed = 4.f;
    walkers.push_back(w);
  }
  // The goal must lie within 5 cm of the mesh, since a goal moved to some nearer free point could
  // not pass the reached test below. A failed ASSERT returns from this lambda alone: the walker
  // keeps its old goal and the test goes on.
  auto send = [&](Walker& w, glm::vec3 goal) {
    glm::vec3 onMesh;
    ASSERT_TRUE(shop.world.navigation().SamplePosition(goal, 0.05f, onMesh)) << goal.x << ", " << goal.z;
    w.goal = goal;
    w.hasGoal = true;
    w.agent->SetDestination(goal);
  };
  shop.Run(kStep);
  for (Walker& w : walkers) {
    if (w.queue >= 0) send(w, w.goal);
  }
  // Exact comparison works because a worker's goal is copied from this list. A worker that dwells
  // has no goal, so the spot it stands on counts as free.
  auto spotTaken = [&](std::size_t s) {
    for (const Walker& w : walkers) {
      if (w.queue < 0 && w.hasGoal && w.goal == spots[s]) return true;
    }
    return false;
  };

  std::vector<std::string> stuck;
  double nextLeave[2] = {4.0, 6.0};
  const double minutes = 10.0;
  for (double now = 0; now < minutes * 60.0; now += kStep) {
    shop.world.Frame(kStep);
    for (int q = 0; q < 2; ++q) {
      // Queue 0 moves up at about 4, 9 and 14 s, queue 1 at 6, 11 and 16 s, so the two do not
      // shuffle in the same frame.
      if (now < nextLeave[q]) continue;
      nextLeave[q] = now + 5.0;
      for (Walker& w : walkers) {
        if (w.queue != q) continue;
        // Places 0 to 9 become 10 and 0 to 8 in one pass. Whoever is already on the way to the
        // door has place 10 and is passed over.
        if (w.place == 0) {
          w.place = 10;  // off to the door
          send(w, doors[q]);
        } else if (w.place < 10) {
          --w.place;
          send(w, slot(q, w.place));
        }
      }
    }
    for (Walker& w : walkers) {
      NavAgent& a = *w.agent;
      const glm::vec3 at = a.entity().transform().position();
      // An agent also arrives when it ends at the nearest point to a blocked goal, so the distance
      // to the real goal is checked too.
      const bool reached = a.arrived() && FlatDistance(at, w.goal) <= 0.3f;
      if (reached && w.queue >= 0 && w.place == 10) {
        // At the door: back in at the end of the line.
        int last = -1;
        // With others in places 0 to 8 the returning customer gets 9; with nobody in line, last
        // stays -1 and it gets 0.
        for (const Walker& o : walkers) {
          if (o.queue == w.queue && o.place < 10) last = std::max(last, o.place);
        }
        w.place = last + 1;
        send(w, slot(w.queue, w.place));
      } else if (reached && w.queue < 0 && w.hasGoal) {
        w.hasGoal = false;
        w.dwellUntil = now + 1.0;
      } else if (w.queue < 0 && !w.hasGoal && now >= w.dwellUntil) {
        // A taken spot moves the choice on to the next, wrapping at the end. The search ends
        // because the other four workers can hold at most four of the 16 spots.
        std::size_t s =
            static_cast<std::size_t>(shop.world.random().Range(0, static_cast<int>(spots.size())));
        while (spotTaken(s)) s = (s + 1) % spots.size();
        send(w, spots[s]);
      }
      // The timer restarts after 0.1 m of movement from the anchor, without a goal, or at the
      // goal. Waiting in line is therefore no stall, while jittering on one spot for 5 s is.
      if (glm::distance(Flat(at), w.anchor) > 0.1f || !w.hasGoal ||
          (a.arrived() && FlatDistance(at, w.goal) <= 0.3f)) {
        w.anchor = Flat(at);
        w.anchorTime = now;
      } else if (now - w.anchorTime >= 5.0) {
        stuck.push_back(a.entity().name() + " at " + std::to_string(at.x) + ", " + std::to_string(at.z) +
                        " for " + std::to_string(now) + " s");
        w.anchorTime = now;  // one report per stall
      }
    }
  }
  std::string first;
  // Prints at most 30 stalls to keep the log readable; the count in the message covers them all.
  for (std::size_t i = 0; i < stuck.size() && i < 30; ++i) first += stuck[i] + "\n";
  EXPECT_TRUE(stuck.empty()) << stuck.size() << " stalls:\n" << first;
}

}  // namespace
}  // namespace freshstand
