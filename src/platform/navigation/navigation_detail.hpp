#pragma once
// What the two halves of Navigation share: the query filter, conversions to
// Detour's points, and the avoidance bands.

#include <DetourNavMeshQuery.h>

#include <array>
#include <glm/glm.hpp>

namespace freshstand::navigation_detail {

// Avoidance bands: priority 0-24, 25-49, 50-74, 75-99 and beyond.
inline constexpr int kAvoidanceBands = 4;

inline const dtQueryFilter& WalkFilter() {
  static const dtQueryFilter filter;  // every polygon flag
  return filter;
}

// Detour points are (x, y, z) with the floor at y = 0.
inline std::array<float, 3> ToDetour(glm::vec3 p) { return {p.x, 0.f, p.z}; }
inline glm::vec2 Flat(const float* p) { return {p[0], p[2]}; }

}  // namespace freshstand::navigation_detail
