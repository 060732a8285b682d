#include "platform/hud/hud_element.hpp"

#include <algorithm>
#include <cmath>

#include "platform/hud/hud.hpp"

namespace freshstand {

namespace {
// A canvas never scales below this, so a minimised or zero-sized window
// cannot produce zero or negative sizes.
constexpr float kMinimumCanvasScale = 1e-3f;
}  // namespace

HudElement& HudElement::Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  return *this;
}

HudElement& HudElement::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0.f, 0.f};
  anchorMax = {1.f, 1.f};
  pivot = {0.5f, 0.5f};
  // Offsets from the parent's edges: the centre moves by half the difference
  // of opposite margins, the size shrinks by their sum.
  anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
  sizeDelta = {-(left + right), -(top + bottom)};
  return *this;
}

void Canvas::Awake() { Hud::Of(world()).AddCanvas(*this); }

glm::vec2 Canvas::ReferenceFor(glm::vec2 screenSize) const {
  const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1.f));
  const bool screenUpright = screenSize.y > screenSize.x, referenceUpright = reference.y > reference.x;
  if (followOrientation && reference.x != reference.y && screenSize.x != screenSize.y &&
      screenUpright != referenceUpright) {
    return {reference.y, reference.x};
  }
  return reference;
}

float Canvas::ScaleFor(glm::vec2 screenSize) const {
  const glm::vec2 reference = ReferenceFor(screenSize);
  const glm::vec2 ratio = glm::max(screenSize, glm::vec2(1.f)) / reference;
  float scale = 1.f;
  switch (scaleMode) {
    case CanvasScaleMode::ConstantPixelSize: scale = constantScale; break;
    case CanvasScaleMode::Expand: scale = std::min(ratio.x, ratio.y); break;
    case CanvasScaleMode::Shrink: scale = std::max(ratio.x, ratio.y); break;
    case CanvasScaleMode::MatchWidthOrHeight: {
      const float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
      scale = std::exp2((1.f - match) * std::log2(ratio.x) + match * std::log2(ratio.y));
      break;
    }
  }
  return std::max(scale, kMinimumCanvasScale);
}

}  // namespace freshstand
