#pragma once
// The tower of goods above the player's back. Every physics step it stands
// the carried items one above another from the base (StartPoint, which follows
// the character) towards the tip (EndPoint); the tip's X/Z trail behind the
// base at the follow rate and the column bends along HorizontalCurve.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "core/animation_curve.hpp"
#include "core/instance_slot.hpp"
#include "core/object_template.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

class LerpManager : public Component {
 public:
  // Once the finger leaves the screen the tip catches up fast.
  static constexpr float kReleasedFollowSpeed = 30.f;
  // The base's short jitter when the finger leaves the screen.
  static constexpr double kReleaseShakeSeconds = 0.2;
  static constexpr float kReleaseShakeStrength = 1.f;
  static constexpr int kReleaseShakeVibrato = 10;
  static constexpr float kReleaseShakeRandomness = 90.f;
  // How far the debug hooks raise the top marker per clone.
  static constexpr float kStartgameRaise = 1.0f;
  static constexpr float kStartgamenEWRaise = 0.85f;

  // The player's tower: the last one created.
  inline static InstanceSlot<LerpManager> instance;

  std::string_view TypeName() const override { return "LerpManager"; }

  bool Enable_WaterThrow = false;  // false: items stay where their jump left them
  Handle<Entity> StartPoint;       // base
  Handle<Entity> EndPoint;         // tip: its height is the tower's height
  float Resolution = 10;           // items in the tower; the layout's divisor
  float Resolutioncol = 0;
  std::vector<glm::vec3> Colelction;           // last laid-out position of each item
  std::vector<Handle<Entity>> Colelctiongame;  // carried items, bottom (0) to top
  float HMagnitude = 0;
  AnimationCurve HorizontalCurve;  // lean towards the tip's X/Z at relative height t
  float CurveTime_X = 0;           // last value read from HorizontalCurve
  float InterpulateAmount = 0;     // relative height of the item last laid out
  float radius = 0.25f;            // debug marker size
  float FoloSpeed = 10;            // current follow rate of the tip, per second
  glm::vec3 dum3{0.f};
  ObjectTemplate DumGame;  // what the debug hooks clone
  Handle<Entity> ObjClone;
  Handle<Entity> Target;         // top marker: where the next item lands
  Handle<Entity> FlowPoint;      // point on the character the base follows
  float RunTimeFollowSpeed = 3;  // follow rate while the player steers
  // The character whose facing the base takes (the player movement's entity).
  // When unset the base takes FlowPoint's orientation, which sits on the character.
  Handle<Entity> Character;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Debug hooks (no game caller): clone DumGame on top of the tower.
  void Startgame();
  void StartgamenEW();

 private:
  // Base to FlowPoint with the character's facing; Target re-centred over the base.
  void FollowFlowPoint();
  // Lays out the items and returns how many it placed.
  std::size_t LayOutItems(const glm::vec3& base, const glm::quat& baseRotation);
  // The first `laidOut` items are drawn between steps; ones that left the tower no longer.
  void TrackInterpolated(std::size_t laidOut);
  // One shake of the base, unless one is still running on it.
  void StartReleaseShake();
  void AddClone(float raise);

  bool wasHeld_ = false;  // the pointer at the last physics step
  Tween releaseShake_;
  std::vector<Handle<Entity>> interpolatedItems_;  // items this tower asked to be interpolated
};

}  // namespace freshstand
