#pragma once
// Shapes on the floor plane and the geometry between them.
//
// The game is played from above, so every collider is a flat shape on the XZ
// plane: a glm::vec2 here holds (world X, world Z). Boxes are oriented: they
// turn with their entity's yaw. Two shapes that only touch do not overlap, so a
// body pushed out of a wall rests against it without counting as inside.

#include <glm/glm.hpp>

namespace freshstand {

enum class ShapeKind { Circle, Box };

// Axis-aligned bounds on the floor plane.
struct FloorBounds {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};

  bool Overlaps(const FloorBounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

struct FloorShape {
  ShapeKind kind = ShapeKind::Circle;
  glm::vec2 center{0.f};
  float radius = 0.f;         // circles
  glm::vec2 halfSize{0.f};    // boxes: half extents along axisX and axisZ
  glm::vec2 axisX{1.f, 0.f};  // boxes: the entity's local X on the floor (unit)
  glm::vec2 axisZ{0.f, 1.f};  // boxes: the entity's local Z on the floor (unit)

  static FloorShape Circle(glm::vec2 center, float radius);
  // yawRadians turns the box about the vertical axis, as an entity's yaw does.
  static FloorShape Box(glm::vec2 center, glm::vec2 halfSize, float yawRadians = 0.f);

  FloorBounds Bounds() const {
    const glm::vec2 extent = kind == ShapeKind::Circle
                                 ? glm::vec2(radius)
                                 : glm::abs(axisX) * halfSize.x + glm::abs(axisZ) * halfSize.y;
    return {center - extent, center + extent};
  }
  // Inside or on the boundary.
  bool Contains(glm::vec2 point) const;
};

// Whether the shapes overlap by more than touching.
bool Overlap(const FloorShape& a, const FloorShape& b);

// The shortest move of `a` that leaves it only touching `b`. Returns false (and
// leaves `out` alone) when they do not overlap.
bool MinimumTranslation(const FloorShape& a, const FloorShape& b, glm::vec2& out);

}  // namespace freshstand
