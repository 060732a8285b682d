#include "platform/physics/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace freshstand {

namespace {

// Centres closer than this are taken as coincident; the push then goes along +X
// rather than along a direction made of rounding noise.
constexpr float kCoincidentDistance = 1e-6f;

float SignOrPlus(float v) { return v < 0.f ? -1.f : 1.f; }

// Circle `c` against box `b`: the move of the circle.
bool CircleOutOfBox(const FloorShape& c, const FloorShape& b, glm::vec2& out) {
  const glm::vec2 d = c.center - b.center;
  const glm::vec2 p{glm::dot(d, b.axisX), glm::dot(d, b.axisZ)};  // in the box's frame
  const glm::vec2 q = glm::clamp(p, -b.halfSize, b.halfSize);
  const glm::vec2 diff = p - q;
  const float dist2 = glm::dot(diff, diff);
  if (dist2 > 0.f) {  // centre outside the box: away from the closest point
    if (dist2 >= c.radius * c.radius) return false;
    const float dist = std::sqrt(dist2);
    const glm::vec2 n = diff / dist;
    out = (b.axisX * n.x + b.axisZ * n.y) * (c.radius - dist);
    return true;
  }
  // Centre inside: out through the nearest face.
  const float toX = b.halfSize.x - std::abs(p.x);
  const float toZ = b.halfSize.y - std::abs(p.y);
  if (toX <= toZ) {
    if (toX + c.radius <= 0.f) return false;
    out = b.axisX * (SignOrPlus(p.x) * (toX + c.radius));
  } else {
    if (toZ + c.radius <= 0.f) return false;
    out = b.axisZ * (SignOrPlus(p.y) * (toZ + c.radius));
  }
  return true;
}

float ProjectedRadius(const FloorShape& box, glm::vec2 axis) {
  return std::abs(glm::dot(box.axisX, axis)) * box.halfSize.x +
         std::abs(glm::dot(box.axisZ, axis)) * box.halfSize.y;
}

// Separating axes: the two face normals of each box.
bool BoxOutOfBox(const FloorShape& a, const FloorShape& b, glm::vec2& out) {
  const glm::vec2 d = a.center - b.center;
  const glm::vec2 axes[4] = {a.axisX, a.axisZ, b.axisX, b.axisZ};
  float best = std::numeric_limits<float>::max();
  glm::vec2 bestAxis{1.f, 0.f};
  for (const glm::vec2& n : axes) {
    const float dist = glm::dot(d, n);
    const float depth = ProjectedRadius(a, n) + ProjectedRadius(b, n) - std::abs(dist);
    if (depth <= 0.f) return false;
    if (depth < best) {
      best = depth;
      bestAxis = n * SignOrPlus(dist);
    }
  }
  out = bestAxis * best;
  return true;
}

bool CircleOutOfCircle(const FloorShape& a, const FloorShape& b, glm::vec2& out) {
  const glm::vec2 d = a.center - b.center;
  const float sum = a.radius + b.radius;
  const float dist2 = glm::dot(d, d);
  if (dist2 >= sum * sum) return false;
  const float dist = std::sqrt(dist2);
  const glm::vec2 n = dist > kCoincidentDistance ? d / dist : glm::vec2(1.f, 0.f);
  out = n * (sum - dist);
  return true;
}

}  // namespace

FloorShape FloorShape::Circle(glm::vec2 center, float radius) {
  FloorShape s;
  s.kind = ShapeKind::Circle;
  s.center = center;
  s.radius = std::abs(radius);
  return s;
}

FloorShape FloorShape::Box(glm::vec2 center, glm::vec2 halfSize, float yawRadians) {
  FloorShape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  s.halfSize = glm::abs(halfSize);
  const float c = std::cos(yawRadians);
  const float sn = std::sin(yawRadians);
  // A yaw turns local X towards -Z and local Z towards +X (right-handed, Y up).
  s.axisX = {c, -sn};
  s.axisZ = {sn, c};
  return s;
}

bool FloorShape::Contains(glm::vec2 point) const {
  const glm::vec2 d = point - center;
  if (kind == ShapeKind::Circle) return glm::dot(d, d) <= radius * radius;
  return std::abs(glm::dot(d, axisX)) <= halfSize.x && std::abs(glm::dot(d, axisZ)) <= halfSize.y;
}

bool Overlap(const FloorShape& a, const FloorShape& b) {
  if (a.kind == ShapeKind::Circle && b.kind == ShapeKind::Circle) {
    const glm::vec2 d = a.center - b.center;
    const float sum = a.radius + b.radius;
    return glm::dot(d, d) < sum * sum;
  }
  glm::vec2 ignored;
  return MinimumTranslation(a, b, ignored);
}

bool MinimumTranslation(const FloorShape& a, const FloorShape& b, glm::vec2& out) {
  if (a.kind == ShapeKind::Circle) {
    return b.kind == ShapeKind::Circle ? CircleOutOfCircle(a, b, out) : CircleOutOfBox(a, b, out);
  }
  if (b.kind == ShapeKind::Box) return BoxOutOfBox(a, b, out);
  glm::vec2 circleMove;
  if (!CircleOutOfBox(b, a, circleMove)) return false;
  out = -circleMove;
  return true;
}

}  // namespace freshstand
