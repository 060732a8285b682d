// What each kind of tween reads when it starts and writes at a progress.

#include <algorithm>
#include <cmath>

#include "platform/tween/tween_ops.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

// Shakes swing mostly sideways; the vertical part of a direction is at most this
// share of the horizontal one, so a shaken crate stays near its shelf.
constexpr float kShakeVerticalShare = 0.35f;
// A full turn, for the first shake direction.
constexpr float kFullTurnDegrees = 360.f;
// Half a turn: each shake swings back across the start point.
constexpr float kHalfTurnDegrees = 180.f;
// Below this squared distance a look-at target counts as the entity's own position.
constexpr float kMinLookDistanceSquared = 1e-12f;
// A look direction this close to straight up or down needs another up axis.
constexpr float kParallelUpDot = 0.9999f;

// Exact at both ends: a*(1-t) + b*t gives b at t = 1, unlike a + (b-a)*t.
float Lerp(float a, float b, float t) { return a * (1.f - t) + b * t; }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a * (1.f - t) + b * t; }

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float linear, float eased) {
  if (linear <= 0.f) return a;
  if (linear >= 1.f) return b;
  return glm::slerp(a, b, eased);
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes taken by the first `count` code points.
std::size_t PrefixBytes(const std::string& s, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuationByte(s[i])) {
      if (seen == count) return i;
      ++seen;
    }
  }
  return s.size();
}

// Offsets from the start, `vibrato` per second of the duration, the first and last zero.
void BuildShake(std::vector<glm::vec3>& points, double seconds, int vibrato, float strength, float randomness,
                bool fadeOut, Random& random) {
  const int shakes = std::max(1, static_cast<int>(std::lround(vibrato * seconds)));
  randomness = std::clamp(randomness, 0.f, kHalfTurnDegrees);
  points.assign(static_cast<std::size_t>(shakes) + 2, glm::vec3(0.f));
  float angle = random.Range(0.f, kFullTurnDegrees);
  for (int k = 1; k <= shakes; ++k) {
    if (k > 1) angle += kHalfTurnDegrees + random.Range(-randomness, randomness);
    const float radians = glm::radians(angle);
    const glm::vec3 dir = glm::normalize(glm::vec3(
        std::cos(radians), random.Range(-kShakeVerticalShare, kShakeVerticalShare), std::sin(radians)));
    // Fading shrinks each offset by how far along the shake it comes.
    const float fade = fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(shakes + 1) : 1.f;
    points[static_cast<std::size_t>(k)] = dir * (strength * fade);
  }
}

glm::vec3 ShakeOffset(const std::vector<glm::vec3>& points, bool snapping, float eased) {
  if (points.size() < 2) return glm::vec3(0.f);
  const std::size_t segments = points.size() - 1;
  const float s = std::clamp(eased, 0.f, 1.f) * static_cast<float>(segments);
  const std::size_t k = std::min(static_cast<std::size_t>(s), segments - 1);
  const glm::vec3 offset = Lerp(points[k], points[k + 1], s - static_cast<float>(k));
  return snapping ? glm::round(offset) : offset;
}

glm::quat FacingRotation(const glm::vec3& from, const glm::vec3& point, const glm::quat& otherwise) {
  const glm::vec3 dir = point - from;
  if (glm::dot(dir, dir) < kMinLookDistanceSquared) return otherwise;
  const glm::vec3 forward = glm::normalize(dir);
  const glm::vec3 up = std::abs(forward.y) > kParallelUpDot ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Left-handed: +Z looks at the point, the convention of Transform::forward().
  return glm::quatLookAtLH(forward, up);
}

}  // namespace

void TweenEngine::Ops::ReadStart(TweenEngine& e, Record& r) {
  Entity* entity = r.target.get();
  if (!entity) return;
  Transform& t = entity->transform();
  switch (r.kind) {
    case TweenKind::Jump:
    case TweenKind::Move: r.from = r.space == Space::Local ? t.localPosition() : t.position(); break;
    case TweenKind::MoveAxis: r.from.x = t.localPosition()[r.axis]; break;
    case TweenKind::Rotate:
      r.fromRotation = r.space == Space::Local ? t.localRotation() : t.rotation();
      break;
    case TweenKind::LookAt:
      r.fromRotation = t.rotation();
      r.toRotation = FacingRotation(t.position(), r.to, r.fromRotation);
      break;
    case TweenKind::Scale: r.from = t.localScale(); break;
    case TweenKind::ScaleAxis: r.from.x = t.localScale()[r.axis]; break;
    case TweenKind::Shake:
      r.from = t.localPosition();
      BuildShake(r.shakePoints, r.duration, r.vibrato, r.strength, r.randomness, r.fadeOut,
                 e.world_.random());
      break;
    default: break;
  }
}

void TweenEngine::Ops::Apply(Record& r, double progress) {
  const float linear = static_cast<float>(std::clamp(progress, 0.0, 1.0));
  const float eased = Evaluate(r.ease, linear);
  Entity* entity = r.target.get();
  Transform* t = entity ? &entity->transform() : nullptr;
  switch (r.kind) {
    case TweenKind::Jump:
    case TweenKind::Move: {
      if (!t) return;
      glm::vec3 p = Lerp(r.from, r.to, eased);
      if (r.kind == TweenKind::Jump) {
        // The arc follows plain time so every hop is as high as the first.
        const float phase = linear * static_cast<float>(r.jumps);
        const float u = phase - std::floor(phase);
        p.y += r.height * 4.f * u * (1.f - u);
      }
      if (r.space == Space::Local) {
        t->SetLocalPosition(p);
      } else {
        t->SetPosition(p);
      }
      break;
    }
    case TweenKind::MoveAxis: {
      if (!t) return;
      glm::vec3 p = t->localPosition();
      p[r.axis] = Lerp(r.from.x, r.to.x, eased);
      t->SetLocalPosition(p);
      break;
    }
    case TweenKind::Rotate:
    case TweenKind::LookAt: {
      if (!t) return;
      const glm::quat q = Slerp(r.fromRotation, r.toRotation, linear, eased);
      if (r.kind == TweenKind::Rotate && r.space == Space::Local) {
        t->SetLocalRotation(q);
      } else {
        t->SetRotation(q);
      }
      break;
    }
    case TweenKind::Scale:
      if (!t) return;
      t->SetLocalScale(Lerp(r.from, r.to, eased));
      break;
    case TweenKind::ScaleAxis: {
      if (!t) return;
      glm::vec3 s = t->localScale();
      s[r.axis] = Lerp(r.from.x, r.to.x, eased);
      t->SetLocalScale(s);
      break;
    }
    case TweenKind::Shake:
      if (!t) return;
      t->SetLocalPosition(linear >= 1.f ? r.from : r.from + ShakeOffset(r.shakePoints, r.snapping, eased));
      break;
    case TweenKind::Float:
      if (r.applyFloat) r.applyFloat(Lerp(r.from.x, r.to.x, eased));
      break;
    case TweenKind::Vector:
      if (r.applyVector) r.applyVector(Lerp(r.from, r.to, eased));
      break;
    case TweenKind::Text: {
      const std::size_t count =
          linear >= 1.f
              ? r.textLength
              : std::min(r.textLength,
                         static_cast<std::size_t>(std::max(0.f, eased) * static_cast<float>(r.textLength)));
      // Handed out when the visible prefix changes, not every frame: labels re-layout on each set.
      if (count == r.shownLength) break;
      r.shownLength = count;
      r.shown.assign(r.text, 0, PrefixBytes(r.text, count));
      if (r.applyText) r.applyText(r.shown);
      break;
    }
    case TweenKind::Call:
    case TweenKind::Sequence: break;
  }
  CallUpdate(r);
}

}  // namespace freshstand
