// The two camera shows an area plays when it opens: the shop's opening (the
// main door) and the drive-thru close-up. Both take the controls away, zoom
// and turn the main camera, give the follow back and advance the tutorial;
// the joystick panel returns with the next tutorial step.
#include <cmath>
#include <glm/glm.hpp>

#include "core/map/instance_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/camera_follow.hpp"
#include "platform/visual/camera_zoom.hpp"
#include "platform/world/world.hpp"
#include "player/player_movement.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "unlocks/area_unlock.hpp"

namespace freshstand {

namespace {

// The opening show runs 2 s of zoom, 1 s of turn, a 5 s hold and 1 s of zoom out, so the follow
// returns after about 9 s. The character's turns and the camera's turn back run beside these steps
// and add nothing.
constexpr double kOpeningZoomSeconds = 2.0;
constexpr double kOpeningTurnSeconds = 1.0;
constexpr double kCharacterTurnSeconds = 0.2;
constexpr double kOpeningHoldSeconds = 5.0;
constexpr double kZoomOutSeconds = 1.0;
constexpr double kTurnBackSeconds = 1.0;
constexpr double kCharacterTurnBackSeconds = 0.1;
constexpr double kDriveThruTurnSeconds = 2.0;
constexpr double kDriveThruZoomSeconds = 2.0;
constexpr double kDriveThruHoldSeconds = 2.0;
constexpr double kDriveThruTurnBackSeconds = 0.5;
constexpr std::string_view kCafeOpenTrigger = "ChangeCloth_CafeOpen";

// The shortest signed turn from `from` to `to`, in degrees.
float DeltaAngle(float from, float to) {
  // Example: from 350 to 10 gives -340 + 180 = -160, then 200 after the correction, and 20 at the
  // end, not -340. The correction is needed because fmod keeps the sign of its first argument. An
  // exact half turn comes out as -180.
  float d = std::fmod(to - from + 180.f, 360.f);
  if (d < 0.f) d += 360.f;
  return d - 180.f;
}

Entity* Character() {
  InstanceManager* registry = InstanceManager::instance.get();
  Quenholt::PlayerMovement* movement = registry ? registry->playerMovement.get() : nullptr;
  return movement ? &movement->entity() : nullptr;
}

// Turns the camera's view (yaw and pitch) to look at `point`.
Tween TurnCamera(Camera& camera, glm::vec3 point, double seconds, const Handle<Object>& owner) {
  // The direction is measured once, so the turn aims at where the point was at the start and does
  // not track a moving target.
  const glm::vec3 to = point - camera.Position();
  const float flat = std::sqrt(to.x * to.x + to.z * to.z);
  const float startYaw = camera.yaw, startPitch = camera.pitch;
  // Yaw 0 looks along +z. With the point straight above or below there is no heading to turn to,
  // so the yaw stays.
  const float yawTurn = flat > 1e-4f ? DeltaAngle(startYaw, glm::degrees(std::atan2(to.x, to.z))) : 0.f;
  // Positive pitch looks down: a point 10 below and 10 ahead gives 45 degrees. The target lies
  // within -90 to 90, so no wrap-around is needed as for yaw.
  const float pitchTurn = glm::degrees(std::atan2(-to.y, flat)) - startPitch;
  const Handle<Camera> target = &camera;
  return camera.world().tweens().Value(
      0.f, 1.f, seconds,
      [target, startYaw, startPitch, yawTurn, pitchTurn](float t) {
        if (Camera* c = target.get()) {
          c->yaw = startYaw + yawTurn * t;
          c->pitch = startPitch + pitchTurn * t;
          c->SyncTransform();
        }
      },
      owner);
}

// Turns the character about the vertical axis to face `point`.
Tween TurnCharacter(Entity& character, glm::vec3 point, double seconds) {
  // Raised or lowered to the character's own height, so that LookAt does not tip the body.
  point.y = character.transform().position().y;
  return character.world().tweens().LookAt(character, point, seconds);
}

// An unset handle yields the world origin, and the shows then look there.
glm::vec3 PositionOf(const Handle<Entity>& e) {
  const Entity* entity = e.get();
  return entity ? entity->transform().position() : glm::vec3(0.f);
}

void TakeControls(World& world) {
  // With a GameFlowManager the whole job is left to it; the lines below are the fallback for a map
  // without one.
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) {
    flow->SetCameraAndJoystcik(false);
    return;
  }
  if (Camera* camera = Camera::Main(world)) {
    if (auto* follow = camera->entity().GetComponent<CameraFollow>()) follow->SetEnabled(false);
  }
  world.input().ResetJoystick();
}

void FollowAgain(World& world) {
  if (Camera* camera = Camera::Main(world)) {
    if (auto* follow = camera->entity().GetComponent<CameraFollow>()) follow->SetEnabled(true);
  }
}

}  // namespace

void Area::PlayOpeningShow() {
  World& w = world();
  TakeControls(w);
  Camera* camera = Camera::Main(w);
  if (!camera) {
    // No camera means no show, but the tutorial must still advance or the player would be stuck on
    // this step.
    MakeGameFlow();
    return;
  }
  // The steps run long after this method returns, so they hold handles, and each checks them
  // before use. If the area or the camera is gone, the chain ends there.
  const Handle<Area> self = this;
  const Handle<Camera> cam = camera;
  // Each step starts in the completion of the one before. This show zooms to the fixed default
  // size; the drive-thru show uses the pad's own OrthoZoomCamera.
  ZoomCamera(*camera, kDefaultOrthoZoomCamera, kOpeningZoomSeconds, self).OnComplete([self, cam] {
    if (!self || !cam) return;
    TurnCamera(*cam.get(), PositionOf(self->UnLockedObject), kOpeningTurnSeconds, self)
        .OnComplete([self, cam] {
          if (!self || !cam) return;
          if (Entity* character = Character()) {
            const Handle<Entity> who = character;
            TurnCharacter(*character, PositionOf(self->LooakAtCharacter), kCharacterTurnSeconds)
                .OnComplete([who] {
                  Entity* c = who.get();
                  if (auto* animator = c ? c->GetComponentInChildren<Animator>() : nullptr) {
                    // The trigger fires only once the character has finished turning.
                    animator->SetTrigger(kCafeOpenTrigger);
                  }
                });
          }
          // The hold starts with the character's turn, not after it, and runs even if there is no
          // character.
          self->world().tweens().DelayedCall(
              kOpeningHoldSeconds,
              [self, cam] {
                if (!self || !cam) return;
                ZoomCamera(*cam.get(), kPlayOrthoSize, kZoomOutSeconds, self).OnComplete([self, cam] {
                  if (!self || !cam) return;
                  Entity* character = Character();
                  if (character) {
                    // Started but not waited for: the follow and the tutorial resume in this same
                    // call while the turn is still running.
                    TurnCamera(*cam.get(), character->transform().position(), kTurnBackSeconds, self);
                  }
                  FollowAgain(self->world());
                  if (character) {
                    TurnCharacter(*character, PositionOf(self->UnLockedObject), kCharacterTurnBackSeconds);
                  }
                  self->MakeGameFlow();
                });
              },
              false, self);
        });
  });
}

void Area::PlayDriveThruShow() {
  World& w = world();
  Camera* camera = Camera::Main(w);
  GameFlowManager* flow = GameFlowManager::Instance.get();
  if (flow) {
    // Stored before TakeControls, so it is the position from before the show.
    if (camera) flow->CacheCameraPosition = camera->Position();
    flow->HideArrow();
  }
  TakeControls(w);
  if (!camera) {
    MakeGameFlow();
    return;
  }
  const Handle<Area> self = this;
  const Handle<Camera> cam = camera;
  // Here the turn comes first and the zoom second, the reverse of the opening show.
  TurnCamera(*camera, PositionOf(LooakAtCharacter), kDriveThruTurnSeconds, self).OnComplete([self, cam] {
    if (!self || !cam) return;
    ZoomCamera(*cam.get(), self->OrthoZoomCamera, kDriveThruZoomSeconds, self).OnComplete([self, cam] {
      if (!self || !cam) return;
      self->world().tweens().DelayedCall(
          kDriveThruHoldSeconds,
          [self, cam] {
            if (!self || !cam) return;
            ZoomCamera(*cam.get(), kPlayOrthoSize, kZoomOutSeconds, self).OnComplete([self, cam] {
              if (!self || !cam) return;
              const Entity* character = Character();
              // Without a character the camera aims at its own position: the yaw stays and the
              // pitch goes to 0. The tween still runs, and its completion is what gives the follow
              // back.
              const glm::vec3 at = character ? character->transform().position() : cam->Position();
              TurnCamera(*cam.get(), at, kDriveThruTurnBackSeconds, self).OnComplete([self] {
                if (!self) return;
                FollowAgain(self->world());
                self->MakeGameFlow();
              });
            });
          },
          false, self);
    });
  });
}

}  // namespace freshstand
