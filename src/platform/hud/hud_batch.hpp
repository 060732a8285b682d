#pragma once
// Turns a laid-out HUD into one list of quads for the HUD shader: rounded
// boxes (signed distance in the fragment shader: corners, soft shadows,
// borders, fills) and glyphs from an atlas. No window system or GL here, so
// the batch can be built and measured headless; the renderer uploads it and
// draws it with one call.
//
// Built-in sprites for HudImage::sprite, drawn from boxes and glyphs and
// tinted by the image colour: "" (a plain rounded rectangle), "Circle",
// "Ring", "Cash", "Coin", "Gem", "Star", "Gear", "Check", "Cross", "Lock",
// "Music", "Hand". An unknown name draws the plain rectangle.

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/hud/hud_types.hpp"

namespace freshstand {

class Hud;
class HudElement;
class HudPanel;
class HudText;
class HudImage;
class HudButton;
class HudSlider;
class HudJoystick;

// One quad, as the shader reads it: drawn as an instance of a unit square
// that the vertex shader stretches over `rect` (the renderer mirrors this layout).
struct HudQuad {
  ScreenRect rect;       // where the quad lies on screen, pixels
  ScreenRect shape;      // the box distances are measured to (rect reaches past it by the blur)
  glm::vec2 uvMin{0.f};  // atlas coordinates of a glyph
  glm::vec2 uvMax{0.f};
  ScreenRect fillRect;  // the whole image a fill is measured across
  Colour colour{1.f};   // straight alpha
  Colour borderColour{0.f};
  glm::vec4 shapeParams{0.f};          // corner radius, edge softness, border width, kind (HudShapeKind)
  glm::vec4 fill{0.f, 1.f, 0.f, 1.f};  // FillMethod, amount, origin, clockwise (1 or 0)
};

enum class HudShapeKind : int { Box = 0, Glyph = 1 };

struct HudBatch {
  std::vector<HudQuad> quads;  // back to front
  void Clear() { quads.clear(); }
  std::size_t quadCount() const { return quads.size(); }
};

// Metrics of the font at one pixel size.
struct FontInfo {
  float ascent = 0;    // pixels from the top of a line to the baseline
  float height = 0;    // ascent plus descent
  float lineSkip = 0;  // distance between baselines
};

struct GlyphInfo {
  glm::vec2 offset{0.f};  // from the pen at the top of the line to the bitmap's top-left corner
  glm::vec2 size{0.f};    // bitmap size, pixels (zero for blanks)
  glm::vec2 uvMin{0.f};
  glm::vec2 uvMax{0.f};
  float advance = 0;
};

// Where glyphs come from: the renderer's font atlas, or a stand-in in tests
// and benchmarks.
class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual FontInfo Font(int pixelSize) = 0;
  // With outlinePixels above zero, the glyph grown by an outline of that
  // width (drawn beneath the plain one). nullopt when the font lacks it.
  virtual std::optional<GlyphInfo> Glyph(char32_t codePoint, int pixelSize, int outlinePixels) = 0;
};

// A box to draw: rectangle, colour and the optional extras.
struct BoxStyle {
  Colour colour{1.f};
  float radius = 0;    // corner radius, pixels
  float softness = 0;  // blur of the edge, pixels (0 is a crisp, anti-aliased edge)
  float borderWidth = 0;
  Colour borderColour{0.f};
};

// Fill parameters shared by every part of one image.
struct FillState {
  ScreenRect rect;  // the whole image
  glm::vec4 params{0.f, 1.f, 0.f, 1.f};
};

class HudBatchBuilder {
 public:
  // Appends to `out`.
  HudBatchBuilder(GlyphSource& glyphs, HudBatch& out) : glyphs_(glyphs), out_(out) {}

  // Every shown element of the hud's last layout, back to front.
  void Build(const Hud& hud);

  // Primitives, in screen pixels.
  void Box(const ScreenRect& rect, const BoxStyle& style);
  // A glyph centred in `rect`, sized to its height, with an optional outline.
  void GlyphIcon(char32_t codePoint, const ScreenRect& rect, Colour colour, Colour outline,
                 float outlineFraction);
  void Text(const HudText& text);  // see hud_batch_text.cpp

 private:
  void Panel(const HudPanel& panel);
  void Button(const HudButton& button);
  void Image(const HudImage& image);
  void Sprite(std::string_view sprite, const ScreenRect& r, Colour tint, float cornerRadius);
  void Slider(const HudSlider& slider);
  void Joystick(const Hud& hud, const HudJoystick& zone);
  void Quad(const ScreenRect& rect, const ScreenRect& shape, const BoxStyle& style, HudShapeKind kind,
            glm::vec2 uvMin, glm::vec2 uvMax);

  GlyphSource& glyphs_;
  HudBatch& out_;
  std::optional<FillState> fill_;  // set while an image with a fill is drawn
  float opacity_ = 1.f;            // the canvas groups' alpha of the element drawn
};

}  // namespace freshstand
