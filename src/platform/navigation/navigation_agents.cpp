// Navigation, the agents' half: crowd parameters, path requests, moving the
// entities, arrival, the progress watch and the path state agents report.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/navigation/navigation_detail.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

using navigation_detail::Flat;
using navigation_detail::kAvoidanceBands;
using navigation_detail::ToDetour;
using navigation_detail::WalkFilter;

namespace {

constexpr int kPathCorners = 32;
// Progress watch: headway below this within kNoProgressSeconds counts as none.
constexpr float kProgressDistance = 0.25f;
constexpr float kNoProgressSeconds = 1.f;
constexpr float kUnguardedSeconds = 1.5f;
// The last stretch in a straight line to the destination is walked without
// avoidance: the crowd's avoidance keeps a body's radius from the mesh edge,
// which the mesh already keeps from the walls, so a spot by a wall or a
// counter could never be reached. Bodies still keep apart.
constexpr float kFinalApproachDistance = 1.5f;
constexpr float kSidestepSeconds = 0.6f;
constexpr float kPushedAwayDistance = 0.3f;  // an arrived agent pushed this far walks back

float WrapAngle(float radians) {
  constexpr float twoPi = 6.28318530718f;
  radians = std::fmod(radians + 3.14159265359f, twoPi);
  if (radians < 0) radians += twoPi;
  return radians - 3.14159265359f;
}

}  // namespace

void Navigation::ApplyParams(NavAgent& agent) {
  // Walking, it steers round the others and keeps its distance from them;
  // on the last stretch and standing it only keeps bodies apart, so that a
  // line of people at 1 m does not push itself apart.
  const bool walking = agent.hasDestination_ && !agent.arrived_ && !FinalApproach(agent);
  unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (walking) flags |= DT_CROWD_SEPARATION;
  if (walking && agent.unguardedSeconds_ <= 0.f) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  const NavAgent::SentParams wanted{
      agent.radius, agent.height, agent.acceleration, agent.speed, agent.avoidancePriority, flags};
  // The crowd keeps what it was told: only a change is sent.
  if (agent.paramsSent_ && agent.sentParams_ == wanted) return;
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, agent.radius);
  p.height = std::max(0.1f, agent.height);
  p.maxAcceleration = std::max(0.f, agent.acceleration);
  p.maxSpeed = std::max(0.f, agent.speed);
  p.collisionQueryRange = p.radius * 8.f;
  p.pathOptimizationRange = p.radius * 15.f;
  p.updateFlags = flags;
  const int band = std::clamp(agent.avoidancePriority / 25, 0, kAvoidanceBands - 1);
  p.obstacleAvoidanceType = static_cast<unsigned char>(band);
  p.separationWeight = 0.5f + 0.5f * static_cast<float>(band);
  p.queryFilterType = 0;
  p.userData = &agent;
  crowd_->updateAgentParameters(agent.crowdIndex_, &p);
  agent.sentParams_ = wanted;
  agent.paramsSent_ = true;
}

void Navigation::AddToCrowd(NavAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ >= 0) return;
  if (crowdCount_ >= crowdCapacity_) {
    // Grows the crowd; everyone is added again, this agent with them.
    ResetCrowd(crowdCapacity_ * 2);
    return;
  }
  std::uint32_t ref = 0;
  glm::vec3 at;
  const glm::vec3 position = agent.entity().transform().position();
  if (!Nearest(position, std::numeric_limits<float>::max(), ref, at)) return;
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, agent.radius);
  p.height = std::max(0.1f, agent.height);
  const auto pos = ToDetour(at);
  const int index = crowd_->addAgent(pos.data(), &p);
  if (index < 0) return;
  ++crowdCount_;
  agent.crowdIndex_ = index;
  agent.stoppedInCrowd_ = false;
  agent.paramsSent_ = false;
  ApplyParams(agent);
}

void Navigation::RemoveFromCrowd(NavAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) {
    crowd_->removeAgent(agent.crowdIndex_);
    --crowdCount_;
  }
  agent.crowdIndex_ = -1;
}

void Navigation::RequestMove(NavAgent& agent) {
  agent.arrived_ = false;
  agent.blocked_ = false;
  agent.sinceProgress_ = 0.f;
  agent.partial_ = false;
  agent.sidestepSeconds_ = 0.f;
  if (!crowd_ || agent.crowdIndex_ < 0) {
    agent.requestDue_ = true;  // planned once the agent is on a mesh
    return;
  }
  std::uint32_t ref = 0;
  glm::vec3 target;
  if (!Nearest(agent.requested_, std::numeric_limits<float>::max(), ref, target)) {
    agent.hasDestination_ = false;
    return;
  }
  agent.destination_ = target;
  if (agent.isStopped) {
    agent.stoppedInCrowd_ = false;  // braking again below, the move is sent on resume
    return;
  }
  const auto pos = ToDetour(target);
  crowd_->requestMoveTarget(agent.crowdIndex_, ref, pos.data());
}

void Navigation::Brake(NavAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->resetMoveTarget(agent.crowdIndex_);
}

bool Navigation::Warp(NavAgent& agent, glm::vec3 position) {
  if (!crowd_) return false;
  glm::vec3 at;
  std::uint32_t ref = 0;
  if (!Nearest(position, std::numeric_limits<float>::max(), ref, at)) return false;
  RemoveFromCrowd(agent);
  glm::vec3 p = agent.entity().transform().position();
  agent.entity().transform().SetPosition({at.x, p.y, at.z});
  AddToCrowd(agent);
  if (agent.crowdIndex_ < 0) return false;
  agent.progressAnchor_ = {at.x, at.z};
  agent.sinceProgress_ = 0.f;
  if (agent.hasDestination_ && !agent.arrived_) RequestMove(agent);
  return true;
}

void Navigation::BeforeCrowd(NavAgent& agent) {
  if (agent.crowdIndex_ < 0) AddToCrowd(agent);
  if (agent.crowdIndex_ < 0) return;
  ApplyParams(agent);
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  // Something else moved the entity (the physics pushed its body out of a
  // wall, a script placed it): the crowd takes it from there. The steps it
  // coasted since the crowd last steered are not such a move.
  const glm::vec3 p = agent.entity().transform().position();
  const float dx = p.x - ag->npos[0] - agent.coasted_.x, dz = p.z - ag->npos[2] - agent.coasted_.y;
  agent.coasted_ = glm::vec2(0.f);
  if (dx * dx + dz * dz > 1.f) {
    Warp(agent, p);
    ag = crowd_->getEditableAgent(agent.crowdIndex_);
  } else if (dx * dx + dz * dz > 1e-8f) {
    const float to[3] = {ag->npos[0] + dx, ag->npos[1], ag->npos[2] + dz};
    ag->corridor.movePosition(to, query_.get(), &WalkFilter());
    dtVcopy(ag->npos, ag->corridor.getPos());
  }

  if (agent.requestDue_) {
    agent.requestDue_ = false;
    agent.unsticks_ = 0;
    agent.sinceProgress_ = 0.f;
    agent.progressAnchor_ = Flat(ag->npos);
    RequestMove(agent);
  }
  if (agent.isStopped && !agent.stoppedInCrowd_) {
    const float still[3] = {0.f, 0.f, 0.f};
    crowd_->requestMoveVelocity(agent.crowdIndex_, still);
    agent.stoppedInCrowd_ = true;
  } else if (!agent.isStopped && agent.stoppedInCrowd_) {
    agent.stoppedInCrowd_ = false;
    if (agent.hasDestination_ && !agent.arrived_) {
      RequestMove(agent);
    } else {
      crowd_->resetMoveTarget(agent.crowdIndex_);
    }
  }
}

void Navigation::Coast(NavAgent& agent, float seconds) {
  if (agent.crowdIndex_ < 0 || agent.isStopped) return;
  Rigidbody* body = agent.Body();
  if (body && body->enabled() && !body->isKinematic) return;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  if (ag->vel[0] == 0.f && ag->vel[2] == 0.f) return;
  const glm::vec2 step{ag->vel[0] * seconds, ag->vel[2] * seconds};
  Transform& transform = agent.entity().transform();
  const glm::vec3 p = transform.position();
  transform.SetPosition({p.x + step.x, p.y, p.z + step.y});
  agent.coasted_ += step;
}

void Navigation::AfterCrowd(NavAgent& agent, float seconds) {
  if (agent.crowdIndex_ < 0) {
    agent.velocity_ = glm::vec3(0.f);
    return;
  }
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  agent.velocity_ = {ag->vel[0], 0.f, ag->vel[2]};
  Transform& transform = agent.entity().transform();
  Rigidbody* body = agent.Body();
  if (body && body->enabled() && !body->isKinematic) {
    // The physics step right after this moves the body by its velocity.
    body->velocity = {ag->vel[0], body->velocity.y, ag->vel[2]};
  } else {
    const glm::vec3 p = transform.position();
    transform.SetPosition({ag->npos[0], p.y, ag->npos[2]});
  }
  const float speed2 = ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2];
  if (agent.updateRotation && agent.angularSpeed > 0.f && speed2 > 0.0025f) {
    const glm::vec3 f = transform.forward();
    const float yaw = std::atan2(f.x, f.z);
    const float delta = WrapAngle(std::atan2(ag->vel[0], ag->vel[2]) - yaw);
    const float most = glm::radians(agent.angularSpeed) * seconds;
    transform.SetRotation(glm::angleAxis(yaw + std::clamp(delta, -most, most), glm::vec3(0, 1, 0)));
  }

  if (!agent.hasDestination_ || agent.isStopped || agent.requestDue_) return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && agent.sidestepSeconds_ <= 0.f) {
    // The end of the planned path: the nearest reachable point to the request.
    const float* end = ag->corridor.getTarget();
    agent.destination_ = {end[0], agent.destination_.y, end[2]};
    agent.partial_ = ag->partial;
  }
  const glm::vec2 at = Flat(ag->npos);
  const float toGoal = glm::distance(at, glm::vec2(agent.destination_.x, agent.destination_.z));
  float arriveWithin = std::max(agent.stoppingDistance, kArriveDistance);
  if (agent.arrived_) {
    if (toGoal > arriveWithin + kPushedAwayDistance) {
      RequestMove(agent);
    } else if (agent.blocked_ && (agent.sinceProgress_ += seconds) >= kNoProgressSeconds) {
      RequestMove(agent);  // held short of the spot: try for it again
    }
    return;
  }
  if (agent.stoppingDistance > kArriveDistance && agent.acceleration > 0.f) {
    // Brakes in time to stand at the stopping distance, counting the way it
    // walks on before the crowd looks again.
    arriveWithin += speed2 / (2.f * agent.acceleration) + std::sqrt(speed2) * seconds;
  }
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && agent.sidestepSeconds_ <= 0.f && ag->ncorners <= 1 &&
      toGoal <= arriveWithin) {
    agent.arrived_ = true;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    return;
  }
  WatchProgress(agent, seconds);
}

void Navigation::WatchProgress(NavAgent& agent, float seconds) {
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  const glm::vec2 at = Flat(ag->npos);
  if (agent.unguardedSeconds_ > 0.f) agent.unguardedSeconds_ -= seconds;
  if (agent.sidestepSeconds_ > 0.f) {
    agent.sidestepSeconds_ -= seconds;
    if (agent.sidestepSeconds_ <= 0.f) RequestMove(agent);
    return;
  }
  if (glm::distance(at, agent.progressAnchor_) > kProgressDistance) {
    agent.progressAnchor_ = at;
    agent.sinceProgress_ = 0.f;
    agent.unsticks_ = 0;
    return;
  }
  if (PathPending(agent)) return;
  agent.sinceProgress_ += seconds;
  if (agent.sinceProgress_ < kNoProgressSeconds) return;
  agent.sinceProgress_ = 0.f;
  if (SpotTaken(agent)) {
    // Someone stands on the spot: as near as it gets for now.
    agent.arrived_ = true;
    agent.blocked_ = true;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    return;
  }
  // No headway: re-plan; then walk the path without steering round others
  // (bodies still keep apart), which frees an agent that avoidance holds
  // against a wall or a line of people; then step aside.
  switch (agent.unsticks_++ % 3) {
    case 0: RequestMove(agent); return;
    case 1: agent.unguardedSeconds_ = kUnguardedSeconds; return;
    default: break;
  }
  glm::vec2 ahead = ag->ncorners > 0 ? Flat(ag->cornerVerts) - at : glm::vec2(0.f, 1.f);
  if (glm::dot(ahead, ahead) < 1e-6f) ahead = {0.f, 1.f};
  ahead = glm::normalize(ahead);
  const float side = world_.random().Range(0.f, 1.f) < 0.5f ? -1.f : 1.f;
  agent.sidestep_ = glm::vec2(-ahead.y, ahead.x) * side * 0.8f + ahead * -0.2f;
  agent.sidestepSeconds_ = kSidestepSeconds;
  const float velocity[3] = {agent.sidestep_.x * agent.speed, 0.f, agent.sidestep_.y * agent.speed};
  crowd_->requestMoveVelocity(agent.crowdIndex_, velocity);
}

bool Navigation::FinalApproach(const NavAgent& agent) const {
  if (!agent.hasDestination_ || agent.arrived_ || agent.crowdIndex_ < 0) return false;
  const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners > 1) return false;
  const glm::vec2 spot{agent.destination_.x, agent.destination_.z};
  return glm::distance(Flat(ag->npos), spot) < kFinalApproachDistance;
}

bool Navigation::SpotTaken(const NavAgent& agent) const {
  const glm::vec2 spot{agent.destination_.x, agent.destination_.z};
  for (const NavAgent* other : agents_) {
    if (other == &agent || other->crowdIndex_ < 0) continue;
    const float* p = crowd_->getAgent(other->crowdIndex_)->npos;
    if (glm::distance(Flat(p), spot) < agent.radius + other->radius + kArriveDistance) return true;
  }
  return false;
}

// ---------------------------------------------------------------- queries

bool Navigation::PathPending(const NavAgent& agent) const {
  if (!agent.hasDestination_) return false;
  if (agent.requestDue_) return true;
  if (!crowd_ || agent.crowdIndex_ < 0) return true;
  if (agent.arrived_ || agent.isStopped || agent.sidestepSeconds_ > 0.f) return false;
  const unsigned char state = crowd_->getAgent(agent.crowdIndex_)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool Navigation::HasPath(const NavAgent& agent) const {
  if (!agent.hasDestination_ || agent.arrived_ || PathPending(agent)) return false;
  return crowd_ && agent.crowdIndex_ >= 0;
}

bool Navigation::RemainsFartherThan(const NavAgent& agent, float distance) const {
  if (agent.hasDestination_ && !agent.arrived_ && !PathPending(agent)) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.crowdIndex_);
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      // The path runs from the agent to its goal or, short of it, to the
      // corridor's end (a corner search ends there, give or take a clamp onto
      // the mesh): it is no shorter than the straight line to the nearer one.
      constexpr float kEndSlack = 0.01f;        // metres, the clamp
      constexpr float kRounding = 1.f - 1e-4f;  // the sum of the corners' float distances
      const glm::vec2 at = Flat(ag->npos);
      const float toGoal = glm::distance(at, glm::vec2(agent.destination_.x, agent.destination_.z));
      const float toEnd = glm::distance(at, Flat(ag->corridor.getTarget()));
      if ((std::min(toGoal, toEnd) - kEndSlack) * kRounding > distance) return true;
    }
  }
  return RemainingDistance(agent) > distance;
}

float Navigation::RemainingDistance(const NavAgent& agent) const {
  if (!agent.hasDestination_) return 0.f;
  if (PathPending(agent)) return std::numeric_limits<float>::infinity();
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent.crowdIndex_);
  const glm::vec2 at = Flat(ag->npos);
  const glm::vec2 goal{agent.destination_.x, agent.destination_.z};
  if (agent.arrived_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(at, goal);
  std::array<float, kPathCorners * 3> verts;
  std::array<unsigned char, kPathCorners> flags;
  std::array<dtPolyRef, kPathCorners> polys;
  const int count = ag->corridor.findCorners(verts.data(), flags.data(), polys.data(), kPathCorners,
                                             query_.get(), &WalkFilter());
  float length = 0.f;
  glm::vec2 from = at;
  for (int i = 0; i < count; ++i) {
    const glm::vec2 corner = Flat(&verts[static_cast<std::size_t>(i * 3)]);
    length += glm::distance(from, corner);
    from = corner;
  }
  if (count == 0 || !(flags[static_cast<std::size_t>(count - 1)] & DT_STRAIGHTPATH_END)) {
    length += glm::distance(from, goal);
  }
  return length;
}

}  // namespace freshstand
