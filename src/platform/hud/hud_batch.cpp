/*
 * Turns the HUD's draw list into quads for rounded boxes and glyphs, appended back to front. Build
 * picks a method by element kind; the element methods here stack several boxes and icons, which
 * end up in Quad. Two members act as hidden arguments to Quad: opacity_, which Build sets for each
 * element, and fill_, which Image sets around its sprite and must clear again. Element rectangles
 * are already in screen pixels, while sizes from element settings or the constants below are first
 * multiplied by the element's vertical draw scale.
 */
#include "platform/hud/hud_batch.hpp"

#include <algorithm>
#include <cmath>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_widgets.hpp"

namespace freshstand {

namespace {

// The look, in reference pixels unless noted: soft drop shadows under panels
// and buttons, a glossy band on button faces, a ring and knob for the stick.
constexpr float kPanelShadowDrop = 6.f;
constexpr float kPanelShadowBlur = 14.f;
constexpr float kPanelShadowAlpha = 0.30f;
constexpr float kButtonShadowDrop = 4.f;
constexpr float kButtonShadowBlur = 10.f;
constexpr float kButtonShadowAlpha = 0.28f;
constexpr float kButtonLipShade = 0.70f;  // lip colour = face colour times this
constexpr float kButtonGlossInset = 5.f;
constexpr float kButtonGlossHeight = 0.42f;  // fraction of the face height
constexpr float kButtonGlossAlpha = 0.22f;
constexpr float kSliderTrackHeight = 0.46f;  // fraction of the slider height
constexpr float kSliderDotSize = 0.42f;      // coloured dot on the handle, fraction of its size
constexpr float kDisabledSliderAlpha = 0.55f;
constexpr float kStickRingWidth = 5.f;
constexpr float kStickRingAlpha = 0.75f;
constexpr float kKnobShadowDrop = 4.f;
constexpr float kKnobShadowBlur = 8.f;
constexpr float kIconGlyphHeight = 0.86f;  // a glyph sprite's em size, fraction of the image height

// Leaves the alpha alone, so a shaded part is as opaque as the colour it came from.
Colour Shade(Colour c, float factor) { return {c.x * factor, c.y * factor, c.z * factor, c.w}; }
// Multiplies all four components: a white tint changes nothing, and the tint's alpha fades the
// colour.
Colour Tint(Colour c, Colour tint) { return c * tint; }
Colour Black(float alpha) { return {0.f, 0.f, 0.f, alpha}; }

ScreenRect Offset(const ScreenRect& r, glm::vec2 by) { return {r.min + by, r.max + by}; }
// A negative amount grows the rectangle, which Box uses for its margin.
ScreenRect Inset(const ScreenRect& r, float by) { return {r.min + by, r.max - by}; }
ScreenRect Around(glm::vec2 centre, glm::vec2 half) { return {centre - half, centre + half}; }
// The square of side `fraction` × the shorter side, centred in r.
ScreenRect CentredSquare(const ScreenRect& r, float fraction = 1.f) {
  // For a 100x60 rectangle and fraction 0.56 the half side is 16.8, a square of 33.6.
  const float half = std::min(r.size().x, r.size().y) * 0.5f * fraction;
  return Around(r.center(), glm::vec2(half));
}
// Part of r in fractions of its size.
ScreenRect Part(const ScreenRect& r, glm::vec2 from, glm::vec2 to) {
  return {r.min + from * r.size(), r.min + to * r.size()};
}

}  // namespace

void HudBatchBuilder::Build(const Hud& hud) {
  for (const HudElement* e : hud.drawList()) {
    opacity_ = e->groupAlpha();
    // A fully faded group adds no quads at all.
    if (opacity_ <= 0.f) continue;
    switch (e->kind()) {
      case HudKind::Button: Button(static_cast<const HudButton&>(*e)); break;
      case HudKind::Panel: Panel(static_cast<const HudPanel&>(*e)); break;
      case HudKind::Text: Text(static_cast<const HudText&>(*e)); break;
      case HudKind::Image: Image(static_cast<const HudImage&>(*e)); break;
      case HudKind::Slider: Slider(static_cast<const HudSlider&>(*e)); break;
      case HudKind::Joystick: Joystick(hud, static_cast<const HudJoystick&>(*e)); break;
      // Plain elements and canvases have no look of their own; they take part in layout only.
      case HudKind::Element:
      case HudKind::Canvas: break;
    }
  }
  // Put back so that quads added outside this loop are not faded by the last element's group.
  opacity_ = 1.f;
}

// ---------------------------------------------------------------- primitives

void HudBatchBuilder::Quad(const ScreenRect& rect, const ScreenRect& shape, const BoxStyle& style,
                           HudShapeKind kind, glm::vec2 uvMin, glm::vec2 uvMax) {
  // `rect` is the area covered and `shape` the outline within it; they differ when a box needs
  // room for its blur.
  HudQuad& q = out_.quads.emplace_back();
  q.rect = rect;
  q.shape = shape;
  q.uvMin = uvMin;
  q.uvMax = uvMax;
  // Without a fill in progress the quad keeps its default fill fields.
  if (fill_) {
    q.fillRect = fill_->rect;
    q.fill = fill_->params;
  }
  q.colour = style.colour;
  q.borderColour = style.borderColour;
  // Group opacity is applied here, once, so callers pass colours without it.
  q.colour.w *= opacity_;
  q.borderColour.w *= opacity_;
  q.shapeParams = {style.radius, style.softness, style.borderWidth,
                   static_cast<float>(static_cast<int>(kind))};
}

void HudBatchBuilder::Box(const ScreenRect& rect, const BoxStyle& style) {
  // A transparent box is still drawn when it has a visible border, which is how rings and outlines
  // are made.
  if (style.colour.w <= 0.f && (style.borderWidth <= 0.f || style.borderColour.w <= 0.f)) return;
  const glm::vec2 size = rect.size();
  if (size.x <= 0.f || size.y <= 0.f) return;
  BoxStyle s = style;
  // The clamp lets callers ask for a huge radius to get round ends: a 100x40 box ends up with 20,
  // and a square becomes a circle.
  s.radius = std::clamp(style.radius, 0.f, std::min(size.x, size.y) * 0.5f);
  // The quad reaches past the shape by the blur and a pixel of anti-aliasing.
  const float margin = style.softness + 1.f;
  // With softness 14 the quad reaches 15 pixels beyond the shape on each side.
  Quad(Inset(rect, -margin), rect, s, HudShapeKind::Box, {0.f, 0.f}, {0.f, 0.f});
}

void HudBatchBuilder::GlyphIcon(char32_t codePoint, const ScreenRect& rect, Colour colour, Colour outline,
                                float outlineFraction) {
  // A rectangle 50 pixels high asks for a 43-pixel glyph. The floor of 1 keeps tiny icons from
  // asking for size zero.
  const int px = std::max(1, static_cast<int>(std::lround(rect.size().y * kIconGlyphHeight)));
  const int outlinePx =
      outlineFraction > 0.f ? std::max(1, static_cast<int>(std::lround(px * outlineFraction))) : 0;
  const auto place = [&](const GlyphInfo& g, Colour c) {
    // A glyph with an empty bitmap has nothing to draw.
    if (g.size.x <= 0.f || g.size.y <= 0.f) return;
    // Centred on the bitmap itself, not on the pen: icons sit in the middle whatever their metrics.
    const ScreenRect at = Around(glm::round(rect.center()), g.size * 0.5f);
    BoxStyle style;
    style.colour = c;
    Quad(at, at, style, HudShapeKind::Glyph, g.uvMin, g.uvMax);
  };
  // The outlined version goes down first so the plain glyph covers its middle and leaves a rim. A
  // glyph that cannot be had is skipped.
  if (outlinePx > 0) {
    if (auto g = glyphs_.Glyph(codePoint, px, outlinePx)) place(*g, outline);
  }
  if (auto g = glyphs_.Glyph(codePoint, px, 0)) place(*g, colour);
}

// ---------------------------------------------------------------- elements

void HudBatchBuilder::Panel(const HudPanel& panel) {
  const ScreenRect& r = panel.screenRect();
  // One factor is used for radius, border, blur and drop alike, so corners stay round when the
  // element is stretched unevenly.
  const float s = panel.drawScale().y;
  const float radius = panel.cornerRadius * s;
  if (panel.shadow) {
    BoxStyle shadow;
    // The shadow fades with the panel's own colour, so a see-through panel does not sit on a
    // full-strength shadow.
    shadow.colour = Black(kPanelShadowAlpha * panel.colour.w);
    shadow.radius = radius;
    shadow.softness = kPanelShadowBlur * s;
    Box(Offset(r, {0.f, kPanelShadowDrop * s}), shadow);
  }
  BoxStyle face;
  face.colour = panel.colour;
  face.radius = radius;
  face.borderWidth = panel.borderWidth * s;
  face.borderColour = panel.borderColour;
  Box(r, face);
}

// Stacks shadow, lip, face and gloss. The lip is a darker copy of the face shifted down, of which
// the face leaves the bottom strip showing.
void HudBatchBuilder::Button(const HudButton& button) {
  const ScreenRect& r = button.screenRect();
  const float s = button.drawScale().y;
  const float radius = button.cornerRadius * s;
  // Looks at the button's own flag, not its group's: a group that stops interaction does not grey
  // the button.
  const Colour faceColour = button.interactable ? button.colour : button.disabledColour;
  const float depth = button.depth * s;
  // The layout has already moved a pressed button's rectangle down by kPressSink of its depth.
  // Shortening the lip by the same share keeps the lower edge in place on a button with no scaling
  // of its own, so the face seems to sink.
  const float lip = button.pressed() ? depth * (1.f - HudButton::kPressSink) : depth;
  if (button.shadow) {
    BoxStyle shadow;
    shadow.colour = Black(kButtonShadowAlpha * faceColour.w);
    shadow.radius = radius;
    shadow.softness = kButtonShadowBlur * s;
    // Stretched by the lip at the bottom, so one shadow serves face and lip together.
    Box({r.min + glm::vec2(0.f, kButtonShadowDrop * s), r.max + glm::vec2(0.f, lip + kButtonShadowDrop * s)},
        shadow);
  }
  BoxStyle style;
  style.radius = radius;
  style.colour = Shade(faceColour, kButtonLipShade);
  Box(Offset(r, {0.f, lip}), style);
  style.colour = faceColour;
  style.borderWidth = button.borderWidth * s;
  style.borderColour = button.borderColour;
  Box(r, style);
  const float inset = kButtonGlossInset * s;
  BoxStyle gloss;
  gloss.colour = {1.f, 1.f, 1.f, kButtonGlossAlpha * faceColour.w};
  // Reducing the radius by the inset keeps the gloss corners parallel to the face's.
  gloss.radius = std::max(radius - inset, 0.f);
  // On a face 100 pixels high at scale 1 the gloss runs from 5 to 42. On a very low face the
  // height turns negative and Box drops it.
  Box({r.min + inset, {r.max.x - inset, r.min.y + r.size().y * kButtonGlossHeight}}, gloss);
}

void HudBatchBuilder::Image(const HudImage& image) {
  if (image.fillMethod != FillMethod::None) {
    // An empty fill draws nothing, and a full one is drawn as an ordinary sprite with no fill set.
    if (image.fillAmount() <= 0.f) return;
    if (image.fillAmount() < 1.f) {
      // Holds the whole image's rectangle, so a sprite made of several boxes is cut as one picture
      // and not box by box.
      fill_ = FillState{image.screenRect(),
                        {static_cast<float>(image.fillMethod), image.fillAmount(),
                         static_cast<float>(image.fillOrigin), image.fillClockwise ? 1.f : 0.f}};
    }
  }
  Sprite(image.sprite, image.screenRect(), image.colour, image.cornerRadius * image.drawScale().y);
  // Without this reset, the elements drawn after this one would be cut as well.
  fill_.reset();
}

// A known name selects an icon built from boxes and glyphs; another name gives a plain tinted box.
// `cornerRadius` matters to that plain box alone.
void HudBatchBuilder::Sprite(std::string_view sprite, const ScreenRect& r, Colour tint, float cornerRadius) {
  BoxStyle style;
  const Colour dark = Rgb(0x26223A);
  if (sprite == "Circle") {
    style.colour = tint;
    style.radius = 1e6f;
    Box(CentredSquare(r), style);
  } else if (sprite == "Ring") {
    const ScreenRect sq = CentredSquare(r);
    // A clear centre leaves just the border: 14 pixels wide on a 100-pixel square.
    style.colour = Colour(0.f);
    style.radius = 1e6f;
    style.borderWidth = sq.size().x * 0.14f;
    style.borderColour = tint;
    Box(sq, style);
  } else if (sprite == "Cash") {
    const float h = r.size().y;
    style.colour = Tint(Rgb(0x43C463), tint);
    style.radius = h * 0.14f;
    // At least one pixel, so the edge does not vanish on small icons.
    style.borderWidth = std::max(1.f, h * 0.05f);
    style.borderColour = Tint(Rgb(0x23863F), tint);
    Box(r, style);
    BoxStyle inner;
    inner.colour = Colour(0.f);
    inner.radius = h * 0.08f;
    inner.borderWidth = std::max(1.f, h * 0.045f);
    inner.borderColour = Tint(Rgb(0x8EE6A0), tint);
    Box(Inset(r, h * 0.16f), inner);
    inner.colour = Tint(Rgb(0x8EE6A0), tint);
    inner.borderWidth = 0;
    inner.radius = 1e6f;
    Box(CentredSquare(r, 0.56f), inner);
    GlyphIcon(U'$', CentredSquare(r, 0.56f), Tint(Rgb(0x1F7A36), tint), Colour(0.f), 0.f);
  } else if (sprite == "Coin") {
    const ScreenRect sq = CentredSquare(r);
    style.colour = Tint(Rgb(0xFFC93C), tint);
    style.radius = 1e6f;
    style.borderWidth = std::max(1.f, sq.size().x * 0.08f);
    style.borderColour = Tint(Rgb(0xE0951B), tint);
    Box(sq, style);
    GlyphIcon(U'\u2605', CentredSquare(r, 0.6f), Tint(Rgb(0xE0951B), tint), Colour(0.f), 0.f);
  } else if (sprite == "Gem") {
    GlyphIcon(U'\u25C6', r, Tint(Rgb(0x4FD8FF), tint), Tint(Rgb(0x1E6FB8), tint), 0.07f);
  } else if (sprite == "Star") {
    GlyphIcon(U'\u2605', r, Tint(Rgb(0xFFD54A), tint), Tint(Rgb(0xC77A12), tint), 0.07f);
  } else if (sprite == "Gear") {
    // The single-colour icons from here on take the tint as their colour, over a dark outline that
    // the tint does not change.
    GlyphIcon(U'\u2699', r, tint, dark, 0.06f);
  } else if (sprite == "Check") {
    GlyphIcon(U'\u2714', r, tint, dark, 0.06f);
  } else if (sprite == "Cross") {
    GlyphIcon(U'\u2716', r, tint, dark, 0.06f);
  } else if (sprite == "Music") {
    GlyphIcon(U'\u266A', r, tint, dark, 0.06f);
  } else if (sprite == "Hand") {
    GlyphIcon(U'\u261B', r, tint, dark, 0.06f);
  } else if (sprite == "Lock") {
    const ScreenRect sq = CentredSquare(r);
    BoxStyle shackle;
    shackle.colour = Colour(0.f);
    shackle.radius = 1e6f;
    shackle.borderWidth = sq.size().x * 0.11f;
    shackle.borderColour = Tint(Rgb(0xB8C2D6), tint);
    // The shackle is a hollow pill from 0.04 to 0.7 of the height. The body, drawn over it from
    // 0.42 down, hides the lower part and leaves an arch.
    Box(Part(sq, {0.25f, 0.04f}, {0.75f, 0.7f}), shackle);
    style.colour = Tint(Rgb(0xFFC93C), tint);
    style.radius = sq.size().x * 0.12f;
    Box(Part(sq, {0.12f, 0.42f}, {0.88f, 0.96f}), style);
    style.colour = Tint(Rgb(0x8A5A10), tint);
    style.radius = 1e6f;
    Box(Part(sq, {0.44f, 0.58f}, {0.56f, 0.72f}), style);
  } else {
    style.colour = tint;
    style.radius = cornerRadius;
    Box(r, style);
  }
}

void HudBatchBuilder::Slider(const HudSlider& slider) {
  const ScreenRect& r = slider.screenRect();
  const float s = slider.drawScale().y;
  const float h = r.size().y;
  // As with buttons, the slider's own flag decides the faded look.
  const float alpha = slider.interactable ? 1.f : kDisabledSliderAlpha;
  const auto faded = [alpha](Colour c) { return Colour(c.x, c.y, c.z, c.w * alpha); };
  const float trackHalf = h * kSliderTrackHeight * 0.5f;
  const float cy = r.center().y;
  // The handle is as wide as the slider is high, so its centre travels the width less one height.
  // At 200x40 and value 0.5 it sits 20 + 80 = 100 pixels in. A slider narrower than it is high
  // keeps the handle at half its height.
  const float handleX = r.min.x + h * 0.5f + slider.value() * std::max(r.size().x - h, 0.f);
  BoxStyle style;
  style.radius = trackHalf;
  style.colour = faded(slider.trackColour);
  Box({{r.min.x, cy - trackHalf}, {r.max.x, cy + trackHalf}}, style);
  style.colour = faded(slider.fillColour);
  // The fill's round end passes the handle's centre by 0.23 of the height, well inside the
  // handle's radius of 0.5, so the handle covers it.
  Box({{r.min.x, cy - trackHalf}, {handleX + trackHalf, cy + trackHalf}}, style);
  BoxStyle shadow;
  shadow.colour = Black(kButtonShadowAlpha * alpha);
  shadow.radius = 1e6f;
  shadow.softness = kKnobShadowBlur * s;
  const glm::vec2 handle{handleX, cy};
  Box(Around(handle + glm::vec2(0.f, kKnobShadowDrop * s), glm::vec2(h * 0.5f)), shadow);
  style.colour = faded(slider.handleColour);
  style.radius = 1e6f;
  Box(Around(handle, glm::vec2(h * 0.5f)), style);
  style.colour = faded(slider.fillColour);
  Box(Around(handle, glm::vec2(h * 0.5f * kSliderDotSize)), style);
}

void HudBatchBuilder::Joystick(const Hud& hud, const HudJoystick& zone) {
  // Qualified because inside this class plain `Joystick` names the method.
  const freshstand::Joystick& stick = hud.joystick();
  // Other joystick zones draw nothing, so at most one stick appears.
  if (!stick.stickVisible() || hud.joystickElement() != &zone) return;
  const float s = zone.drawScale().y;
  BoxStyle ring;
  ring.colour = zone.baseColour;
  ring.radius = 1e6f;
  ring.borderWidth = kStickRingWidth * s;
  ring.borderColour = {1.f, 1.f, 1.f, kStickRingAlpha};
  Box(Around(stick.base(), glm::vec2(stick.radius())), ring);
  // The stick's base, knob position and radius are already in screen pixels; the knob's own radius
  // is a setting and still needs scaling.
  const float knob = zone.knobRadius * s;
  BoxStyle shadow;
  shadow.colour = Black(kButtonShadowAlpha);
  shadow.radius = 1e6f;
  shadow.softness = kKnobShadowBlur * s;
  Box(Around(stick.knob() + glm::vec2(0.f, kKnobShadowDrop * s), glm::vec2(knob)), shadow);
  BoxStyle face;
  face.colour = zone.knobColour;
  face.radius = 1e6f;
  face.borderWidth = 3.f * s;
  // The rim takes the knob's alpha so that both fade together.
  face.borderColour = Rgb(0xD8DEEA, zone.knobColour.w);
  Box(Around(stick.knob(), glm::vec2(knob)), face);
}

}  // namespace freshstand
