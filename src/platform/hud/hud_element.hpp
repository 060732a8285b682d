#pragma once
// The screen-space HUD as components on entities: a Canvas at the root of a
// tree, and one HudElement (panel, text, image, button, slider, joystick
// zone) per entity below it. Showing and hiding is the entity's active flag;
// the order of children is the drawing order (later ones on top). Names give
// paths for map data and tests ("CanvasUI/TopBar/CashText").
//
// Layout works in the parent's rectangle, in the coordinates of the screen:
// origin at the top-left corner, y down. Anchors and the pivot are fractions
// of the parent's rectangle ((0,0) its top-left, (1,1) its bottom-right);
// positions and sizes are in reference pixels, which the canvas scales to the
// screen (see Canvas). An element's rectangle:
//
//   size  = (anchorMax - anchorMin) * parentSize + sizeDelta * scale
//   pivot point = parentMin + lerp(anchorMin, anchorMax, pivot) * parentSize
//               + anchoredPosition * scale
//   min   = pivot point - size * pivot
//
// On top of the layout, the entity's transform (local scale x/y, local
// position x/y in reference pixels) and the element's animation fields scale
// and move the element and its children around its pivot, so tweens and the
// attention punch animate HUD elements without disturbing the layout.

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>

#include "platform/hud/hud_types.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class Canvas;
class Hud;

// What an element is, so that layout and drawing can dispatch without casts.
enum class HudKind { Element, Canvas, Panel, Button, Text, Image, Slider, Joystick };

class HudElement : public Component {
 public:
  std::string_view TypeName() const override { return "HudElement"; }
  virtual HudKind kind() const { return HudKind::Element; }

  // --- Layout, configured ---------------------------------------------------
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.f, 0.f};  // reference pixels, y down
  glm::vec2 sizeDelta{100.f, 100.f};     // reference pixels
  // Panels that should swallow presses (a modal backdrop) set this; buttons
  // and sliders always take presses.
  bool blocksPointer = false;

  // --- Animation overlay (written by HudPunch and by code) ------------------
  glm::vec2 animationScale{1.f, 1.f};
  glm::vec2 animationOffset{0.f, 0.f};  // reference pixels

  // Pinned to one anchor point: the pivot sits on the anchor, `position` away from it.
  HudElement& Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
  // Stretched over the parent with margins in reference pixels.
  HudElement& Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

  // --- Results of the last Hud::Layout --------------------------------------
  // The rectangle as drawn, animations applied; hit tests use it.
  const ScreenRect& screenRect() const { return screenRect_; }
  // The rectangle from the anchors alone, before animations.
  const ScreenRect& layoutRect() const { return layoutRect_; }
  // Screen pixels per reference pixel on each axis (canvas scale times animation scales).
  glm::vec2 drawScale() const { return drawScale_; }
  // Screen pixels per reference pixel of its canvas, animations left out.
  float canvasScale() const { return canvasScale_; }
  // Whether the last layout placed it on screen (its entity active, itself enabled, under a canvas).
  bool shown() const { return shown_; }
  // Its canvas groups combined (see HudCanvasGroup), as of the last layout.
  float groupAlpha() const { return groupAlpha_; }
  bool groupInteractable() const { return groupInteractable_; }
  bool groupBlocksPointer() const { return groupBlocksPointer_; }

  // Buttons and sliders (and blocking panels) take presses; see Hud.
  virtual bool IsPointerTarget() const { return blocksPointer; }

 private:
  friend class Hud;
  ScreenRect layoutRect_;
  ScreenRect screenRect_;
  glm::vec2 drawScale_{1.f, 1.f};
  float canvasScale_ = 1.f;
  bool shown_ = false;
  float groupAlpha_ = 1.f;
  bool groupInteractable_ = true;
  bool groupBlocksPointer_ = true;
};

// How a canvas turns reference pixels into screen pixels.
enum class CanvasScaleMode {
  ConstantPixelSize,   // `constantScale` screen pixels per reference pixel
  MatchWidthOrHeight,  // blends the width and height ratios by `matchWidthOrHeight`, geometrically
  Expand,              // the smaller ratio: the whole reference resolution fits on screen
  Shrink,              // the larger ratio: the reference resolution covers the screen
};

// The root of a HUD tree, covering the whole screen. Canvases draw in
// ascending `sortOrder` (ties in creation order).
class Canvas final : public HudElement {
 public:
  std::string_view TypeName() const override { return "Canvas"; }
  HudKind kind() const override { return HudKind::Canvas; }

  glm::vec2 referenceResolution{1920.f, 1080.f};
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  float constantScale = 1.f;
  int sortOrder = 0;

  // Screen pixels per reference pixel on a screen of this size.
  float ScaleFor(glm::vec2 screenSize) const;

  // Joins the world's Hud (creating it when absent).
  void Awake() override;
};

}  // namespace freshstand
