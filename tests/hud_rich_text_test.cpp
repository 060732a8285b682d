// Rich text: colour tags become coloured runs; anything malformed shows as written.
#include <gtest/gtest.h>

#include <vector>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_batch.hpp"
#include "platform/hud/rich_text.hpp"

namespace freshstand {
namespace {

// Checks the way from marked-up text to glyph rectangles in three stages: tags into coloured runs,
// bytes into code points, and runs into positioned quads. The layout tests put square glyphs of
// known size in place of a real font, so positions can be worked out by hand. Runs and quad
// colours are compared exactly, so these constants must equal the parser's values, including green
// at 128/255 rather than full strength.
const Colour kWhite{1, 1, 1, 1};
const Colour kRed{1, 0, 0, 1};
const Colour kGreen{0, 128.f / 255.f, 0, 1};
const Colour kBlue{0, 0, 1, 1};

TEST(HudRichText, ParsesIntoColouredRuns) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
  };
  // Colours nest like a stack: in the nested row red is opened, then blue, the first closing tag
  // returns to red and the second to the base white. Neighbouring text of one colour joins into a
  // single run, even when the tags spell it differently. A tag that cannot be understood stays in
  // the text, while a closing tag with nothing open vanishes.
  const std::vector<Case> cases = {
      {"plain", "$1.25K", {{"$1.25K", kWhite}}},
      {"empty", "", {}},
      {"one tag", "<color=green>3</color> / 8 ", {{"3", kGreen}, {" / 8 ", kWhite}}},
      {"hex", "a<color=#0000FF>b</color>c", {{"a", kWhite}, {"b", kBlue}, {"c", kWhite}}},
      {"short hex and quotes", "<color=\"#F00\">x</color>", {{"x", kRed}}},
      {"hex with alpha", "<color=#FF000080>x</color>", {{"x", {1, 0, 0, 128.f / 255.f}}}},
      {"nested",
       "<color=red>a<color=blue>b</color>c</color>d",
       {{"a", kRed}, {"b", kBlue}, {"c", kRed}, {"d", kWhite}}},
      {"unclosed runs to the end", "ok <color=red>late", {{"ok ", kWhite}, {"late", kRed}}},
      {"stray closing tag is dropped", "a</color>b", {{"ab", kWhite}}},
      {"named colours ignore case", "<color=RED>x</COLOR>", {{"x", kRed}}},
      {"bold and italic are accepted", "<b>big</b> <i>deal</i>", {{"big deal", kWhite}}},
      {"unknown colour shows as written", "<color=nope>x", {{"<color=nope>x", kWhite}}},
      {"bad hex shows as written", "<color=#12345>x", {{"<color=#12345>x", kWhite}}},
      {"unknown tag shows as written", "<size=40>x</size>", {{"<size=40>x</size>", kWhite}}},
      {"lone bracket", "a < b > c", {{"a < b > c", kWhite}}},
      {"unterminated tag", "<color=red", {{"<color=red", kWhite}}},
      {"same colour merges", "<color=red>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseRichText(c.text, kWhite), c.runs) << c.name;
  }
}

TEST(HudRichText, TagsFadeWithTheirText) {
  // Red itself is opaque, so the 0.5 in the result comes from the base colour's alpha; without it,
  // tagged words would stay solid while the rest fades.
  const auto runs = ParseRichText("<color=red>x</color>", {1, 1, 1, 0.5f});
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FLOAT_EQ(runs[0].colour.w, 0.5f);
}

TEST(HudRichText, DecodesUtf8AndSurvivesBrokenBytes) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<char32_t> codePoints;
  };
  // Each byte that cannot be decoded gives one U+FFFD and decoding resumes at the next byte. The
  // last row therefore ends in two of them, for a three-byte character that lost its third byte.
  const std::vector<Case> cases = {
      {"ascii", "$1", {U'$', U'1'}},
      {"two and three bytes", "\xC3\xA9\xE2\x98\x85", {U'\u00E9', U'\u2605'}},
      {"four bytes", "\xF0\x9F\x8D\x8A", {U'\U0001F34A'}},
      {"stray continuation", "\x80x", {0xFFFD, U'x'}},
      {"cut off at the end", "a\xE2\x98", {U'a', 0xFFFD, 0xFFFD}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // NextCodePoint moves i itself, so it must advance on broken bytes too or this loop would not
    // end.
    for (std::size_t i = 0; i < c.text.size();) got.push_back(NextCodePoint(c.text, i));
    EXPECT_EQ(got, c.codePoints) << c.name;
  }
}

// Every glyph is a px-by-px square advancing px; outlines grow it on every side.
class SquareGlyphs : public GlyphSource {
 public:
  // The last value is the line step: 12 at size 10, which is the y the layout cases expect for a
  // second line.
  FontInfo Font(int px) override { return {0.8f * px, float(px), 1.2f * px}; }
  std::optional<GlyphInfo> Glyph(char32_t c, int px, int outline) override {
    const float size = static_cast<float>(px), o = static_cast<float>(outline);
    // A space has no area but still advances, so it takes up width in a line.
    if (c == U' ') return GlyphInfo{{0, 0}, {0, 0}, {0, 0}, {0, 0}, size};
    return GlyphInfo{{-o, -o}, {size + 2 * o, size + 2 * o}, {0, 0}, {1, 1}, size};
  }
};

// A 100×50 text box at the top-left of a 400×200 screen, at reference scale.
class HudTextLayout : public ::testing::Test {
 protected:
  HudTextLayout() : hud(Hud::Of(world)) {
    Entity& root = world.CreateEntity("UI");
    // The same size as the screen passed to Layout, so one HUD unit is one pixel.
    root.AddComponent<Canvas>().referenceResolution = {400, 200};
    text = &world.CreateEntity("Text", &root).AddComponent<HudText>();
    text->Place({0.f, 0.f}, {0, 0}, {100, 50});
    text->fontSize = 10;
  }
  HudBatch Build() {
    // Layout runs again on each call, so changes a test made to the text take effect in the new
    // batch.
    hud.Layout({400, 200});
    HudBatch batch;
    HudBatchBuilder(glyphs, batch).Build(hud);
    return batch;
  }
  // Must be declared before hud, which the constructor binds to it: members are initialised in
  // order of declaration.
  World world;
  Hud& hud;
  HudText* text = nullptr;
  SquareGlyphs glyphs;
};

TEST_F(HudTextLayout, ColoursReachTheGlyphsAndOutlinesLieBeneath) {
  text->text = "<color=red>a</color>b";
  // Each glyph then advances 10 + 0.6 = 10.6. Two make 21.2, and (100 - 21.2) / 2 = 39.4 is drawn
  // at the whole pixel 39.
  text->outlineWidth = 1;
  text->outlineColour = kBlue;
  const HudBatch batch = Build();
  ASSERT_EQ(batch.quadCount(), 4u);
  const auto colourOf = [&](std::size_t quad) { return batch.quads[quad].colour; };
  EXPECT_EQ(colourOf(0), kBlue);
  EXPECT_EQ(colourOf(1), kBlue);
  EXPECT_EQ(colourOf(2), kRed);
  EXPECT_EQ(colourOf(3), kWhite);
  // Outlined glyphs are spaced by 0.6 of the outline: "ab" is 21.2 wide, centred from x 39.
  EXPECT_EQ(batch.quads[2].rect.min, glm::vec2(39, 20));
  EXPECT_EQ(batch.quads[0].rect.min, glm::vec2(38, 19));  // the outline one pixel out
}

TEST_F(HudTextLayout, AlignmentWrappingAndShrinking) {
  struct Case {
    const char* name;
    const char* text;
    TextAlign align;
    // Ten glyphs fit across the box. Seven b's on the second line put the last at x 60; twelve a's
    // without a space leave two for the second line, the last at x 10.
    bool wrap;
    // Twelve glyphs need 120 at size 10 and 108 at 9, but 96 at 8, which fits; the last then
    // starts at 11 × 8 = 88.
    bool shrink;
    glm::vec2 firstGlyph;  // top-left of the first glyph
    glm::vec2 lastGlyph;   // top-left of the last glyph
    float glyphSize;
  };
  // "ab" is 20 wide, so it starts at 40 when centred and at 80 on the right. Counting the trailing
  // space would start it at 70.
  const std::vector<Case> cases = {
      {"top left", "ab", TextAlign::TopLeft, false, false, {0, 0}, {10, 0}, 10},
      {"centre", "ab", TextAlign::Center, false, false, {40, 20}, {50, 20}, 10},
      {"bottom right", "ab", TextAlign::BottomRight, false, false, {80, 40}, {90, 40}, 10},
      {"trailing space ignored when aligning", "ab ", TextAlign::Right, false, false, {80, 20}, {90, 20}, 10},
      {"newline", "ab\ncd", TextAlign::TopLeft, false, false, {0, 0}, {10, 12}, 10},
      {"wraps at the space", "aaaa bbbbbbb", TextAlign::TopLeft, true, false, {0, 0}, {60, 12}, 10},
      {"breaks a word too long", "aaaaaaaaaaaa", TextAlign::TopLeft, true, false, {0, 0}, {10, 12}, 10},
      {"shrinks to fit", "aaaaaaaaaaaa", TextAlign::TopLeft, false, true, {0, 0}, {88, 0}, 8},
  };
  for (const Case& c : cases) {
    // All cases share one text element, so every setting is written each time, or the previous
    // case's would carry over.
    text->text = c.text;
    text->alignment = c.align;
    text->wrap = c.wrap;
    text->shrinkToFit = c.shrink;
    const HudBatch batch = Build();
    // Must stop the test, since front() and back() need at least one quad.
    ASSERT_GT(batch.quadCount(), 0u) << c.name;
    EXPECT_EQ(batch.quads.front().rect.min, c.firstGlyph) << c.name;
    EXPECT_EQ(batch.quads.back().rect.min, c.lastGlyph) << c.name;
    EXPECT_EQ(batch.quads.back().rect.size(), glm::vec2(c.glyphSize)) << c.name;
  }
}

}  // namespace
}  // namespace freshstand
