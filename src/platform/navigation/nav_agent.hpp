#pragma once
// A walking entity steered over the world's navmesh (customers, workers, cars).
//
// SetDestination plans a path; each physics step the crowd steers every agent
// along its path, around the others and clear of the solids, and the agent
// moves its entity: through its Rigidbody's velocity when it has an enabled,
// non-kinematic one (the physics step then moves it and keeps it out of
// walls), otherwise by setting its transform. It turns to face the way it
// walks at angularSpeed.
//
// A destination inside a solid or off the floor is moved to the nearest point
// the agent can reach. An agent that makes no progress for a second re-plans,
// then steps aside; one held back within a body's width of its destination by
// someone standing on it counts as arrived. Arrived (within stoppingDistance,
// or 0.1 m), it stands and hasPath reads false; pushed away from its spot it
// walks back.
//
// Disabling the agent (or deactivating its entity) takes it out of the crowd
// and forgets its path; others stop avoiding it.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Navigation;
class Rigidbody;

class NavAgent final : public Component {
 public:
  float speed = 3.5f;            // top speed, metres per second
  float angularSpeed = 360.f;    // degrees per second when turning to face its velocity
  float acceleration = 8.f;      // metres per second squared, speeding up and braking
  float stoppingDistance = 0.f;  // arrives this far from the destination
  float radius = 0.35f;          // body radius kept from other agents
  float height = 2.f;
  // 0 is the most important, 99 the least: the less important agent of two
  // steers further out of the other's way.
  int avoidancePriority = 50;
  bool isStopped = false;  // true: brakes and holds its path; false again: walks on
  bool updateRotation = true;

  ~NavAgent() override;
  std::string_view TypeName() const override { return "NavAgent"; }

  // Plans a path to the point (its XZ). False when the agent is disabled.
  // Planning takes effect at the next physics step: pathPending until then.
  bool SetDestination(glm::vec3 target);
  // Forgets the destination and brakes.
  void ResetPath();
  // Moves the agent to the nearest mesh point to `position` at once, keeping
  // its destination. False when there is no mesh near it.
  bool Warp(glm::vec3 position);

  bool hasDestination() const { return hasDestination_; }
  // Where the agent is going: the requested point until the path is planned,
  // then the nearest reachable point to it.
  glm::vec3 destination() const { return destination_; }
  // Along the path to the destination. 0 without a destination; infinity
  // while the path is pending.
  float remainingDistance() const;
  // remainingDistance() > distance, without the path's corners while the
  // straight line to the path's end is clearly longer (an arrival check every frame).
  bool RemainsFartherThan(float distance) const;
  bool pathPending() const;
  // A planned path that the agent is walking (false after arrival).
  bool hasPath() const;
  // The path ends short of the requested point, which cannot be reached.
  bool isPathPartial() const { return partial_; }
  bool arrived() const { return hasDestination_ && arrived_; }
  glm::vec3 velocity() const { return velocity_; }
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Navigation;
  void Leave();
  // The entity's Rigidbody, looked up at the first physics step after the
  // agent is enabled (its entity's components are all attached by then), and
  // again if that body is destroyed.
  Rigidbody* Body();

  // The crowd parameters last sent, so that only a change is sent again.
  struct SentParams {
    float radius, height, acceleration, speed;
    int avoidancePriority;
    unsigned char flags;
    bool operator==(const SentParams&) const = default;
  };
  SentParams sentParams_{};
  bool paramsSent_ = false;
  Handle<Rigidbody> body_;
  glm::vec2 coasted_{0.f};  // walked at its velocity since the crowd last steered
  bool bodyLooked_ = false;
  bool hadBody_ = false;

  Navigation* nav_ = nullptr;  // set while registered
  int crowdIndex_ = -1;        // the agent's slot in the crowd, -1 when outside it

  // The path request, as the navigation sees it.
  glm::vec3 requested_{0.f};
  glm::vec3 destination_{0.f};
  bool hasDestination_ = false;
  bool requestDue_ = false;  // a new destination waits for the next step
  bool arrived_ = false;
  bool blocked_ = false;  // arrived short of the spot, someone on it
  bool partial_ = false;
  bool stoppedInCrowd_ = false;  // the crowd was told to brake for isStopped
  glm::vec3 velocity_{0.f};

  // Progress watch: where it stood when it last made headway, and since when.
  glm::vec2 progressAnchor_{0.f};
  float sinceProgress_ = 0.f;
  int unsticks_ = 0;              // steps of the unsticking ladder taken
  float unguardedSeconds_ = 0.f;  // walking without avoidance
  float sidestepSeconds_ = 0.f;
  glm::vec2 sidestep_{0.f};
};

}  // namespace freshstand
