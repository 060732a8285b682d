#include "platform/hud/hud_widgets.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/hud/canvas_group.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
float Clamp01(float v) { return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f); }

// The direction a radial fill starts from, in y-down screen axes, by origin.
glm::vec2 RadialStart(int origin) {
  switch (origin & 3) {
    case 1: return {1.f, 0.f};   // right
    case 2: return {0.f, -1.f};  // top
    case 3: return {-1.f, 0.f};  // left
    default: return {0.f, 1.f};  // bottom
  }
}
}  // namespace

// ---------------------------------------------------------------- HudImage

void HudImage::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

bool HudImage::FillCovers(glm::vec2 uv) const {
  if (fillMethod == FillMethod::None || fillAmount_ >= 1.f) return true;
  if (fillAmount_ <= 0.f) return false;
  switch (fillMethod) {
    case FillMethod::Horizontal: return fillOrigin == 1 ? uv.x >= 1.f - fillAmount_ : uv.x <= fillAmount_;
    case FillMethod::Vertical:
      // uv.y grows downwards, so a fill from the bottom covers the largest y first.
      return fillOrigin == 1 ? uv.y <= fillAmount_ : uv.y >= 1.f - fillAmount_;
    case FillMethod::Radial360: {
      const glm::vec2 v = uv - glm::vec2(0.5f);
      const glm::vec2 start = RadialStart(fillOrigin);
      // With y down, a growing atan2 angle turns clockwise on screen.
      const float angle = std::atan2(v.y, v.x);
      const float startAngle = std::atan2(start.y, start.x);
      constexpr float kTurn = 2.f * std::numbers::pi_v<float>;
      float swept = fillClockwise ? angle - startAngle : startAngle - angle;
      swept = std::fmod(std::fmod(swept, kTurn) + kTurn, kTurn);
      return swept <= fillAmount_ * kTurn;
    }
    case FillMethod::None: break;
  }
  return true;
}

// ---------------------------------------------------------------- HudButton

HudButton::HudButton() {
  colour = Rgb(0x4CD964);
  cornerRadius = 28.f;
  sizeDelta = {260.f, 96.f};
}

void HudButton::Click() {
  if (!interactable || !isActiveAndEnabled() || !HudCanvasGroup::Resolve(entity()).interactable) return;
  ++clickCount_;
  onClick.Invoke();
}

// ---------------------------------------------------------------- HudSlider

void HudSlider::SetValue(float value) {
  const float v = Clamp01(value);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(value_);
}

void HudSlider::SetValueWithoutNotify(float value) { value_ = Clamp01(value); }

float HudSlider::ValueAt(glm::vec2 screen) const {
  const ScreenRect& r = screenRect();
  // The handle's centre travels between the ends inset by half the height,
  // so that the round handle never sticks out of the track.
  const float inset = r.size().y * 0.5f;
  const float travel = r.size().x - 2.f * inset;
  if (travel <= 0.f) return value_;
  return Clamp01((screen.x - r.min.x - inset) / travel);
}

// ---------------------------------------------------------------- HudJoystick

HudJoystick::HudJoystick() {
  anchorMin = {0.f, kDefaultZoneTop};
  anchorMax = {1.f, 1.f};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {0.f, 0.f};
  sizeDelta = {0.f, 0.f};
}

// ---------------------------------------------------------------- HudPunch

void HudPunch::Play() {
  playing_ = true;
  elapsed_ = 0;
  Apply();
}

void HudPunch::Update() {
  if (!playing_) return;
  elapsed_ += world().time().unscaledDeltaTime;
  if (elapsed_ >= duration) playing_ = false;
  Apply();
}

void HudPunch::OnDisable() {
  playing_ = false;
  Apply();
}

void HudPunch::Apply() {
  HudElement* element = entity().GetComponent<HudElement>();
  if (!element) return;
  if (!playing_ || duration <= 0) {
    element->animationScale = {1.f, 1.f};
    element->animationOffset = {0.f, 0.f};
    return;
  }
  // t runs 0..1; the swell peaks early and both effects fade with (1 - t)^2.
  const float t = static_cast<float>(elapsed_ / duration);
  const float fade = (1.f - t) * (1.f - t);
  constexpr float kSwellHalfTurns = 3.f;  // up, down, up again: a springy pop
  const float swell = std::sin(t * std::numbers::pi_v<float> * kSwellHalfTurns);
  const float shake =
      std::sin(static_cast<float>(elapsed_) * 2.f * std::numbers::pi_v<float> * shakeFrequency);
  element->animationScale = glm::vec2(1.f + scaleAmount * std::abs(swell) * fade);
  element->animationOffset = {shakeDistance * shake * fade, 0.f};
}

}  // namespace freshstand
