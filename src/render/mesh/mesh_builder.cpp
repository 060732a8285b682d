/*
 * Turns placed primitives into one list of packed vertices and one list of triangle indices. Each
 * primitive works out local points and normals and sends them through Add, which transforms,
 * paints and packs them and returns an index; Triangle then joins those indices. Cylinder, Capsule
 * and Disc only describe a profile and leave the work to Lathe, and RoundedBox falls back to Box
 * when there is nothing to round. The two lists only grow, so primitives can be added in any order
 * and share a single budget of 16-bit indices. Build copies the lists and measures their bounds,
 * leaving the builder usable afterwards.
 */
#include "render/mesh/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

namespace freshstand::render {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = kPi * 0.5f;
// Profile corners sharper than this get split normals (a cup's rim, a cap's edge).
const float kSmoothCornerCos = std::cos(glm::radians(40.f));
// Below this a length counts as zero (a profile point on the axis, a pole).
constexpr float kEpsilon = 1e-6f;
// Rounded edges smaller than these (world units) look smooth with one or two segments.
constexpr float kSmallRounding = 0.035f;
constexpr float kMediumRounding = 0.12f;

// The inverse transpose keeps normals perpendicular to the surface under uneven scale: with scale
// (1, 0.5, 1) the normal (0.6, 0.8, 0) becomes (0.6, 1.6, 0), which Add then brings back to unit
// length. The transform must be invertible, so no scale may be 0.
glm::mat3 NormalMatrix(const glm::mat4& xf) { return glm::mat3(glm::transpose(glm::inverse(xf))); }

// Maps -1..1 to -127..127, so opposite normals pack to exactly opposite bytes and -128 is never
// produced; 0.5 becomes 64.
std::int8_t PackNormal(float v) {
  return static_cast<std::int8_t>(std::lround(std::clamp(v, -1.f, 1.f) * 127.f));
}
// Clamps before rounding, so a shade above 1 stays at 255 instead of wrapping round to a dark
// value.
std::uint8_t PackColour(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

glm::mat4 At(glm::vec3 position) { return glm::translate(glm::mat4(1.f), position); }

// The rotation turns about X first, then Y, then Z, and the translation comes last. Degrees {0, 0,
// 90} swing +Y to -X, so a cylinder placed that way runs from `position` towards -X.
glm::mat4 At(glm::vec3 position, glm::vec3 eulerDegrees) {
  return glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(glm::quat(glm::radians(eulerDegrees)));
}

// Scale is multiplied in last and so acts first, along the primitive's own axes before it is
// rotated; a flattened sphere keeps its shape however it is turned.
glm::mat4 At(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale) {
  return glm::scale(At(position, eulerDegrees), scale);
}

// Every vertex enters the mesh here. The painter is asked after the transform, so it sees
// positions and unit normals in the space of the whole model: a test such as p.y < 0.14 cuts at
// the same height whichever primitive the vertex belongs to.
std::uint16_t MeshBuilder::Add(const glm::mat4& xf, const glm::mat3& normalXf, glm::vec3 p, glm::vec3 n,
                               const Painter& paint) {
  // Checked before the push, so the highest index handed out is 65534 and the casts to 16 bits
  // lose nothing. Vertices already added by the primitive stay in the builder when this throws.
  if (vertices_.size() >= 65535) throw std::length_error("a procedural mesh has more than 65535 vertices");
  const glm::vec3 position = glm::vec3(xf * glm::vec4(p, 1.f));
  glm::vec3 normal = normalXf * n;
  const float len = glm::length(normal);
  // A normal too short to have a direction becomes straight up rather than being divided by almost
  // zero.
  normal = len > kEpsilon ? normal / len : glm::vec3(0, 1, 0);
  const Paint c = paint(position, normal);
  Vertex v{};
  v.position = position;
  v.normal[0] = PackNormal(normal.x);
  v.normal[1] = PackNormal(normal.y);
  v.normal[2] = PackNormal(normal.z);
  v.normal[3] = 0;
  v.color[0] = PackColour(c.color.x);
  v.color[1] = PackColour(c.color.y);
  v.color[2] = PackColour(c.color.z);
  // The slot goes in as its plain number, 0 to 7, not scaled to 0..255 like the three colour bytes
  // beside it.
  v.color[3] = static_cast<std::uint8_t>(c.slot);
  v.aux = c.aux;
  vertices_.push_back(v);
  return static_cast<std::uint16_t>(vertices_.size() - 1);
}

// Corners go counter-clockwise as seen from the side the surface faces; the primitives order their
// indices to keep to this.
void MeshBuilder::Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

namespace {
// The six faces of a box: normal and two in-face axes with u x v = n.
struct Face {
  glm::vec3 n, u, v;
};
const Face kFaces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};
// Picks the half extent that belongs to a face axis. The absolute value matters for the negative
// axes: for (-1, 0, 0) and half.x 0.3 it gives 0.3, and multiplying the axis by that puts the face
// at x -0.3.
float Along(glm::vec3 axis, glm::vec3 half) { return std::abs(glm::dot(axis, half)); }
}  // namespace

// Each face gets four vertices of its own, 24 in all, because a corner shared between faces could
// hold only one normal and the edges would shade as if rounded.
void MeshBuilder::Box(const glm::mat4& xf, glm::vec3 half, const Painter& paint) {
  const glm::mat3 nx = NormalMatrix(xf);
  for (const Face& f : kFaces) {
    const glm::vec3 c = f.n * Along(f.n, half);
    const glm::vec3 u = f.u * Along(f.u, half);
    const glm::vec3 v = f.v * Along(f.v, half);
    const std::uint16_t a = Add(xf, nx, c - u - v, f.n, paint);
    const std::uint16_t b = Add(xf, nx, c + u - v, f.n, paint);
    const std::uint16_t d = Add(xf, nx, c + u + v, f.n, paint);
    const std::uint16_t e = Add(xf, nx, c - u + v, f.n, paint);
    Triangle(a, b, d);
    Triangle(a, d, e);
  }
}

// Lays a grid over each face of the sharp box, then pulls every grid point onto the rounded
// surface: the nearest point of an inner box, smaller by the radius, plus the radius along the
// direction from there.
void MeshBuilder::RoundedBox(const glm::mat4& xf, glm::vec3 half, float radius, const Painter& paint,
                             int segments) {
  const float r = std::clamp(radius, 0.f, std::min({half.x, half.y, half.z}));
  if (r <= kEpsilon) {
    Box(xf, half, paint);
    return;
  }
  // Uses the clamped radius and ignores any scale in `xf`: 0.02 gets one segment, 0.06 two and
  // 0.15 three.
  if (segments <= 0) segments = r < kSmallRounding ? 1 : (r < kMediumRounding ? 2 : 3);
  const glm::vec3 inner = half - glm::vec3(r);
  const glm::mat3 nx = NormalMatrix(xf);
  // Grid coordinates along one axis: dense over the rounded ends, none in between.
  auto coordinates = [&](float h) {
    // With h 0.31, r 0.2 and 4 segments, i is 0.11: five values run from -0.31 to -0.11 and five
    // from 0.11 to 0.31, making 100 vertices per face. The flat middle is the single wide step
    // between the two groups.
    const float i = h - r;
    std::vector<float> out;
    for (int k = 0; k <= segments; ++k) out.push_back(-i - r * std::cos(kHalfPi * k / segments));
    for (int k = 0; k <= segments; ++k) out.push_back(i + r * std::sin(kHalfPi * k / segments));
    return out;
  };
  for (const Face& f : kFaces) {
    const std::vector<float> cu = coordinates(Along(f.u, half));
    const std::vector<float> cv = coordinates(Along(f.v, half));
    const float hn = Along(f.n, half);
    // Taken before this face adds anything, since the triangle indices below count from it.
    const auto base = static_cast<std::uint16_t>(vertices_.size());
    for (float b : cv) {
      for (float a : cu) {
        const glm::vec3 p = f.n * hn + f.u * a + f.v * b;
        // Over the flat part only the component along the face normal is clamped, so n equals f.n.
        // On a box edge two components are clamped equally and n leans 45 degrees, the same from
        // both faces, so neighbouring faces meet without a gap or a shading seam.
        const glm::vec3 clamped = glm::clamp(p, -inner, inner);
        const glm::vec3 d = p - clamped;
        const float len = glm::length(d);
        const glm::vec3 n = len > kEpsilon ? d / len : f.n;
        Add(xf, nx, clamped + n * r, n, paint);
      }
    }
    const auto nu = static_cast<std::uint16_t>(cu.size());
    for (std::size_t j = 0; j + 1 < cv.size(); ++j) {
      for (std::size_t i = 0; i + 1 < cu.size(); ++i) {
        const auto a = static_cast<std::uint16_t>(base + j * nu + i);
        Triangle(a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + nu + 1));
        Triangle(a, static_cast<std::uint16_t>(a + nu + 1), static_cast<std::uint16_t>(a + nu));
      }
    }
  }
}

// Stacks outlines from the bottom edge upwards, joins each to the one below, then closes both ends
// with flat caps.
void MeshBuilder::RoundedSlab(const glm::mat4& xf, float halfX, float halfZ, float height, float corner,
                              const Painter& paint, int cornerSegments, float bevel) {
  const float c = std::clamp(corner, 0.f, std::min(halfX, halfZ));
  // The bevel may not exceed the corner radius, because each inset is taken off that radius, nor
  // the height, because the wall below it would then start under y 0.
  const float b = std::clamp(bevel, 0.f, std::min(c, height));
  cornerSegments = std::max(cornerSegments, 1);
  const glm::mat3 nx = NormalMatrix(xf);
  // One ring of the outline, inset by d: points (x, z) and outward normals,
  // counter-clockwise seen from above.
  struct Ring {
    std::vector<glm::vec2> p, n;
  };
  auto ring = [&](float d) {
    Ring out;
    const float sx[4] = {1, 1, -1, -1};
    const float sz[4] = {1, -1, -1, 1};
    for (int q = 0; q < 4; ++q) {
      for (int k = 0; k <= cornerSegments; ++k) {
        // Each quarter covers 90 degrees about its own corner centre. The last point of one
        // quarter and the first of the next share a direction but not a centre, and the line
        // between them is the straight side. Five corner segments give 24 points.
        const float t = kHalfPi * (static_cast<float>(q) + static_cast<float>(k) / cornerSegments);
        const glm::vec2 dir(std::sin(t), std::cos(t));
        const glm::vec2 centre(sx[q] * (halfX - c), sz[q] * (halfZ - c));
        out.p.push_back(centre + dir * std::max(c - d, 0.f));
        out.n.push_back(dir);
      }
    }
    return out;
  };
  // Rings from the bottom edge up over the bevel.
  struct Level {
    float inset, y, up;  // up: how much the normal leans to +Y (0 side, 1 top)
  };
  // The first two levels are the upright wall. With height 0.1 and bevel 0.03 it ends at y 0.07,
  // and the bevel levels follow at about 0.085, 0.096 and 0.1 with insets of about 0.004, 0.015
  // and 0.03.
  std::vector<Level> levels = {{0.f, 0.f, 0.f}, {0.f, height - b, 0.f}};
  const int bevelSteps = b > kEpsilon ? 3 : 0;
  for (int k = 1; k <= bevelSteps; ++k) {
    const float a = kHalfPi * k / bevelSteps;
    levels.push_back({b * (1.f - std::cos(a)), height - b + b * std::sin(a), std::sin(a)});
  }
  std::vector<std::uint16_t> previous;
  for (const Level& l : levels) {
    const Ring rg = ring(l.inset);
    std::vector<std::uint16_t> current;
    // Shrinks the sideways part so that the normal keeps unit length; at the last bevel level it
    // is 0 and the normal points straight up, matching the top cap.
    const float side = std::sqrt(std::max(0.f, 1.f - l.up * l.up));
    for (std::size_t i = 0; i < rg.p.size(); ++i) {
      const glm::vec3 n(rg.n[i].x * side, l.up, rg.n[i].y * side);
      current.push_back(Add(xf, nx, {rg.p[i].x, l.y, rg.p[i].y}, n, paint));
    }
    if (!previous.empty()) {
      const std::size_t m = current.size();
      for (std::size_t i = 0; i < m; ++i) {
        // The outline does not repeat its first point, so the last one wraps round to it.
        const std::size_t j = (i + 1) % m;
        Triangle(previous[i], previous[j], current[j]);
        Triangle(previous[i], current[j], current[i]);
      }
    }
    previous = std::move(current);
  }
  // Top and bottom caps as fans.
  auto cap = [&](float inset, float y, bool up) {
    const Ring rg = ring(inset);
    const glm::vec3 n(0.f, up ? 1.f : -1.f, 0.f);
    const std::uint16_t centre = Add(xf, nx, {0.f, y, 0.f}, n, paint);
    std::vector<std::uint16_t> rim;
    for (const glm::vec2& p : rg.p) rim.push_back(Add(xf, nx, {p.x, y, p.y}, n, paint));
    for (std::size_t i = 0; i < rim.size(); ++i) {
      const std::size_t j = (i + 1) % rim.size();
      if (up) {
        Triangle(centre, rim[i], rim[j]);
      } else {
        Triangle(centre, rim[j], rim[i]);
      }
    }
  };
  // Inset by the bevel so that the cap's rim lies on the last level of the wall.
  cap(b, height, true);
  cap(0.f, 0.f, false);
}

// Builds each profile segment as a separate band with two rings of its own, so that a sharp corner
// can carry a different normal on either side. The direction of the profile decides which side
// faces out: reversing it flips both normals and winding.
void MeshBuilder::Lathe(const glm::mat4& xf, const std::vector<ProfilePoint>& profile, const Painter& paint,
                        int sides, bool capStart, bool capEnd) {
  if (profile.size() < 2) return;
  sides = std::max(sides, 3);
  const glm::mat3 nx = NormalMatrix(xf);
  const std::size_t segs = profile.size() - 1;
  // Outward normal of each profile segment in the (radius, y) plane.
  std::vector<glm::vec2> segNormal(segs);
  for (std::size_t s = 0; s < segs; ++s) {
    const glm::vec2 d(profile[s + 1].radius - profile[s].radius, profile[s + 1].y - profile[s].y);
    const float len = glm::length(d);
    // The segment's direction turned by a quarter: straight up gives (1, 0), level towards the
    // axis gives (0, 1). A segment without length gets (1, 0), which suits a Capsule whose two
    // halves meet at its widest point.
    segNormal[s] = len > kEpsilon ? glm::vec2(d.y, -d.x) / len : glm::vec2(1, 0);
  }
  // The normal at a segment's end: shared with the neighbour when the corner is smooth.
  auto pointNormal = [&](std::size_t s, bool atEnd) {
    const glm::vec2 own = segNormal[s];
    // Both segments at a smooth corner compute the same average, so their separate rings shade as
    // one surface.
    if (atEnd && s + 1 < segs && glm::dot(own, segNormal[s + 1]) > kSmoothCornerCos) {
      return glm::normalize(own + segNormal[s + 1]);
    }
    if (!atEnd && s > 0 && glm::dot(own, segNormal[s - 1]) > kSmoothCornerCos) {
      return glm::normalize(own + segNormal[s - 1]);
    }
    return own;
  };
  auto ringAt = [&](const ProfilePoint& pp, glm::vec2 n) {
    std::vector<std::uint16_t> ids;
    // One point more than there are sides: the last lies on the first, so the triangles can use k
    // + 1 without wrapping.
    for (int k = 0; k <= sides; ++k) {
      const float t = 2.f * kPi * static_cast<float>(k) / static_cast<float>(sides);
      const float st = std::sin(t), ct = std::cos(t);
      ids.push_back(Add(xf, nx, {pp.radius * st, pp.y, pp.radius * ct}, {n.x * st, n.y, n.x * ct}, paint));
    }
    return ids;
  };
  for (std::size_t s = 0; s < segs; ++s) {
    const std::vector<std::uint16_t> a = ringAt(profile[s], pointNormal(s, false));
    const std::vector<std::uint16_t> b = ringAt(profile[s + 1], pointNormal(s, true));
    // A ring of radius 0 is an apex: one triangle per side there, the other
    // would have no area (cones and spikes are half the triangles).
    const bool apexA = profile[s].radius <= kEpsilon, apexB = profile[s + 1].radius <= kEpsilon;
    for (int k = 0; k < sides; ++k) {
      if (!apexA) Triangle(a[k], a[k + 1], b[k + 1]);
      if (!apexB) Triangle(a[k], b[k + 1], b[k]);
    }
  }
  auto cap = [&](const ProfilePoint& pp, bool up) {
    if (pp.radius <= kEpsilon) return;
    const glm::vec3 n(0.f, up ? 1.f : -1.f, 0.f);
    const std::uint16_t centre = Add(xf, nx, {0.f, pp.y, 0.f}, n, paint);
    std::vector<std::uint16_t> rim;
    for (int k = 0; k <= sides; ++k) {
      const float t = 2.f * kPi * static_cast<float>(k) / static_cast<float>(sides);
      rim.push_back(Add(xf, nx, {pp.radius * std::sin(t), pp.y, pp.radius * std::cos(t)}, n, paint));
    }
    for (int k = 0; k < sides; ++k) {
      if (up) {
        Triangle(centre, rim[k], rim[k + 1]);
      } else {
        Triangle(centre, rim[k + 1], rim[k]);
      }
    }
  };
  // A profile rising at its start is closed from below there; one falling, from above.
  if (capStart) cap(profile.front(), profile[1].y < profile[0].y);
  // A level last segment counts as rising, so its cap faces up.
  if (capEnd) cap(profile.back(), profile[segs].y >= profile[segs - 1].y);
}

void MeshBuilder::Cylinder(const glm::mat4& xf, float bottom, float top, float height, const Painter& paint,
                           int sides, bool caps) {
  Lathe(xf, {{bottom, 0.f}, {top, height}}, paint, sides, caps, caps);
}

// Each row is a circle of latitude and d serves as both direction and normal. A band that stops
// short of a pole is left open there, as hair and helmets need.
void MeshBuilder::Sphere(const glm::mat4& xf, float radius, const Painter& paint, int rings, int sectors,
                         float latitudeMin, float latitudeMax) {
  rings = std::max(rings, 2);
  sectors = std::max(sectors, 3);
  const glm::mat3 nx = NormalMatrix(xf);
  const auto base = static_cast<std::uint16_t>(vertices_.size());
  const float lo = glm::radians(latitudeMin), hi = glm::radians(latitudeMax);
  for (int i = 0; i <= rings; ++i) {
    const float phi = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(rings);
    for (int k = 0; k <= sectors; ++k) {
      const float t = 2.f * kPi * static_cast<float>(k) / static_cast<float>(sectors);
      const glm::vec3 d(std::cos(phi) * std::sin(t), std::sin(phi), std::cos(phi) * std::cos(t));
      Add(xf, nx, d * radius, d, paint);
    }
  }
  // Rows hold sectors + 1 vertices. With 16 sectors, row 2 and column 3 give offset 37, its
  // neighbour along the row 38, and the two above them 54 and 55.
  const int row = sectors + 1;
  for (int i = 0; i < rings; ++i) {
    for (int k = 0; k < sectors; ++k) {
      const auto a = static_cast<std::uint16_t>(base + i * row + k);
      Triangle(a, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + row + 1));
      Triangle(a, static_cast<std::uint16_t>(a + row + 1), static_cast<std::uint16_t>(a + row));
    }
  }
}

// The profile is two quarter circles, and the segment joining them is the straight side: radius
// 0.095 and length 0.56 leave it running from y 0.095 to 0.465. Both ends lie on the axis, so no
// caps are needed.
void MeshBuilder::Capsule(const glm::mat4& xf, float radius, float length, const Painter& paint, int sides) {
  // Keeps the two ends from overlapping; a radius over half the length yields a sphere as tall as
  // `length`.
  const float r = std::min(radius, length * 0.5f);
  constexpr int kSteps = 4;  // per quarter circle of each end
  std::vector<ProfilePoint> profile;
  for (int k = 0; k <= kSteps; ++k) {
    const float a = -kHalfPi + kHalfPi * k / kSteps;
    profile.push_back({r * std::cos(a), r + r * std::sin(a)});
  }
  for (int k = 0; k <= kSteps; ++k) {
    const float a = kHalfPi * k / kSteps;
    profile.push_back({r * std::cos(a), length - r + r * std::sin(a)});
  }
  Lathe(xf, profile, paint, sides, false, false);
}

// Unlike Sphere this takes its counts as given, so a caller must pass at least 3 of each for a
// closed ring.
void MeshBuilder::Torus(const glm::mat4& xf, float major, float minor, const Painter& paint, int segments,
                        int sides) {
  const glm::mat3 nx = NormalMatrix(xf);
  const auto base = static_cast<std::uint16_t>(vertices_.size());
  for (int i = 0; i <= segments; ++i) {
    const float t = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec3 dir(std::sin(t), 0.f, std::cos(t));
    for (int k = 0; k <= sides; ++k) {
      const float a = 2.f * kPi * static_cast<float>(k) / static_cast<float>(sides);
      const glm::vec3 n = dir * std::cos(a) + glm::vec3(0, std::sin(a), 0);
      Add(xf, nx, dir * major + n * minor, n, paint);
    }
  }
  const int row = sides + 1;
  for (int i = 0; i < segments; ++i) {
    for (int k = 0; k < sides; ++k) {
      const auto a = static_cast<std::uint16_t>(base + i * row + k);
      // Here the next row lies further round the ring and the next column further round the tube,
      // the reverse of Sphere's grid, so the corners are taken in the opposite order to keep the
      // outside facing out.
      Triangle(a, static_cast<std::uint16_t>(a + row), static_cast<std::uint16_t>(a + row + 1));
      Triangle(a, static_cast<std::uint16_t>(a + row + 1), static_cast<std::uint16_t>(a + 1));
    }
  }
}

void MeshBuilder::Extrude(const glm::mat4& xf, const std::vector<glm::vec2>& polygon, float depth,
                          const Painter& paint) {
  if (polygon.size() < 3) return;
  const glm::mat3 nx = NormalMatrix(xf);
  const float h = depth * 0.5f;
  const std::size_t n = polygon.size();
  for (float side : {1.f, -1.f}) {
    std::vector<std::uint16_t> ids;
    for (const glm::vec2& p : polygon) ids.push_back(Add(xf, nx, {p.x, p.y, side * h}, {0, 0, side}, paint));
    // A fan from the first point stays inside the outline only if the polygon is convex. The back
    // face swaps two corners so that it faces -Z.
    for (std::size_t i = 1; i + 1 < n; ++i) {
      if (side > 0) {
        Triangle(ids[0], ids[i], ids[i + 1]);
      } else {
        Triangle(ids[0], ids[i + 1], ids[i]);
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = polygon[i], b = polygon[(i + 1) % n];
    const glm::vec2 e = b - a;
    // Points outwards for a counter-clockwise polygon: a bottom edge running along +X gives (0,
    // -1, 0). Neighbouring points must differ, or the edge has no direction.
    const glm::vec3 normal = glm::normalize(glm::vec3(e.y, -e.x, 0.f));
    const std::uint16_t a0 = Add(xf, nx, {a.x, a.y, -h}, normal, paint);
    const std::uint16_t b0 = Add(xf, nx, {b.x, b.y, -h}, normal, paint);
    const std::uint16_t b1 = Add(xf, nx, {b.x, b.y, h}, normal, paint);
    const std::uint16_t a1 = Add(xf, nx, {a.x, a.y, h}, normal, paint);
    Triangle(a0, b0, b1);
    Triangle(a0, b1, a1);
  }
}

// The profile runs from the rim in to the axis, which makes the normal (0, 1). Caps stay off
// because the start has a radius and would gain a second disc facing down.
void MeshBuilder::Disc(const glm::mat4& xf, float radius, const Painter& paint, int sides) {
  Lathe(xf, {{radius, 0.f}, {0.f, 0.f}}, paint, sides, false, false);
}

void MeshBuilder::Quad(const glm::mat4& xf, float halfX, float halfZ, const Painter& paint) {
  const glm::mat3 nx = NormalMatrix(xf);
  const glm::vec3 n(0, 1, 0);
  const std::uint16_t a = Add(xf, nx, {-halfX, 0, -halfZ}, n, paint);
  const std::uint16_t b = Add(xf, nx, {-halfX, 0, halfZ}, n, paint);
  const std::uint16_t c = Add(xf, nx, {halfX, 0, halfZ}, n, paint);
  const std::uint16_t d = Add(xf, nx, {halfX, 0, -halfZ}, n, paint);
  Triangle(a, b, c);
  Triangle(a, c, d);
}

Mesh MeshBuilder::Build() const {
  Mesh m;
  m.vertices = vertices_;
  m.indices = indices_;
  if (!vertices_.empty()) {
    // Starts from a real vertex, since starting from zero would stretch the bounds of a mesh far
    // from the origin to include it. An empty mesh keeps zero bounds.
    m.boundsMin = m.boundsMax = vertices_.front().position;
    for (const Vertex& v : vertices_) {
      m.boundsMin = glm::min(m.boundsMin, v.position);
      m.boundsMax = glm::max(m.boundsMax, v.position);
    }
  }
  return m;
}

}  // namespace freshstand::render
