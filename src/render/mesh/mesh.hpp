#pragma once
// CPU-side meshes of the procedural model library. A vertex carries a colour
// and a colour slot: baked colours are drawn as they are; accent slots take
// the colour of the instance (the theme of a table, the shirt of a customer)
// times the vertex colour used as a shade, so one mesh serves every look and
// every look shares one draw call.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace freshstand::render {

enum class Slot : std::uint8_t {
  kBaked = 0,    // the vertex colour as it is
  kAccentA = 1,  // instance accent colours A to D times the vertex colour
  kAccentB = 2,
  kAccentC = 3,
  kAccentD = 4,
  kFill = 5,   // accent C where aux <= the instance's fill, accent B beyond: progress bars
  kGlow = 6,   // the vertex colour, unlit: lamps, screens, headlights
  kSlide = 7,  // baked colour; moves along local X by fill * aux: sliding door panels
};

struct Paint {
  glm::vec3 color{1.f};  // sRGB in 0..1
  Slot slot = Slot::kBaked;
  float aux = 0.f;
};

// 24 bytes: position, normal as signed bytes, sRGB colour with the slot in alpha, aux.
struct Vertex {
  glm::vec3 position;
  std::int8_t normal[4];
  std::uint8_t color[4];
  float aux;
};
static_assert(sizeof(Vertex) == 24, "vertex layout is shared with the shaders");

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  glm::vec3 boundsMin{0.f};
  glm::vec3 boundsMax{0.f};
};

// 0xRRGGBB as sRGB colour.
constexpr glm::vec3 Hex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
          static_cast<float>(rgb & 0xFF) / 255.f};
}

inline Paint Baked(std::uint32_t rgb) { return {Hex(rgb), Slot::kBaked, 0.f}; }
inline Paint Baked(glm::vec3 srgb) { return {srgb, Slot::kBaked, 0.f}; }
inline Paint Glow(std::uint32_t rgb) { return {Hex(rgb), Slot::kGlow, 0.f}; }
// An accent slot 0..3 (A..D); `shade` darkens it (1 keeps the accent colour).
inline Paint Accent(int index, float shade = 1.f) {
  return {glm::vec3(shade), static_cast<Slot>(static_cast<int>(Slot::kAccentA) + index), 0.f};
}

}  // namespace freshstand::render
