#pragma once
// A shop with one locked area for the area tests: the money rig (character,
// wallet, HUD, coin flight, sounds, haptics), the camera following the
// character, the tutorial with its dialog line, joystick panel, progress bar
// and arrow, and the pad "Kitchen" at kPadAt: its placeholder with the label
// and a drawn bar, and the hidden kitchen it opens. The store is in memory,
// the map "CashMap". Nothing has started.

#include <string>

#include "cash_rig.hpp"
#include "core/global_data.hpp"
#include "platform/animation/animator.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/visual/camera_follow.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/guidance/guidance_hud.hpp"
#include "unlocks/area_unlock.hpp"

namespace freshstand::testing {

inline constexpr double kAreaFrame = Time::kFixedDeltaTime;
inline constexpr glm::vec3 kPadAt{6.f, 0.f, 0.f};
inline constexpr glm::vec3 kKitchenAt{6.f, 0.f, 8.f};
inline constexpr glm::vec3 kCounterAt{-6.f, 0.f, 4.f};

struct AreaRig {
  AreaRig(World& w, Helper::AreaType type, int price) : world(w) {
    registry.playerMovement = &cash.player.movement;
    follow.target = &cash.player.player;
    cash.player.camera.transform().SetPosition({0.f, 11.f, -9.f});
    screen.DialogText = &dialog;
    screen.JoystickPanel = &joystickPanel;
    screen.ProgressBarFiller = &filler;
    progressBar.SetActive(false);
    flow.Screen = &screen;
    flow.Arrow = &arrow;
    // Step 0 waits for the unlock; step 1 follows it.
    for (int i = 0; i < 2; ++i) {
      Helper::GameFlow step;
      step.Object = &world.CreateEntity("StepObject" + std::to_string(i));
      step.isMessageShow = true;
      step.isArrow = true;
      step.Description = "Step " + std::to_string(i);
      step.TimeDelayToStart = 1.0;
      flow.Steps.push_back(step);
    }

    pad.transform().SetPosition(kPadAt);
    CashRig::MakeVolume(pad);
    bar.transform().SetLocalScale({1.f, 2.f, 1.f});
    filler_.transform().SetLocalScale({1.f, 0.f, 1.f});
    barModel.mesh = "PricePad";
    kitchen.transform().SetPosition(kKitchenAt);
    kitchen.SetActive(false);
    lookAt.transform().SetPosition(kCounterAt);
    area.Type = type;
    area.Price = price;
    area.UnLockedObject = &kitchen;
    area.AreaObject = &marking;
    area.PriceText = &label;
    area.BackgroundForFiller = &bar;
    area.LooakAtCharacter = &lookAt;
  }

  void Run(double seconds) {
    world.RunUntil([] { return false; }, seconds, kAreaFrame);
  }
  void StandOn() {
    cash.StandAt(kPadAt);
    world.Frame(kAreaFrame);
  }
  bool PayUntilOpen(double seconds = 30.0) {
    return world.RunUntil([this] { return area.IsUnLocked; }, seconds, kAreaFrame);
  }
  int StoredStep() const { return GlobalData::GetCurrentStepNumber(kCashMap); }
  float BarFill() const { return filler_.transform().localScale().y; }

  World& world;
  CashRig cash{world};
  InstanceManager& registry = cash.registry;
  CameraFollow& follow = cash.player.camera.AddComponent<CameraFollow>();
  Entity& canvas = world.CreateEntity("Guidance");
  GuidanceHud& screen = canvas.AddComponent<GuidanceHud>();
  HudText& dialog = world.CreateEntity("DialogText", &canvas).AddComponent<HudText>();
  Entity& joystickPanel = world.CreateEntity("JoystickPanel", &canvas);
  Entity& progressBar = world.CreateEntity("ProgressBar", &canvas);
  HudImage& filler = world.CreateEntity("Filler", &progressBar).AddComponent<HudImage>();
  Entity& arrow = world.CreateEntity("Arrow", &canvas);
  GameFlowManager& flow = world.CreateEntity("Tutorial").AddComponent<GameFlowManager>();

  Entity& pad = world.CreateEntity("Kitchen");
  Entity& marking = world.CreateEntity("Marking", &pad);
  WorldLabel& label = marking.AddComponent<WorldLabel>();
  Entity& bar = world.CreateEntity("Bar", &marking);
  Model& barModel = bar.AddComponent<Model>();
  Entity& filler_ = world.CreateEntity("BarFiller", &bar);
  Entity& kitchen = world.CreateEntity("KitchenRoom");
  Animator& kitchenAnimator = kitchen.AddComponent<Animator>();
  Entity& lookAt = world.CreateEntity("CounterFront");
  Area& area = pad.AddComponent<Area>();
};

}  // namespace freshstand::testing
