#pragma once
// The map's scripted tutorial: an ordered list of steps, each of which reveals
// an object of the map, optionally shows a message, points the on-screen
// arrow at the object and swings the camera over to it and back. The current
// step is stored per map ("currentStepNumber" + map name) and survives
// restarts; a map resumed at a later step shows that step's object and waits.
//
// A step marked isSkip completes by itself. Every other step is completed by
// the component whose action it teaches, through MakeGameFlow: the one advance
// procedure, with the two variations some callers need passed as options.
//
// The tutorial progress bar grows through UpgradeProgressBar; the fraction
// CurrentProgressSteps / TotalProgressSteps is stored under "progressFiller"
// + map name after every gain and read back as that fraction of the total.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/helper_records.hpp"
#include "core/instance_slot.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class GuidanceHud;
class CameraFollow;

// How one advance differs from the usual one. Designated initialisers read
// well at the call: MakeGameFlow({.delay = TimeToMakeGameFlow}),
// MakeGameFlow({.flagKey = GlobalData::Join("DoorCoins", map)}).
struct GameFlowAdvance {
  // Seconds before the next step starts, instead of that step's TimeDelayToStart
  // (the cashier pad waits its own time).
  std::optional<double> delay = std::nullopt;
  // A stored integer flag, by exact key, set to 1 before the step is stored
  // (the cash pile marks the map's starting cash as collected).
  std::string flagKey = {};
};

class GameFlowManager : public Component {
 public:
  // The camera swing: out to the object, a look, and back.
  static constexpr double kCameraMoveSeconds = 0.75;
  static constexpr double kCameraHoldSeconds = 0.75;
  // A skip step's message stays this long after it completes.
  static constexpr double kSkipMessageSeconds = 1.0;
  static constexpr float kDefaultTotalProgressSteps = 100.f;

  // The map's tutorial: registered when none is (one of an unloaded map counts as none).
  inline static InstanceSlot<GameFlowManager> Instance;

  std::string_view TypeName() const override { return "GameFlowManager"; }

  std::vector<Helper::GameFlow> Steps;
  int CurrentFlowStep = 0;
  Handle<Entity> Arrow;  // the HUD arrow, with an ArrowController
  float ProgressFiller = 0;
  float TotalProgressSteps = kDefaultTotalProgressSteps;
  float CurrentProgressSteps = 0;
  glm::vec3 CacheCameraPosition{0.f};
  // The dialog line, the joystick panel and the progress bar; the map's GuidanceHud when unset.
  Handle<GuidanceHud> Screen;

  void Awake() override;
  // Resumes at the stored step; a fresh map starts step 0.
  void Start() override;

  // Starts step `CurrentStep`: message, object, arrow, camera swing; a skip step also advances.
  void StartProcessAt(int CurrentStep);
  // Completes the current step, stores the new one and schedules its start.
  void MakeGameFlow(const GameFlowAdvance& options = {});
  // true gives the camera and the controls back to the player, false takes them away.
  void SetCameraAndJoystcik(bool value);
  // Adds to the tutorial progress (every caller passes 2) and shows it.
  void UpgradeProgressBar(float valueUp);

  // The dialog line's text; the unlocks clear it.
  void SetDialog(std::string_view text);
  void HideArrow();
  // Points the arrow at `object` and shows the current step's message again:
  // the way on inside a room just bought, while its step waits to complete.
  void GuideOnTo(Entity& object);

  bool StepExists(int step) const { return step >= 0 && static_cast<std::size_t>(step) < Steps.size(); }

 private:
  GuidanceHud* ScreenOf();
  CameraFollow* MapCameraFollow();
  Entity* MapCamera();
  void ShowArrowAt(Entity* object);
  void SwingCameraTo(const Helper::GameFlow& step, Entity& object);
  // The end of a swing: the follow on and the joystick panel shown.
  void GiveBackCamera();
  // CurrentFlowStep += 1, the optional flag, then the step, stored.
  void StoreNextStep(std::string_view flagKey);
  // The current step starts after `delay`, when it exists.
  void ScheduleCurrentStep(double delay);
};

}  // namespace freshstand
