#pragma once
// The navigation of one world: its navmesh and the crowd of agents on it.
//
// The world runs Step every physics step, after FixedUpdate and before the
// physics moves bodies (docs/architecture.md, "One frame"):
//   1. The mesh is built when the first agent or surface appears, and built
//      again when a NavSurface appears, moves or goes. Every 0.1 s the solids
//      are compared with those the mesh was built from; the tiles under a
//      solid that appeared, moved or went are rebuilt, and every walking agent
//      re-plans.
//   2. New destinations are planned, stopped agents brake, agents moved by
//      something else (the physics pushing a body, a teleport) are put where
//      their entities stand.
//   3. The crowd steers every agent (path following, avoidance, separation),
//      then each agent moves its entity and checks arrival and progress.
//
// Solids are the physics world's static solids, except those on or under an
// entity with a NavAgent or a Rigidbody (a walker, or a crate it carries, is
// no wall).

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/navigation/nav_mesh.hpp"
#include "platform/world/handle.hpp"

class dtCrowd;
class dtNavMeshQuery;

namespace freshstand {

class World;
class Entity;
class NavAgent;
class NavSurface;

class Navigation {
 public:
  static constexpr int kSolidCheckSteps = 5;  // physics steps between looks at the solids
  // Physics steps per crowd update (25 Hz): steering, avoidance and path
  // following are the navigation's main cost, and agents walking a step at
  // their last velocity in between keep moving smoothly and stay apart.
  static constexpr int kCrowdEverySteps = 2;
  static constexpr float kArriveDistance = 0.1f;

  explicit Navigation(World& world);
  ~Navigation();
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  void Step(float seconds);
  // Builds the whole mesh now from the surfaces and solids. False without a floor.
  bool Rebuild();

  // The nearest mesh point to `point` within `maxDistance` on the floor plane.
  bool SamplePosition(glm::vec3 point, float maxDistance, glm::vec3& out) const;
  // The corners of the path from `from` to the nearest reachable point to
  // `to`; false when either end is off the mesh. `complete` says whether the
  // path ends at the nearest mesh point to `to`.
  bool CalculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners,
                     bool* complete = nullptr) const;

  const NavMesh& mesh() const { return mesh_; }
  std::size_t agentCount() const { return agents_.size(); }

 private:
  friend class NavAgent;
  friend class NavSurface;
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };

  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  void Register(NavSurface& surface);
  void Unregister(NavSurface& surface);

  std::vector<FloorShape> CollectSolids() const;
  // Whether the solid walks or is carried (see the top), remembered per solid.
  bool SolidMoves(const Handle<Entity>& handle, const Entity& solid) const;
  std::vector<FloorBounds> CollectFloor() const;
  void CheckSolids();
  bool ResetCrowd(int capacity);
  void AddToCrowd(NavAgent& agent);
  void RemoveFromCrowd(NavAgent& agent);
  void ApplyParams(NavAgent& agent);
  // Points the crowd at the agent's destination (nearest reachable point).
  void RequestMove(NavAgent& agent);
  void BeforeCrowd(NavAgent& agent);
  void AfterCrowd(NavAgent& agent, float seconds);
  // A step without the crowd: an agent that moves its entity walks on at its
  // velocity (a body's physics does that by itself).
  void Coast(NavAgent& agent, float seconds);
  void WatchProgress(NavAgent& agent, float seconds);
  // In a straight line to a destination close by.
  bool FinalApproach(const NavAgent& agent) const;
  // Another agent stands on this one's destination.
  bool SpotTaken(const NavAgent& agent) const;
  void ReplanAll();
  // Drops the crowd's move target: the agent brakes to a stand.
  void Brake(NavAgent& agent);
  float RemainingDistance(const NavAgent& agent) const;
  bool RemainsFartherThan(const NavAgent& agent, float distance) const;
  bool PathPending(const NavAgent& agent) const;
  bool HasPath(const NavAgent& agent) const;
  bool Warp(NavAgent& agent, glm::vec3 position);
  // Nearest polygon and point, searching wider until one is found.
  bool Nearest(glm::vec3 point, float maxDistance, std::uint32_t& ref, glm::vec3& out) const;

  World& world_;
  NavMesh mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  int crowdCapacity_ = 0;
  int crowdCount_ = 0;  // agents in the crowd now
  struct SolidAnswer {
    Handle<Entity> entity;
    std::uint64_t stamp = 0;
    bool moves = false;
  };
  mutable std::unordered_map<const Entity*, SolidAnswer> solidAnswers_;
  std::vector<NavAgent*> agents_;      // enabled agents, in registration order
  std::vector<NavSurface*> surfaces_;  // enabled surfaces
  std::vector<FloorBounds> builtFloor_;
  std::vector<FloorShape> builtSolids_;
  bool surfacesChanged_ = false;
  std::uint64_t steps_ = 0;
  float crowdSeconds_ = 0.f;  // physics time since the crowd last steered
};

}  // namespace freshstand
