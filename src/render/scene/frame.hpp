#pragma once
// One frame as the GPU will draw it, built on the CPU from the world: model
// instances grouped into batches of one (mesh, material) each, ground shadows,
// and camera-facing quads for sprites, particles and text.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "render/models/model_library.hpp"

namespace freshstand::render {

enum class Material : std::uint8_t {
  kOpaque = 0,
  kTransparent = 1,  // a model tinted with alpha below 1: drawn after the opaque ones, blended
};
inline constexpr int kMaterialCount = 2;

// Per-instance attributes, laid out as the model shader reads them (100 bytes).
struct InstanceData {
  glm::mat4 model;
  std::uint8_t accent[4][4];  // accent colours A..D, sRGB
  std::uint8_t tint[4];       // multiplies the colour; alpha is the opacity
  glm::vec4 params;           // x fill, y ground-contact darkening, z unused, w unused
};
static_assert(sizeof(InstanceData) == 100, "instance layout is shared with the shaders");

struct Batch {
  MeshId mesh;
  Material material;
  std::uint32_t first;  // into FrameData::instances
  std::uint32_t count;
};

// A soft shadow on the ground: centre (x, y, z) with the footprint's yaw,
// half extents, roundness (0 box .. 1 ellipse) and darkness.
struct ShadowInstance {
  glm::vec4 centreYaw;
  glm::vec4 extent;  // half x, half z, roundness, strength
};

// A textured quad of the atlas: a sprite, a particle or one glyph of a label.
struct QuadInstance {
  glm::vec4 anchor;   // world position; w: 1 lies flat on the ground plane, 0 faces the camera
  glm::vec4 rect;     // offset (x, y) from the anchor and size (w, h), world units in the quad's plane
  glm::vec4 uv;       // atlas rectangle: u0, v0, u1, v1
  glm::vec4 colour;   // sprites: multiplies the texel; glyphs: the fill colour
  glm::vec4 outline;  // glyphs: the outline colour; sprites: (rotation radians, 0, 0, -1)
};

struct FrameCamera {
  glm::mat4 view{1.f};
  glm::mat4 projection{1.f};
  glm::vec3 position{0.f};
  glm::vec3 forward{0.f, 0.f, 1.f};
  glm::vec3 right{1.f, 0.f, 0.f};
  glm::vec3 up{0.f, 1.f, 0.f};
  glm::vec4 background{0.55f, 0.80f, 0.93f, 1.f};
  float orthographicSize = 11.f;
};

struct RenderStats {
  int drawCalls = 0;  // issued for the last frame
  int batches = 0;    // (mesh, material) groups of model instances
  int instances = 0;  // model parts drawn
  int models = 0;     // Model components drawn
  int shadows = 0;
  int quads = 0;  // sprites, particles and glyphs
  std::int64_t triangles = 0;
};

struct FrameData {
  bool hasCamera = false;
  FrameCamera camera;
  float time = 0.f;
  std::vector<InstanceData> instances;
  std::vector<Batch> batches;  // opaque batches first, then transparent ones
  std::vector<ShadowInstance> shadows;
  std::vector<QuadInstance> depthQuads;    // hidden behind what stands in front (particles, flat labels)
  std::vector<QuadInstance> overlayQuads;  // drawn on top (bubbles, price labels facing the camera)
  RenderStats stats;
};

}  // namespace freshstand::render
