// Text layout for the HUD batch: rich-text runs, line breaks, alignment,
// shrinking to fit, and the outline and drop-shadow passes.
#include <algorithm>
#include <cmath>

#include "platform/hud/hud_batch.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/hud/rich_text.hpp"

namespace freshstand {

namespace {

// Shrinking to fit stops at this em size: smaller text cannot be read.
constexpr int kMinimumShrinkPixels = 8;
// Shrinking tries at most this many sizes; each try jumps by the overflow ratio.
constexpr int kMaximumShrinkSteps = 8;
// How far the drop shadow sits below the text, as a fraction of the em size.
constexpr float kDropShadowFraction = 0.07f;
// Outlined glyphs are spaced apart by this fraction of the outline width, so
// neighbouring rims do not run into each other at small sizes.
constexpr float kOutlineTracking = 0.6f;

struct Item {
  char32_t codePoint;
  Colour colour;
  float advance;
};

struct Line {
  std::size_t begin;
  std::size_t end;
  float width;
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

std::vector<Item> Decode(const HudText& t) {
  std::vector<TextRun> runs;
  if (t.richText) {
    runs = ParseRichText(t.text, t.colour);
  } else {
    runs.push_back({t.text, t.colour});
  }
  std::vector<Item> items;
  for (const TextRun& run : runs) {
    for (std::size_t i = 0; i < run.text.size();) {
      const char32_t c = NextCodePoint(run.text, i);
      if (c != U'\r') items.push_back({c, run.colour, 0.f});
    }
  }
  return items;
}

// Greedy breaking: at the last space that fits, or inside a word too long for a line.
std::vector<Line> BreakLines(const std::vector<Item>& items, bool wrap, float maxWidth) {
  std::vector<Line> lines;
  std::size_t begin = 0;
  float width = 0;
  std::size_t lastSpace = items.size();
  float widthThroughSpace = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.codePoint == U'\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastSpace = items.size();
      continue;
    }
    if (wrap && i > begin && width + item.advance > maxWidth && !IsSpace(item.codePoint)) {
      if (lastSpace < items.size() && lastSpace >= begin) {
        lines.push_back({begin, lastSpace, widthThroughSpace - items[lastSpace].advance});
        begin = lastSpace + 1;
        width -= widthThroughSpace;
        lastSpace = items.size();
      }
      if (i > begin && width + item.advance > maxWidth) {
        lines.push_back({begin, i, width});
        begin = i;
        width = 0;
      }
    }
    if (IsSpace(item.codePoint)) {
      lastSpace = i;
      widthThroughSpace = width + item.advance;
    }
    width += item.advance;
  }
  lines.push_back({begin, items.size(), width});
  // Trailing spaces take no room when aligning.
  for (Line& line : lines) {
    while (line.end > line.begin && IsSpace(items[line.end - 1].codePoint)) {
      line.width -= items[line.end - 1].advance;
      --line.end;
    }
  }
  return lines;
}

glm::vec2 AlignmentFractions(TextAlign align) {
  const int index = static_cast<int>(align);
  // Alignments come in rows of three: left/centre/right, then top/middle/bottom.
  return {static_cast<float>(index % 3) * 0.5f,
          static_cast<float>(index / 3) * 0.5f};  // NOLINT(bugprone-integer-division)
}

}  // namespace

void HudBatchBuilder::Text(const HudText& t) {
  if (t.text.empty() || t.colour.w <= 0.f) return;
  std::vector<Item> items = Decode(t);
  if (items.empty()) return;
  const ScreenRect& box = t.layoutRect();
  const glm::vec2 boxSize = box.size();
  // Glyphs are made for the un-animated size and the quads carry the
  // animation, so a punch scales the text smoothly without new glyph sizes.
  const glm::vec2 visualScale = t.drawScale() / std::max(t.canvasScale(), 1e-6f);
  const glm::vec2 screenOrigin = t.screenRect().min;
  const auto toScreen = [&](glm::vec2 p) { return screenOrigin + (p - box.min) * visualScale; };

  int px = std::max(1, static_cast<int>(std::lround(t.fontSize * t.canvasScale())));
  const int outlinePx =
      t.outlineWidth > 0.f ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * t.canvasScale()))) : 0;
  const float tracking = static_cast<float>(outlinePx) * kOutlineTracking;
  FontInfo font;
  std::vector<Line> lines;
  float lineStep = 0;
  for (int step = 0;; ++step) {
    font = glyphs_.Font(px);
    for (Item& item : items) {
      std::optional<GlyphInfo> g = glyphs_.Glyph(item.codePoint, px, 0);
      if (!g) g = glyphs_.Glyph(U'?', px, 0);
      item.advance = g ? g->advance + tracking : 0.f;
    }
    lines = BreakLines(items, t.wrap, boxSize.x);
    lineStep = font.lineSkip * t.lineSpacing;
    if (!t.shrinkToFit || px <= kMinimumShrinkPixels || step >= kMaximumShrinkSteps) break;
    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    const float height = static_cast<float>(lines.size() - 1) * lineStep + font.height;
    const float ratio =
        std::min(widest > 0 ? boxSize.x / widest : 1.f, height > 0 ? boxSize.y / height : 1.f);
    if (ratio >= 1.f) break;
    px = std::max(kMinimumShrinkPixels,
                  std::min(px - 1, static_cast<int>(std::floor(static_cast<float>(px) * ratio))));
  }

  const glm::vec2 align = AlignmentFractions(t.alignment);
  const float blockHeight = static_cast<float>(lines.size() - 1) * lineStep + font.height;
  const float top = std::round(box.min.y + (boxSize.y - blockHeight) * align.y);
  const Colour rim{t.outlineColour.x, t.outlineColour.y, t.outlineColour.z, t.outlineColour.w * t.colour.w};

  // Every pass goes over the whole text, so a neighbour's outline never covers a glyph.
  const auto pass = [&](int outline, glm::vec2 shift, const Colour* colour) {
    for (std::size_t l = 0; l < lines.size(); ++l) {
      const Line& line = lines[l];
      float pen = std::round(box.min.x + (boxSize.x - line.width) * align.x);
      const float lineTop = top + static_cast<float>(l) * lineStep;
      for (std::size_t i = line.begin; i < line.end; ++i) {
        const Item& item = items[i];
        std::optional<GlyphInfo> g = glyphs_.Glyph(item.codePoint, px, outline);
        if (!g) g = glyphs_.Glyph(U'?', px, outline);
        if (g && g->size.x > 0.f && g->size.y > 0.f) {
          const glm::vec2 at = glm::vec2(pen, lineTop) + g->offset + shift;
          const ScreenRect quad{toScreen(at), toScreen(at + g->size)};
          BoxStyle style;
          style.colour = colour ? *colour : item.colour;
          if (colour) style.colour.w *= item.colour.w / std::max(t.colour.w, 1e-6f);
          Quad(quad, quad, style, HudShapeKind::Glyph, g->uvMin, g->uvMax);
        }
        pen += item.advance;
      }
    }
  };
  if (t.dropShadow) {
    const float drop = std::max(1.f, std::round(static_cast<float>(px) * kDropShadowFraction));
    pass(outlinePx, {0.f, drop}, &rim);
  }
  if (outlinePx > 0) pass(outlinePx, {0.f, 0.f}, &rim);
  pass(0, {0.f, 0.f}, nullptr);
}

}  // namespace freshstand
