#pragma once
// Builds a mesh from primitives placed by a transform. Every primitive is
// painted by a Paint or by a painter called with each vertex's model-space
// position and normal (stripes, spots, gradients, fill-bar coordinates).
//
// Axis conventions: +Y up, +Z the model's front (the side the camera sees when
// the model faces the player), +X its right.

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "render/mesh/mesh.hpp"

namespace freshstand::render {

using Painter = std::function<Paint(const glm::vec3& position, const glm::vec3& normal)>;

// A point of a lathe profile: distance from the axis and height.
struct ProfilePoint {
  float radius;
  float y;
};

class MeshBuilder {
 public:
  // Box of half extents `half`, centred on the origin of `xf`.
  void Box(const glm::mat4& xf, glm::vec3 half, const Painter& paint);
  // Box with every edge rounded by `radius` (clamped to the smallest half extent).
  // Without a segment count, small radii get fewer segments.
  void RoundedBox(const glm::mat4& xf, glm::vec3 half, float radius, const Painter& paint, int segments = 0);
  // A slab with rounded corners seen from above: halfX by halfZ, from y 0 to `height`,
  // its upper rim rounded by `bevel`.
  void RoundedSlab(const glm::mat4& xf, float halfX, float halfZ, float height, float corner,
                   const Painter& paint, int cornerSegments = 5, float bevel = 0.f);
  // Solid of revolution about +Y. Normals are smooth along the profile except
  // at corners sharper than about 40 degrees. Closes the ends with flat caps
  // where the profile starts or ends off the axis.
  void Lathe(const glm::mat4& xf, const std::vector<ProfilePoint>& profile, const Painter& paint,
             int sides = 16, bool capStart = true, bool capEnd = true);
  // Frustum from y 0 (radius `bottom`) to `height` (radius `top`).
  void Cylinder(const glm::mat4& xf, float bottom, float top, float height, const Painter& paint,
                int sides = 16, bool caps = true);
  // Sphere, or a band of it between two latitudes in degrees (-90 the bottom pole).
  void Sphere(const glm::mat4& xf, float radius, const Painter& paint, int rings = 10, int sectors = 16,
              float latitudeMin = -90.f, float latitudeMax = 90.f);
  // Capsule along +Y from y 0 to `length` (ends included).
  void Capsule(const glm::mat4& xf, float radius, float length, const Painter& paint, int sides = 12);
  // Ring in the XZ plane: `major` radius to the tube's centre, `minor` tube radius.
  void Torus(const glm::mat4& xf, float major, float minor, const Painter& paint, int segments = 20,
             int sides = 8);
  // A convex polygon in the XY plane (counter-clockwise), extruded `depth` along Z
  // and centred on z 0: signs, arrows, badges.
  void Extrude(const glm::mat4& xf, const std::vector<glm::vec2>& polygon, float depth, const Painter& paint);
  // Flat shapes facing +Y.
  void Disc(const glm::mat4& xf, float radius, const Painter& paint, int sides = 20);
  void Quad(const glm::mat4& xf, float halfX, float halfZ, const Painter& paint);

  Mesh Build() const;
  std::size_t vertexCount() const { return vertices_.size(); }

 private:
  std::uint16_t Add(const glm::mat4& xf, const glm::mat3& normalXf, glm::vec3 p, glm::vec3 n,
                    const Painter& paint);
  void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);

  std::vector<Vertex> vertices_;
  std::vector<std::uint16_t> indices_;
};

// Painter shorthands.
inline Painter Solid(Paint p) {
  return [p](const glm::vec3&, const glm::vec3&) { return p; };
}

// Transform shorthands for placing primitives.
glm::mat4 At(glm::vec3 position);
glm::mat4 At(glm::vec3 position, glm::vec3 eulerDegrees);
glm::mat4 At(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale);

}  // namespace freshstand::render
