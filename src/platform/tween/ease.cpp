// Robert Penner's easing equations, written for progress in [0, 1].

#include "platform/tween/ease.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace freshstand {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Overshoot of the Back curves: about 10% past the end, the classic value.
constexpr float kBackOvershoot = 1.70158f;
// InOutBack scales the overshoot so each half overshoots as much as In/OutBack.
constexpr float kInOutBackOvershoot = kBackOvershoot * 1.525f;
// Elastic: a third of a period per tenth of the way, decaying over ten halvings.
constexpr float kElasticPeriod = 2.f * kPi / 3.f;
// InOutElastic multiplies this by 20t, so one wave takes 4.5 / 20 = 0.225 of the way, against 3 /
// 10 = 0.3 in the other two elastic curves.
constexpr float kInOutElasticPeriod = 2.f * kPi / 4.5f;
// Bounce: four arcs, the parabola steepness and the bounce positions over 2.75.
constexpr float kBounceSteepness = 7.5625f;
constexpr float kBounceSpan = 2.75f;

float Pow(float t, int n) {
  float r = 1.f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float InPower(float t, int n) { return Pow(t, n); }
// The In curve turned round: for n = 2 and t = 0.25 it gives 1 - 0.75^2 = 0.4375.
float OutPower(float t, int n) { return 1.f - Pow(1.f - t, n); }
float InOutPower(float t, int n) {
  // The halves meet at 0.5: 2^(n-1) t^n on the way in, mirrored on the way out.
  if (t < 0.5f) return Pow(2.f, n - 1) * Pow(t, n);
  // At t = 0.75 and n = 2 this is 1 - 0.5^2 / 2 = 0.875, the mirror of 2 * 0.25^2 = 0.125 at t =
  // 0.25.
  return 1.f - Pow(-2.f * t + 2.f, n) / 2.f;
}

// Each branch after the first moves t to the middle of its arc, and the added constant sets how
// low that arc dips. As 2.75^2 is 7.5625, the arcs meet at 1: the second is 0.5 / 2.75 from its
// middle at either end, which gives 0.25 + 0.75.
float OutBounce(float t) {
  if (t < 1.f / kBounceSpan) return kBounceSteepness * t * t;
  if (t < 2.f / kBounceSpan) {
    t -= 1.5f / kBounceSpan;
    return kBounceSteepness * t * t + 0.75f;
  }
  if (t < 2.5f / kBounceSpan) {
    t -= 2.25f / kBounceSpan;
    return kBounceSteepness * t * t + 0.9375f;
  }
  t -= 2.625f / kBounceSpan;
  return kBounceSteepness * t * t + 0.984375f;
}

// Expects t strictly between 0 and 1, as Evaluate passes it. Some formulas miss the ends: InExpo
// would give 2^-10, about 0.001, at t = 0.
float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
    case Ease::OutSine: return std::sin(t * kPi / 2.f);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
    case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                      : (std::sqrt(1.f - Pow(-2.f * t + 2.f, 2)) + 1.f) / 2.f;
    case Ease::InElastic:
      // The 10.75 sets the phase so that the sine is -1 at t = 1 and the curve arrives at 1: (10 -
      // 10.75) * 2pi / 3 is -pi / 2.
      return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * kElasticPeriod) + 1.f;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * kInOutElasticPeriod)) /
                       2.f
                 : std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * kInOutElasticPeriod) /
                           2.f +
                       1.f;
    // The cubic minus the square dips below 0 first: t = 0.5 gives about 0.338 - 0.425 = -0.088,
    // so callers must accept results outside 0 to 1.
    case Ease::InBack: return (kBackOvershoot + 1.f) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack:
      return 1.f + (kBackOvershoot + 1.f) * Pow(t - 1.f, 3) + kBackOvershoot * Pow(t - 1.f, 2);
    case Ease::InOutBack: {
      constexpr float c = kInOutBackOvershoot;
      if (t < 0.5f) return Pow(2.f * t, 2) * ((c + 1.f) * 2.f * t - c) / 2.f;
      return (Pow(2.f * t - 2.f, 2) * ((c + 1.f) * (t * 2.f - 2.f) + c) + 2.f) / 2.f;
    }
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      // Each half squeezes a whole bounce curve into half the range; both give 0.5 at t = 0.5.
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
  }
  // Reached only by a value that is not one of the enumerators, which then moves linearly.
  return t;
}

// Serves both directions of the name lookup, so a curve added to Ease needs a row here, or
// ParseEase rejects it and EaseName calls it Linear.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

}  // namespace

// The first test is negated so that NaN, for which t > 0 is false, returns 0 too.
float Evaluate(Ease ease, float t) {
  // The ends are exact for every curve, so a tween always lands on its values.
  if (!(t > 0.f)) return 0.f;
  if (t >= 1.f) return 1.f;
  return Curve(ease, t);
}

// The match is exact, including case: "outQuad" gives nullopt.
std::optional<Ease> ParseEase(std::string_view name) {
  for (const auto& [ease, text] : kNames) {
    if (text == name) return ease;
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const auto& [e, text] : kNames) {
    if (e == ease) return text;
  }
  return "Linear";
}

}  // namespace freshstand
