#pragma once
// Where things go on the procedural models, in the model's own space (origin
// on the floor under its centre, +Z its front): fruit places on trees, the four
// slots of a box, the heights of table tops and seats. Game code and maps use
// these to place items so that they sit on the drawn shapes.

#include <glm/glm.hpp>
#include <span>
#include <string_view>

namespace freshstand::anchors {

inline constexpr float kCounterTop = 1.04f;
inline constexpr float kTableTop = 0.8f;
inline constexpr float kPackageTableTop = 0.87f;
inline constexpr float kSeatHeight = 0.52f;
inline constexpr float kCharacterHeight = 2.2f;

// The fruit places of "OrangeTree" and "StrawberryTree" (an empty span for other names).
std::span<const glm::vec3> FruitPlaces(std::string_view treeModel);
// Slot 0..3 of an open "Box", where an item stands (wraps for other numbers).
glm::vec3 BoxSlot(int slot);

}  // namespace freshstand::anchors
