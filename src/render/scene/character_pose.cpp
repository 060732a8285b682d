#include "render/scene/character_pose.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "render/models/character_rig.hpp"

namespace freshstand::render {

namespace {
constexpr float kTwoPi = 6.2831853f;
// A brisk, bouncy run: cycles per second at a cycle rate of 1.
constexpr float kRunFrequency = 2.3f;
constexpr float kLegSwing = 42.f;  // degrees either way
constexpr float kArmSwing = 48.f;
constexpr float kRunBob = 0.07f;      // world units, twice per cycle
constexpr float kRunLean = 9.f;       // degrees forward
constexpr float kBreathRate = 0.35f;  // breaths per second
constexpr float kBreathScale = 0.018f;
constexpr float kCarryArms = -78.f;  // arms held out forward
constexpr float kSitLegs = -84.f;    // thighs forward on the seat
constexpr float kSitDrop = 0.06f;    // hips settle into the seat
constexpr float kWorkArms = -55.f;   // forearms over the counter
constexpr float kWorkWave = 22.f;
constexpr float kWorkRate = 3.2f;  // cycles per second
constexpr float kArmSpread = 7.f;  // arms hang slightly away from the body
constexpr float kSegwayLean = 7.f;

glm::mat4 RotX(float degrees) {
  return glm::rotate(glm::mat4(1.f), glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::mat4 RotZ(float degrees) {
  return glm::rotate(glm::mat4(1.f), glm::radians(degrees), glm::vec3(0, 0, 1));
}
glm::mat4 Move(glm::vec3 v) { return glm::translate(glm::mat4(1.f), v); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void PoseCharacter(const CharacterStyle& style, const PoseBlend& blend, float time, float phase,
                   MeshId segwayMesh, std::vector<PosedPart>& out) {
  const float cycle = time * kTwoPi * kRunFrequency * blend.cycleRate + phase;
  const float s = std::sin(cycle);
  // Riding, the legs stand still and the run cycle shows only as a lean.
  const float legRun = blend.run * (1.f - blend.segway) * (1.f - blend.sit);
  const float breath = std::sin(time * kTwoPi * kBreathRate + phase);

  const glm::mat4 root =
      glm::scale(glm::mat4(1.f), glm::vec3(style.scale)) * Move({0.f, blend.segway * rig::kSegwayDeck, 0.f});
  const float bob = std::abs(std::cos(cycle)) * kRunBob * legRun - blend.sit * kSitDrop;
  const float lean = kRunLean * legRun + kSegwayLean * blend.segway * blend.run;
  const glm::mat4 hips = root * Move(rig::kHip + glm::vec3(0.f, bob, 0.f)) * RotX(lean);
  const glm::mat4 torso = hips * glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f + kBreathScale * breath, 1.f));

  out.push_back({style.torso, torso});
  if (style.extra != kNoMesh) out.push_back({style.extra, torso});
  const glm::mat4 head = hips * Move(rig::kNeck) * RotX(-lean * 0.5f + breath * 1.5f) * RotZ(breath * 1.2f);
  out.push_back({style.head, head});
  if (style.hair != kNoMesh) out.push_back({style.hair, head});

  // Arms: the run swing fades out as carrying or working takes them over.
  const float busy = std::max(blend.carry, blend.work);
  const float work = std::sin(time * kTwoPi * kWorkRate + phase);
  for (int side = -1; side <= 1; side += 2) {
    const float swing = -side * s * kArmSwing * blend.run * (1.f - blend.segway);
    const float idle = breath * 3.f;
    const float loose = swing + idle;
    const float held =
        Mix(kCarryArms, kWorkArms + side * work * kWorkWave, blend.work > blend.carry ? 1.f : 0.f);
    const float pitch = Mix(loose, held, busy);
    const float spread = side * Mix(kArmSpread, 2.f, busy);
    const glm::vec3 shoulder(side * rig::kShoulder.x, rig::kShoulder.y, rig::kShoulder.z);
    out.push_back({style.arm, hips * Move(shoulder) * RotX(pitch) * RotZ(spread)});
  }
  for (int side = -1; side <= 1; side += 2) {
    const float swing = side * s * kLegSwing * legRun;
    const float pitch = Mix(swing, kSitLegs, blend.sit);
    out.push_back(
        {style.leg, root * Move({side * rig::kLegSpread, rig::kHip.y + bob * 0.3f, 0.f}) * RotX(pitch)});
  }
  if (blend.segway > 0.5f && segwayMesh != kNoMesh) {
    out.push_back({segwayMesh, glm::scale(glm::mat4(1.f), glm::vec3(style.scale)) * RotX(lean * 0.4f)});
  }
}

}  // namespace freshstand::render
