#pragma once
// A 24 x 16 m shop floor inside walls, with tables, pillars, two counters and
// shelves, and walkers on it, for the navigation tests. Stepped headless on the
// World, one physics step per frame.

#include <string>

#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/nav_surface.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/world.hpp"

namespace freshstand::testing {

inline constexpr double kStep = 0.02;  // one frame of this length runs one physics step
inline constexpr float kRadius = 0.35f;

inline glm::vec2 Flat(glm::vec3 p) { return {p.x, p.z}; }
inline float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(Flat(a), Flat(b)); }

enum class Drive { Transform, Body };

// A 24 x 16 m floor inside walls, with tables, pillars, two counters and
// shelves: the shop most cases need.
struct ShopFloor {
  ShopFloor() {
    Entity& floor = world.CreateEntity("Floor");
    floor.AddComponent<NavSurface>().size = {24.f, 16.f};
    Box("WallNorth", {0, 7.8f}, {24, 0.4f});
    Box("WallSouth", {0, -7.8f}, {24, 0.4f});
    Box("WallEast", {11.8f, 0}, {0.4f, 16});
    Box("WallWest", {-11.8f, 0}, {0.4f, 16});
    Box("CounterA", {-7, -5.5f}, {3, 1});
    Box("CounterB", {7, -5.5f}, {3, 1});
    Box("TableA", {-2, 2}, {2, 1});
    Box("TableB", {2, 2}, {2, 1}, 30.f);
    Box("TableC", {-2, -2}, {2, 1}, -20.f);
    Box("TableD", {2, -2}, {2, 1});
    Box("ShelfWest", {-10, 0}, {1, 4});
    Box("ShelfEast", {10, 0}, {1, 4});
    Circle("PillarMiddle", {0, 0}, 0.5f);
    Circle("PillarNorth", {0, 5}, 0.4f);
    Circle("PillarSouth", {0, -5}, 0.4f);
  }

  Entity& Box(const std::string& name, glm::vec2 at, glm::vec2 size, float yawDegrees = 0.f) {
    Entity& e = world.CreateEntity(name);
    e.transform().SetPosition({at.x, 0.f, at.y});
    e.transform().SetLocalEulerAngles({0.f, yawDegrees, 0.f});
    Collider& c = e.AddComponent<Collider>();
    c.shape = ShapeKind::Box;
    c.size = size;
    return e;
  }
  Entity& Circle(const std::string& name, glm::vec2 at, float radius) {
    Entity& e = world.CreateEntity(name);
    e.transform().SetPosition({at.x, 0.f, at.y});
    Collider& c = e.AddComponent<Collider>();
    c.shape = ShapeKind::Circle;
    c.radius = radius;
    return e;
  }

  // A walker as maps build one: a kinematic or moving body with its collider.
  NavAgent& Agent(const std::string& name, glm::vec2 at, Drive drive = Drive::Transform) {
    Entity& e = world.CreateEntity(name);
    e.transform().SetPosition({at.x, 0.f, at.y});
    e.AddComponent<Collider>().radius = kRadius;
    e.AddComponent<Rigidbody>().isKinematic = drive == Drive::Transform;
    NavAgent& agent = e.AddComponent<NavAgent>();
    agent.radius = kRadius;
    return agent;
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStep) world.Frame(kStep);
  }
  // Steps until the agent arrives; false after maxSeconds.
  bool WalkUntilArrived(NavAgent& agent, double maxSeconds) {
    return world.RunUntil([&] { return agent.arrived(); }, maxSeconds, kStep);
  }
  // The solid the agent's body cuts into, if any (the name), or "".
  std::string Overlapping(const NavAgent& agent, float slack = 0.05f) {
    const FloorShape body = FloorShape::Circle(Flat(agent.entity().transform().position()), kRadius - slack);
    for (const SolidObstacle& solid : world.physics().SolidObstacles()) {
      if (Overlap(body, solid.shape)) return solid.entity->name();
    }
    return "";
  }

  World world{7};
};

}  // namespace freshstand::testing
