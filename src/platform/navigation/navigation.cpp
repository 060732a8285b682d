/*
 * Drives the navmesh and the Detour crowd from one Step per physics step: it rebuilds the mesh,
 * patches tiles or leaves it alone, then either coasts the agents or runs a crowd update between
 * BeforeCrowd and AfterCrowd. The query and the crowd both point into the mesh, so a rebuild drops
 * them first and then makes mesh, query and crowd in that order. Agents and surfaces are held as
 * raw pointers and must unregister before they go. Point and path queries first snap their points
 * to the mesh through Nearest.
 */
#include "platform/navigation/navigation.hpp"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/nav_surface.hpp"
#include "platform/navigation/navigation_detail.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

using navigation_detail::Flat;
using navigation_detail::kAvoidanceBands;
using navigation_detail::ToDetour;
using navigation_detail::WalkFilter;

namespace {

constexpr int kMinCrowdCapacity = 64;
constexpr float kMaxAgentRadius = 2.f;  // cars; sets the crowd's neighbour search
constexpr int kQueryNodes = 4096;
constexpr float kSearchHeight = 2.f;

bool SameShape(const FloorShape& a, const FloorShape& b) {
  // The tolerance keeps rounding noise in a resting solid's transform from counting as a move and
  // rebuilding tiles.
  constexpr float eps = 1e-4f;
  auto near = [](glm::vec2 u, glm::vec2 v) {
    return glm::all(glm::lessThan(glm::abs(u - v), glm::vec2(eps)));
  };
  return a.kind == b.kind && near(a.center, b.center) && std::abs(a.radius - b.radius) < eps &&
         near(a.halfSize, b.halfSize) && near(a.axisX, b.axisX) && near(a.axisZ, b.axisZ);
}

// Compares index by index, so the same rectangles in another order count as a change.
bool SameFloor(const std::vector<FloorBounds>& a, const std::vector<FloorBounds>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (glm::any(glm::greaterThan(glm::abs(a[i].min - b[i].min), glm::vec2(1e-4f))) ||
        glm::any(glm::greaterThan(glm::abs(a[i].max - b[i].max), glm::vec2(1e-4f)))) {
      return false;
    }
  }
  return true;
}

// The shapes of `from` that `to` does not hold (compared as a multiset).
void Unmatched(const std::vector<FloorShape>& from, const std::vector<FloorShape>& to,
               std::vector<FloorBounds>& out) {
  // Each entry of `to` can be matched once. With two equal shapes in `from` and one in `to`, the
  // first takes the match and the second's bounds are reported.
  std::vector<bool> used(to.size(), false);
  for (std::size_t i = 0; i < from.size(); ++i) {
    bool found = false;
    // Lists keep creation order, so the match is usually at the same index.
    if (i < to.size() && !used[i] && SameShape(from[i], to[i])) {
      used[i] = found = true;
    }
    for (std::size_t j = 0; !found && j < to.size(); ++j) {
      if (!used[j] && SameShape(from[i], to[j])) used[j] = found = true;
    }
    if (!found) out.push_back(from[i].Bounds());
  }
}

}  // namespace

// Detour allocates these objects itself, so they must go back through its own free functions, not
// through delete.
void Navigation::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void Navigation::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

Navigation::Navigation(World& world) : world_(world) {}

Navigation::~Navigation() {
  // Components may outlive the navigation; a surface destroyed later finds nav_ null and skips
  // Unregister.
  for (NavAgent* agent : agents_) {
    agent->nav_ = nullptr;
    agent->crowdIndex_ = -1;
  }
  for (NavSurface* surface : surfaces_) surface->nav_ = nullptr;
}

// ------------------------------------------------------------ registration

void Navigation::Register(NavAgent& agent) {
  agent.nav_ = this;
  agent.crowdIndex_ = -1;
  agents_.push_back(&agent);
}

void Navigation::Unregister(NavAgent& agent) {
  // Must come while crowdIndex_ is still valid, so that the crowd slot is freed and crowdCount_
  // stays right.
  RemoveFromCrowd(agent);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
  agent.nav_ = nullptr;
}

void Navigation::Register(NavSurface& surface) {
  surface.nav_ = this;
  surfaces_.push_back(&surface);
  // Only a flag: the next Step rebuilds once, however many surfaces came or went since the last
  // one.
  surfacesChanged_ = true;
}

void Navigation::Unregister(NavSurface& surface) {
  surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), &surface), surfaces_.end());
  surface.nav_ = nullptr;
  surfacesChanged_ = true;
}

// ------------------------------------------------------------------ mesh

// On something that walks or is carried: an agent, a body, or under one.
static bool Moves(const Entity& solid) {
  for (const Entity* e = &solid; e; e = e->parent()) {
    if (e->GetComponent<NavAgent>() || e->GetComponent<Rigidbody>()) return true;
  }
  return false;
}

bool Navigation::SolidMoves(const Handle<Entity>& handle, const Entity& solid) const {
  // Asked again only when the solid or one of its parents moved or was
  // re-parented (its chain stamp changed); a solid at the same address is
  // another entity once the remembered handle reads empty.
  const std::uint64_t stamp = solid.transform().chainChangeStamp();
  // Adds an entry on first sight; its empty handle cannot equal &solid, so the answer is worked
  // out below.
  SolidAnswer& answer = solidAnswers_[&solid];
  if (answer.entity.get() != &solid || answer.stamp != stamp) {
    answer = {handle, stamp, Moves(solid)};
  }
  return answer.moves;
}

std::vector<FloorShape> Navigation::CollectSolids() const {
  std::vector<FloorShape> out;
  const std::vector<SolidObstacle> solids = world_.physics().SolidObstacles();
  for (const SolidObstacle& solid : solids) {
    const Entity* e = solid.entity.get();
    if (e && !SolidMoves(solid.entity, *e)) out.push_back(solid.shape);
  }
  // Entries of dead entities are swept only once the cache far outgrows the solids: with 100
  // solids, above 264 entries.
  if (solidAnswers_.size() > 2 * solids.size() + kMinCrowdCapacity) {
    std::erase_if(solidAnswers_, [](const auto& entry) { return !entry.second.entity; });
  }
  return out;
}

std::vector<FloorBounds> Navigation::CollectFloor() const {
  std::vector<FloorBounds> out;
  out.reserve(surfaces_.size());
  for (const NavSurface* surface : surfaces_) out.push_back(surface->WorldBounds());
  return out;
}

bool Navigation::Rebuild() {
  // Cleared before the build can fail. While no mesh is built, Step tries again every
  // kSolidCheckSteps steps, not on every step.
  surfacesChanged_ = false;
  // The indices belong to the crowd about to be freed; ResetCrowd hands out new ones.
  for (NavAgent* agent : agents_) agent->crowdIndex_ = -1;
  crowd_.reset();
  query_.reset();
  builtSolids_ = CollectSolids();
  builtFloor_ = CollectFloor();
  // The fallback rectangle goes into a copy. In builtFloor_ it would differ from the empty list
  // CollectFloor returns without surfaces, and CheckSolids would rebuild the whole mesh at each
  // check.
  std::vector<FloorBounds> floor = builtFloor_;
  if (floor.empty() && !builtSolids_.empty()) {
    FloorBounds all = builtSolids_.front().Bounds();
    for (const FloorShape& s : builtSolids_) {
      all.min = glm::min(all.min, s.Bounds().min);
      all.max = glm::max(all.max, s.Bounds().max);
    }
    floor.push_back(all);
  }
  NavMeshSettings settings;
  if (!surfaces_.empty()) settings.agentRadius = std::max(0.05f, surfaces_.front()->agentRadius);
  if (!mesh_.Build(settings, floor, builtSolids_)) return false;
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.detour(), kQueryNodes))) {
    query_.reset();
    return false;
  }
  // Leaves room for as many agents again: 40 agents get a capacity of 80, while 10 get the minimum
  // of 64.
  return ResetCrowd(std::max(kMinCrowdCapacity, static_cast<int>(agents_.size()) * 2));
}

void Navigation::CheckSolids() {
  // A surface that moves or is resized sets no flag; this comparison is what notices it.
  if (!SameFloor(CollectFloor(), builtFloor_)) {
    Rebuild();
    return;
  }
  std::vector<FloorShape> solids = CollectSolids();
  // The quick way out, for lists in the same order. A mere reordering falls through, but Unmatched
  // then reports no areas.
  if (solids.size() == builtSolids_.size() &&
      std::equal(solids.begin(), solids.end(), builtSolids_.begin(), SameShape)) {
    return;
  }
  std::vector<FloorBounds> changed;
  Unmatched(builtSolids_, solids, changed);  // gone or moved from
  Unmatched(solids, builtSolids_, changed);  // new or moved to
  builtSolids_ = std::move(solids);
  // Rebuilt tiles replace the polygons that planned paths refer to, so walking agents must plan
  // again.
  if (mesh_.RebuildAreas(changed, builtSolids_) > 0) ReplanAll();
}

void Navigation::ReplanAll() {
  for (NavAgent* agent : agents_) {
    // Stopped agents are left out because BeforeCrowd requests their move again when they resume.
    if (agent->crowdIndex_ >= 0 && agent->hasDestination_ && !agent->arrived_ && !agent->isStopped) {
      RequestMove(*agent);
    }
  }
}

bool Navigation::Nearest(glm::vec3 point, float maxDistance, std::uint32_t& ref, glm::vec3& out) const {
  if (!query_) return false;
  // No mesh point lies further than the far corner of the mesh's bounds, so
  // "anywhere" ends there: the search widens fourfold up to that reach and
  // stops, rather than asking Detour for boxes up to the float limit.
  const FloorBounds& bounds = mesh_.bounds();
  const glm::vec2 flat{point.x, point.z};
  // The larger distance to the two bounds on each axis. For bounds of -10 to 10 on both axes and a
  // point at x = 30, z = 0, far is (40, 10) and reachAll 41, so the search tries 1, 4, 16 and 41
  // metres.
  const glm::vec2 far = glm::max(glm::abs(flat - bounds.min), glm::abs(bounds.max - flat));
  const float reachAll = std::max(far.x, far.y) + 1.f;
  const float limit = std::min(maxDistance, reachAll);
  const auto center = ToDetour(point);
  for (float reach = 1.f;; reach *= 4.f) {
    const float r = std::min(reach, limit);
    const float extents[3] = {r, kSearchHeight, r};
    dtPolyRef found = 0;
    float nearest[3];
    if (dtStatusSucceed(query_->findNearestPoly(center.data(), extents, &WalkFilter(), &found, nearest)) &&
        found) {
      const float dx = nearest[0] - point.x, dz = nearest[2] - point.z;
      // The search box is square and polygons may stick out of it, so the real distance is checked
      // against the circle.
      if (dx * dx + dz * dz <= maxDistance * maxDistance) {
        ref = found;
        // Only x and z are snapped; the caller's height comes back unchanged.
        out = {nearest[0], point.y, nearest[2]};
        return true;
      }
    }
    if (r >= limit) return false;
  }
}

// `out` is left untouched when this returns false, as it does while no query exists.
bool Navigation::SamplePosition(glm::vec3 point, float maxDistance, glm::vec3& out) const {
  std::uint32_t ref = 0;
  return Nearest(point, maxDistance, ref, out);
}

bool Navigation::CalculatePath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& corners,
                               bool* complete) const {
  corners.clear();
  const float anywhere = std::numeric_limits<float>::max();
  std::uint32_t startRef = 0, endRef = 0;
  glm::vec3 start, end;
  // Also guards the calls below: Nearest fails without a query, so query_ is set from here on.
  if (!Nearest(from, anywhere, startRef, start) || !Nearest(to, anywhere, endRef, end)) return false;
  const auto s = ToDetour(start), e = ToDetour(end);
  std::vector<dtPolyRef> polys(256);
  int count = 0;
  if (dtStatusFailed(query_->findPath(startRef, endRef, s.data(), e.data(), &WalkFilter(), polys.data(),
                                      &count, static_cast<int>(polys.size()))) ||
      count == 0) {
    return false;
  }
  float last[3];
  dtVcopy(last, e.data());
  // The path stops short when the goal cannot be reached or the route does not fit in 256
  // polygons. The end point is then moved onto the last polygon, since findStraightPath needs an
  // end that lies on the path.
  if (polys[static_cast<std::size_t>(count - 1)] != endRef) {
    query_->closestPointOnPoly(polys[static_cast<std::size_t>(count - 1)], e.data(), last, nullptr);
  }
  if (complete) *complete = polys[static_cast<std::size_t>(count - 1)] == endRef;
  std::vector<float> verts(256 * 3);
  int cornerCount = 0;
  query_->findStraightPath(s.data(), last, polys.data(), count, verts.data(), nullptr, nullptr, &cornerCount,
                           256);
  for (int i = 0; i < cornerCount; ++i) {
    corners.push_back(
        {verts[static_cast<std::size_t>(i * 3)], 0.f, verts[static_cast<std::size_t>(i * 3 + 2)]});
  }
  return true;
}

// ----------------------------------------------------------------- crowd

bool Navigation::ResetCrowd(int capacity) {
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, mesh_.detour())) {
    crowd_.reset();
    return false;
  }
  crowdCapacity_ = capacity;
  // Must be zero before agents are added below, or AddToCrowd could take the new crowd for full
  // and grow it again.
  crowdCount_ = 0;
  // The least important band weighs collisions most: it gives way.
  for (int band = 0; band < kAvoidanceBands; ++band) {
    // ApplyParams picks the band as avoidancePriority / 25, clamped. Priority 10 falls in band 0
    // with weights 0.5 and 0.25; each band up adds 1.5 and 0.75.
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    params.velBias = 0.5f;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 2;
    params.weightToi = 0.5f + 1.5f * static_cast<float>(band);
    params.weightSide = 0.25f + 0.75f * static_cast<float>(band);
    crowd_->setObstacleAvoidanceParams(band, &params);
  }
  for (NavAgent* agent : agents_) {
    // AddToCrowd skips an agent that still has an index, so the old crowd's index is cleared
    // first.
    agent->crowdIndex_ = -1;
    AddToCrowd(*agent);
    // The new crowd knows no targets, so unfinished journeys are requested again.
    if (agent->crowdIndex_ >= 0 && agent->hasDestination_ && !agent->arrived_) RequestMove(*agent);
  }
  return true;
}

// ------------------------------------------------------------------ step

void Navigation::Step(float seconds) {
  if (agents_.empty() && surfaces_.empty() && !mesh_.built()) return;
  ++steps_;
  // The remainder 1 makes the very first step try a build; later tries come at steps 6, 11 and so
  // on.
  if (surfacesChanged_ || (!mesh_.built() && steps_ % kSolidCheckSteps == 1)) {
    Rebuild();
  } else if (mesh_.built() && steps_ % kSolidCheckSteps == 0) {
    CheckSolids();
  }
  if (!crowd_) return;
  // The crowd steers every kCrowdEverySteps physics steps, over the time since
  // it last did, and at once when a new destination is to be planned; in
  // between, agents walk on at their velocity (see Coast).
  crowdSeconds_ += seconds;
  const bool planning =
      std::any_of(agents_.begin(), agents_.end(), [](const NavAgent* a) { return a->requestDue_; });
  if (steps_ % kCrowdEverySteps != 0 && !planning) {
    for (NavAgent* agent : agents_) Coast(*agent, seconds);
    return;
  }
  const float elapsed = crowdSeconds_;
  crowdSeconds_ = 0.f;
  // No user code runs below, so the list stays as it is.
  for (NavAgent* agent : agents_) BeforeCrowd(*agent);
  // The crowd steers agents against one another, so every position and request must be in before
  // the update, and results are read only after it.
  crowd_->update(elapsed, nullptr);
  // Takes the elapsed time rather than `seconds`, because turning and the progress timers must
  // also cover the coasted steps.
  for (NavAgent* agent : agents_) AfterCrowd(*agent, elapsed);
}

}  // namespace freshstand
