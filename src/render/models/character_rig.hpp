#pragma once
// Joint positions of the character rig, in character space (feet on y 0, facing
// +Z), shared by the part builders and the pose code. Each part mesh has its
// origin at its joint, so a pose is a rotation about that joint.

#include <glm/glm.hpp>

namespace freshstand::render::rig {

inline constexpr glm::vec3 kHip{0.f, 0.66f, 0.f};         // torso origin, the hips' centre
inline constexpr float kLegSpread = 0.15f;                // hip joints at ±x
inline constexpr float kLegLength = 0.66f;                // hip joint to sole
inline constexpr glm::vec3 kShoulder{0.37f, 0.63f, 0.f};  // from the hips; mirrored for the left
inline constexpr glm::vec3 kNeck{0.f, 0.76f, 0.f};        // from the hips: the head's origin
inline constexpr float kHeadRadius = 0.40f;
inline constexpr float kHeadCentre = 0.36f;  // above the neck
// Where a carried stack starts, from the character's origin: on the back, above the shoulders.
inline constexpr glm::vec3 kCarryPoint{0.f, 1.45f, -0.45f};
// Seat height a sitting character expects under its hips.
inline constexpr float kSeatHeight = 0.52f;
// Standing on a segway lifts the feet by this much.
inline constexpr float kSegwayDeck = 0.22f;

}  // namespace freshstand::render::rig
