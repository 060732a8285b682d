#pragma once
// A float-to-float curve given by keys (time, value, tangents), evaluated with
// cubic Hermite segments and held flat before the first and after the last key.

#include <vector>

namespace freshstand {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<CurveKey> keys);
  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float value) { return AnimationCurve({{0.f, value, 0.f, 0.f}}); }

  // 0 for a curve without keys.
  float Evaluate(float t) const;
  const std::vector<CurveKey>& keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace freshstand
