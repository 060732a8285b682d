// The renderer's CPU-side assets: the atlas's own mipmaps, the atlas handing
// its image over to the GPU, and lathed shapes without zero-area triangles.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "render/atlas/atlas.hpp"
#include "render/mesh/mesh_builder.hpp"

namespace freshstand::render {
namespace {

// A 4x2 sprite of four colours in 2x2 blocks, each block one texel of level 1.
std::vector<std::uint8_t> Blocks() {
  const std::uint8_t left[4] = {200, 100, 0, 255}, right[4] = {0, 0, 0, 0};
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t* c = x < 2 ? left : right;
      rgba.insert(rgba.end(), c, c + 4);
    }
  }
  return rgba;
}

glm::ivec4 Texel(const std::vector<std::uint8_t>& image, int width, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return {image[i], image[i + 1], image[i + 2], image[i + 3]};
}

TEST(RenderAtlas, MipChainHalvesDownToOneTexelAveragingEachSquare) {
  Atlas atlas;
  ASSERT_TRUE(atlas.AddSprite("Blocks", 4, 2, Blocks()));
  const AtlasSprite* sprite = atlas.FindSprite("Blocks");
  ASSERT_NE(sprite, nullptr);
  const int x = static_cast<int>(sprite->uv.x * Atlas::kWidth),
            y = static_cast<int>(sprite->uv.y * Atlas::kHeight);

  const std::vector<std::vector<std::uint8_t>> levels = atlas.MipChain();
  ASSERT_EQ(levels.size(), 11u);  // 1024x512 ... 1x1
  EXPECT_EQ(levels.front().size(), static_cast<std::size_t>(Atlas::kWidth / 2) * (Atlas::kHeight / 2) * 4);
  EXPECT_EQ(levels.back().size(), 4u);
  // Where a square of level 0 is one colour, level 1 keeps it; the level is
  // the exact average whatever the alignment of the sprite.
  const std::vector<std::uint8_t>& full = atlas.pixels();
  for (int ty = y / 2; ty <= (y + 1) / 2; ++ty) {
    for (int tx = x / 2; tx <= (x + 3) / 2; ++tx) {
      glm::ivec4 sum(0);
      for (int k = 0; k < 4; ++k) sum += Texel(full, Atlas::kWidth, 2 * tx + k % 2, 2 * ty + k / 2);
      EXPECT_EQ(Texel(levels.front(), Atlas::kWidth / 2, tx, ty), (sum + 2) / 4) << tx << "," << ty;
    }
  }
}

TEST(RenderAtlas, ReleasedAtlasKeepsItsLookupsAndTakesNoMore) {
  Atlas atlas;
  ASSERT_TRUE(atlas.AddSprite("Blocks", 4, 2, Blocks()));
  const int version = atlas.version();
  atlas.ReleasePixels();
  EXPECT_TRUE(atlas.pixels().empty());
  EXPECT_EQ(atlas.pixels().capacity(), 0u);
  ASSERT_NE(atlas.FindSprite("Blocks"), nullptr);
  EXPECT_FALSE(atlas.AddSprite("Late", 4, 2, Blocks()));
  EXPECT_FALSE(atlas.AddGlyph(U'x', 4, 2, Blocks(), {0.f, 0.f}, 4.f));
  EXPECT_EQ(atlas.version(), version);
}

struct LatheCase {
  const char* name;
  float bottom, top;
  int triangles;  // with 6 sides and no caps
};

class RenderLathe : public testing::TestWithParam<LatheCase> {};

TEST_P(RenderLathe, EveryTriangleHasArea) {
  MeshBuilder b;
  b.Cylinder(glm::mat4(1.f), GetParam().bottom, GetParam().top, 1.f, Solid(Baked(0xFFFFFF)), 6, false);
  const Mesh mesh = b.Build();
  ASSERT_EQ(mesh.indices.size(), static_cast<std::size_t>(GetParam().triangles) * 3);
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[i]].position,
                    c = mesh.vertices[mesh.indices[i + 1]].position,
                    d = mesh.vertices[mesh.indices[i + 2]].position;
    EXPECT_GT(glm::length(glm::cross(c - a, d - a)), 1e-4f) << "triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RenderLathe,
                         testing::Values(LatheCase{"Tube", 0.5f, 0.5f, 12}, LatheCase{"Cone", 0.5f, 0.f, 6},
                                         LatheCase{"Spike", 0.f, 0.5f, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace freshstand::render
