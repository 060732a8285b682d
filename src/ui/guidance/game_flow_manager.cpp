/*
 * Leads the player through a list of tutorial steps, each of which can show an object, a message,
 * an arrow and a camera swing. StartProcessAt presents a step; MakeGameFlow closes it by storing
 * the next step number and scheduling StartProcessAt after a delay. Steps marked isSkip advance
 * themselves in the same way. CurrentFlowStep is the shared state: it is stored per map, and
 * delayed calls read it when they fire. A progress total is kept alongside and stored as a
 * fraction.
 */
#include "ui/guidance/game_flow_manager.hpp"

#include <string>

#include "core/global_data.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/camera_follow.hpp"
#include "platform/world/world.hpp"
#include "ui/guidance/arrow_controller.hpp"
#include "ui/guidance/guidance_hud.hpp"

namespace freshstand {

void GameFlowManager::Awake() {
  if (!Instance) Instance = this;
}

// Only step 0 is presented from here. With 3 stored, the objects of steps 0 to 3 are switched on,
// but no message, arrow or camera swing starts. The progress total is rebuilt from the stored
// fraction: 0.25 of 20 steps gives 5.
void GameFlowManager::Start() {
  const std::string map = GlobalData::MapName();
  CurrentFlowStep = GlobalData::GetCurrentStepNumber(map);
  if (CurrentFlowStep < 0) {
    Log::Error("GameFlowManager: currentStepNumber" + map + " holds " + std::to_string(CurrentFlowStep) +
               "; the tutorial starts from step 0");
    CurrentFlowStep = 0;
  }
  // Everything taught so far stays revealed.
  for (int i = 0; i <= CurrentFlowStep && StepExists(i); ++i) {
    if (Entity* object = Steps[static_cast<std::size_t>(i)].Object.get()) object->SetActive(true);
  }
  if (CurrentFlowStep == 0) StartProcessAt(0);
  CurrentProgressSteps = GlobalData::ProgressFiller() * TotalProgressSteps;
}

// ---------------------------------------------------------------- steps

void GameFlowManager::StartProcessAt(int CurrentStep) {
  if (!StepExists(CurrentStep)) {
    SetDialog("");
    return;
  }
  const Helper::GameFlow& step = Steps[static_cast<std::size_t>(CurrentStep)];
  SetDialog(step.isMessageShow ? step.Description : std::string());
  // Taken before any swing begins, because SwingCameraTo uses it as the point to return to.
  if (Entity* camera = MapCamera()) CacheCameraPosition = camera->transform().position();
  Entity* object = step.Object.get();
  if (!object) {
    Log::Warning("GameFlowManager: " + entity().Path() + ": step " + std::to_string(CurrentStep) +
                 " has no object; it does not start");
    return;
  }
  object->SetActive(true);

  if (step.isArrow) {
    ShowArrowAt(object);
  } else {
    HideArrow();
  }

  // The follow component is switched off before the tweens start, so that the two do not both move
  // the camera. GiveBackCamera switches it on again after the swing.
  if (step.isCameraFocus && MapCamera()) {
    SetCameraAndJoystcik(false);
    SwingCameraTo(step, *object);
  } else {
    SetCameraAndJoystcik(true);
  }

  // A skip step waits for no action by the player, so it is stored as passed as soon as it is
  // shown, with no flag written. StoreNextStep raises CurrentFlowStep, so the lines after it deal
  // with the following step: skipping step 2 stores 3 and waits for the delay of step 3. The
  // joystick panel comes back even if a camera swing has just hidden it.
  if (step.isSkip) {
    if (GuidanceHud* screen = ScreenOf()) screen->ShowJoystickPanel(true);
    StoreNextStep({});
    world().tweens().DelayedCall(
        kSkipMessageSeconds, [this] { SetDialog(""); }, false, Handle<Object>(this));
    HideArrow();
    if (StepExists(CurrentFlowStep)) {
      ScheduleCurrentStep(Steps[static_cast<std::size_t>(CurrentFlowStep)].TimeDelayToStart);
    }
  }
}

// The new step number is stored before the delay runs, so quitting during the wait does not repeat
// the finished step. A delay given in the options wins over the step's own, even when it is 0.
void GameFlowManager::MakeGameFlow(const GameFlowAdvance& options) {
  StoreNextStep(options.flagKey);
  SetDialog("");
  HideArrow();
  if (!StepExists(CurrentFlowStep)) return;  // past the last step nothing is scheduled
  ScheduleCurrentStep(
      options.delay.value_or(Steps[static_cast<std::size_t>(CurrentFlowStep)].TimeDelayToStart));
}

// The number has no upper limit here and moves past the last step when the tutorial ends, so
// callers check StepExists before they index Steps.
void GameFlowManager::StoreNextStep(std::string_view flagKey) {
  ++CurrentFlowStep;
  if (!flagKey.empty()) GlobalData::WriteInt(flagKey, 1);
  GlobalData::SetCurrentStepNumber(GlobalData::MapName(), CurrentFlowStep);
}

void GameFlowManager::ScheduleCurrentStep(double delay) {
  // Reads the step when it fires: an advance in between moves it on.
  world().tweens().DelayedCall(
      delay, [this] { StartProcessAt(CurrentFlowStep); }, false, Handle<Object>(this));
}

// ---------------------------------------------------------------- camera and controls

Entity* GameFlowManager::MapCamera() {
  Camera* camera = Camera::Main(world());
  return camera ? &camera->entity() : nullptr;
}

CameraFollow* GameFlowManager::MapCameraFollow() {
  Entity* camera = MapCamera();
  return camera ? camera->GetComponent<CameraFollow>() : nullptr;
}

void GameFlowManager::SetCameraAndJoystcik(bool value) {
  if (CameraFollow* follow = MapCameraFollow()) follow->SetEnabled(value);
  if (GuidanceHud* screen = ScreenOf()) screen->ShowJoystickPanel(value);
  // Taking the controls away: a held stick must not keep the character running.
  // Giving them back leaves the stick alone, so a step that starts while the
  // player walks does not stop the character.
  if (!value) world().input().ResetJoystick();
}

// Moves the camera in x and z only, so its height stays: an object at x 10 with an offset of 2
// brings it to x 8. Both tweens take equally long, and only the z tween carries the follow-up, so
// the hold and the return run once. The return point is copied, so a later change to
// CacheCameraPosition does not redirect this swing.
void GameFlowManager::SwingCameraTo(const Helper::GameFlow& step, Entity& object) {
  Entity* camera = MapCamera();
  if (!camera) return;
  TweenEngine& tweens = world().tweens();
  const glm::vec3 at = object.transform().localPosition();
  const glm::vec3 back = CacheCameraPosition;
  const Handle<Entity> cameraHandle = camera;
  // The camera may outlive the tutorial: every later stage checks that it is still there.
  const Handle<GameFlowManager> self = this;
  tweens.MoveAxis(*camera, Axis::X, at.x - step.OffsetAtX, kCameraMoveSeconds);
  tweens.MoveAxis(*camera, Axis::Z, at.z - step.OffsetAtZ, kCameraMoveSeconds)
      .OnComplete([self, cameraHandle, back] {
        if (!self) return;
        self->world().tweens().DelayedCall(
            kCameraHoldSeconds,
            [self, cameraHandle, back] {
              Entity* cam = cameraHandle.get();
              if (!self || !cam) return;
              self->world().tweens().Move(*cam, back, kCameraMoveSeconds, Space::World).OnComplete([self] {
                if (self) self->GiveBackCamera();
              });
            },
            false, Handle<Object>(self));
      });
}

void GameFlowManager::GiveBackCamera() {
  if (CameraFollow* follow = MapCameraFollow()) follow->SetEnabled(true);
  if (GuidanceHud* screen = ScreenOf()) screen->ShowJoystickPanel(true);
}

// ---------------------------------------------------------------- screen

GuidanceHud* GameFlowManager::ScreenOf() {
  // The screen set on this component comes first, then the shared instance. Both can be missing,
  // so callers test the result.
  if (GuidanceHud* screen = Screen.get()) return screen;
  return GuidanceHud::instance.get();
}

void GameFlowManager::SetDialog(std::string_view text) {
  if (GuidanceHud* screen = ScreenOf()) screen->SetDialogText(text);
}

// The target is set before the arrow is activated, so its first update does not place it over the
// previous target.
void GameFlowManager::ShowArrowAt(Entity* object) {
  Entity* arrow = Arrow.get();
  if (!arrow) return;
  if (auto* controller = arrow->GetComponent<ArrowController>()) controller->SetTarget(object);
  arrow->SetActive(true);
}

// Points the arrow at another object within the same step: nothing is stored or scheduled. Past
// the last step the dialog is left alone and only the arrow changes.
void GameFlowManager::GuideOnTo(Entity& object) {
  if (StepExists(CurrentFlowStep)) {
    const Helper::GameFlow& step = Steps[static_cast<std::size_t>(CurrentFlowStep)];
    SetDialog(step.isMessageShow ? step.Description : std::string());
  }
  ShowArrowAt(&object);
}

void GameFlowManager::HideArrow() {
  if (Entity* arrow = Arrow.get()) arrow->SetActive(false);
}

// With 5 of 20 steps done, adding 1 stores and shows 6 / 20 = 0.3. A total of 0 gives 0 instead of
// a division by zero.
void GameFlowManager::UpgradeProgressBar(float valueUp) {
  CurrentProgressSteps += valueUp;
  const float fraction = TotalProgressSteps > 0.f ? CurrentProgressSteps / TotalProgressSteps : 0.f;
  GlobalData::SetProgressFiller(fraction);
  if (GuidanceHud* screen = ScreenOf()) screen->UpdateProgress(fraction);
}

}  // namespace freshstand
