// Image fills: the amount stays within 0..1, each method and origin covers
// the right part of the image, and the batch hands the fill to the shader;
// a turned element's quads carry its turn about its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_batch.hpp"

namespace freshstand {
namespace {

TEST(HudFill, AmountIsKeptWithinZeroAndOne) {
  struct Case {
    float set;
    float got;
  };
  // NaN needs its own row: it compares false with both limits, so a plain clamp would let it
  // through, yet it has to end as 0. Values in range come back unchanged, hence the exact
  // comparison.
  const std::vector<Case> cases = {
      {0.4f, 0.4f}, {-0.5f, 0.f}, {1.7f, 1.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}, {1.f, 1.f}};
  World world;
  HudImage& image = world.CreateEntity("I").AddComponent<HudImage>();
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_EQ(image.fillAmount(), c.got) << c.set;
  }
}

// Samples single points of the image instead of drawing it. Horizontal at 0.3 from the left covers
// x 0 to 0.3, so 0.2 is in and 0.4 is out; a quarter clockwise from the top covers the upper
// right, so (0.7, 0.3) is in and (0.3, 0.3) is out. Origins count differently per method: 1 is the
// right for Horizontal, the top for Vertical.
TEST(HudFill, MethodsAndOriginsCoverTheRightPart) {
  struct Case {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::vector<glm::vec2> covered;
    std::vector<glm::vec2> uncovered;
  };
  // uv (0,0) is the top-left corner of the image.
  const std::vector<Case> cases = {
      {"from the left", FillMethod::Horizontal, 0, true, 0.3f, {{0.2f, 0.5f}}, {{0.4f, 0.5f}}},
      {"from the right", FillMethod::Horizontal, 1, true, 0.3f, {{0.8f, 0.5f}}, {{0.6f, 0.5f}}},
      {"from the bottom", FillMethod::Vertical, 0, true, 0.25f, {{0.5f, 0.9f}}, {{0.5f, 0.5f}}},
      {"from the top", FillMethod::Vertical, 1, true, 0.25f, {{0.5f, 0.1f}}, {{0.5f, 0.9f}}},
      {"radial from the top, clockwise",
       FillMethod::Radial360,
       2,
       true,
       0.25f,
       {{0.7f, 0.3f}},
       {{0.3f, 0.3f}, {0.7f, 0.7f}}},
      {"radial from the top, anticlockwise",
       FillMethod::Radial360,
       2,
       false,
       0.25f,
       {{0.3f, 0.3f}},
       {{0.7f, 0.3f}}},
      {"radial half from the bottom, clockwise",
       FillMethod::Radial360,
       0,
       true,
       0.5f,
       {{0.2f, 0.5f}},
       {{0.8f, 0.5f}}},
      {"radial from the right, clockwise",
       FillMethod::Radial360,
       1,
       true,
       0.25f,
       {{0.7f, 0.7f}},
       {{0.7f, 0.3f}}},
      {"empty", FillMethod::Horizontal, 0, true, 0.f, {}, {{0.f, 0.5f}, {0.5f, 0.5f}}},
      {"full", FillMethod::Radial360, 0, true, 1.f, {{0.5f, 0.f}, {0.1f, 0.9f}}, {}},
      {"no fill method", FillMethod::None, 0, true, 0.f, {{0.9f, 0.9f}}, {}},
  };
  World world;
  HudImage& image = world.CreateEntity("I").AddComponent<HudImage>();
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    // The row without a fill method sets 0 too and still expects its point covered: the amount
    // counts only when a method is set.
    image.SetFillAmount(c.amount);
    for (glm::vec2 uv : c.covered)
      EXPECT_TRUE(image.FillCovers(uv)) << c.name << " at " << uv.x << "," << uv.y;
    for (glm::vec2 uv : c.uncovered)
      EXPECT_FALSE(image.FillCovers(uv)) << c.name << " at " << uv.x << "," << uv.y;
  }
}

// Every glyph is a 10×10 square advancing 10 pixels.
class SquareGlyphs : public GlyphSource {
 public:
  FontInfo Font(int px) override { return {0.8f * px, float(px), 1.2f * px}; }
  // An outline widens the square on every side but leaves the advance alone: with outline 2 it
  // starts at -2 and measures 14, still advancing 10. A space has no size and only advances.
  std::optional<GlyphInfo> Glyph(char32_t c, int, int outline) override {
    if (c == U' ') return GlyphInfo{{0, 0}, {0, 0}, {0, 0}, {0, 0}, 10.f};
    const float o = static_cast<float>(outline);
    return GlyphInfo{{-o, -o}, {10 + 2 * o, 10 + 2 * o}, {0, 0}, {1, 1}, 10.f};
  }
};

TEST(HudFill, BatchCarriesTheFillToTheShader) {
  World world;
  Hud& hud = Hud::Of(world);
  Entity& root = world.CreateEntity("UI");
  root.AddComponent<Canvas>().referenceResolution = {400, 200};
  HudImage& bar = world.CreateEntity("Bar", &root).AddComponent<HudImage>();
  bar.Place({0.f, 0.f}, {0, 0}, {200, 20});
  bar.fillMethod = FillMethod::Horizontal;
  SquareGlyphs glyphs;

  struct Case {
    float amount;
    std::size_t quads;
    float shaderMethod;
  };
  // Nothing is drawn at 0, and a full bar goes out as a plain quad with method 0; only the amount
  // between them asks the shader to cut the quad.
  const std::vector<Case> cases = {{0.f, 0, 0}, {0.4f, 1, 1}, {1.f, 1, 0}};
  for (const Case& c : cases) {
    bar.SetFillAmount(c.amount);
    hud.Layout({400, 200});
    HudBatch batch;
    HudBatchBuilder(glyphs, batch).Build(hud);
    ASSERT_EQ(batch.quadCount(), c.quads) << c.amount;
    // Without a quad, front() below would have no element to refer to.
    if (c.quads == 0) continue;
    const HudQuad& q = batch.quads.front();
    EXPECT_EQ(q.fill.x, c.shaderMethod) << c.amount;
    if (c.shaderMethod == 0) continue;
    EXPECT_FLOAT_EQ(q.fill.y, c.amount);
    // The fill is measured across the image, not the quad with its anti-aliasing margin.
    EXPECT_EQ(q.fillRect.max, glm::vec2(200, 20));
    EXPECT_EQ(q.rect.max, glm::vec2(201, 21));
  }
}

TEST(HudBatch, ATurnedElementTurnsEveryQuadAboutItsCentre) {
  World world;
  Hud& hud = Hud::Of(world);
  Entity& root = world.CreateEntity("UI");
  root.AddComponent<Canvas>().referenceResolution = {400, 200};
  Entity& arrowEntity = world.CreateEntity("Arrow", &root);
  HudImage& arrow = arrowEntity.AddComponent<HudImage>();
  arrow.Place({0.f, 0.f}, {100, 50}, {40, 40});
  // With the pivot in the middle the element's centre is its anchored position, (100, 50), the
  // point expected in z and w of each turn below.
  arrow.pivot = {0.5f, 0.5f};
  arrow.sprite = "Arrow";
  HudImage& upright = world.CreateEntity("Upright", &root).AddComponent<HudImage>();
  // Created last so that its quad ends the batch; the loop leaves that one out.
  upright.Place({1.f, 1.f}, {0, 0}, {10, 10});
  SquareGlyphs glyphs;
  arrowEntity.transform().SetLocalEulerAngles({0.f, 0.f, 90.f});  // pointing up the screen
  hud.Layout({400, 200});
  HudBatch batch;
  HudBatchBuilder(glyphs, batch).Build(hud);
  ASSERT_GE(batch.quadCount(), 3u) << "the shaft, the head's rim and the head, and the upright box";
  for (std::size_t i = 0; i + 1 < batch.quadCount(); ++i) {
    // x and y hold the cosine and sine of the angle, 0 and 1 for 90 degrees, with a small
    // tolerance for the rounding of the trigonometry.
    const glm::vec4 turn = batch.quads[i].turn;
    EXPECT_NEAR(turn.x, 0.f, 1e-5f) << i;
    EXPECT_NEAR(turn.y, 1.f, 1e-5f) << i;
    EXPECT_EQ(glm::vec2(turn.z, turn.w), glm::vec2(100, 50)) << i;
  }
  // Cosine 1 and sine 0 mean no turn, so the arrow's turn hasn't leaked into its sibling.
  EXPECT_EQ(batch.quads.back().turn, glm::vec4(1.f, 0.f, 0.f, 0.f)) << "the next element draws upright";
}

}  // namespace
}  // namespace freshstand
