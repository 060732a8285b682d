/*
 * Builds a small tutorial scene inside a World the test owns, so that each test starts from the
 * same wired objects. Member initialisers create the entities and the components held by
 * reference; the constructor body then adds the rest, links them through pointers and hides the
 * bar, the arrow and the indicator. A test calls AddStep to append steps to the flow, runs the
 * world, and reads the outcome through the small query methods.
 */
#pragma once
// A tiny map for the tutorial tests: a player, the map camera following it,
// the guidance HUD (dialog line, joystick panel, progress bar, arrow with its
// edge indicator) and a GameFlowManager whose steps reveal hidden objects.
// The store is in memory and the map is named "PracticeMap".

#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/helper_records.hpp"
#include "platform/hud/hud.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/visual/camera.hpp"
#include "platform/visual/camera_follow.hpp"
#include "platform/world/world.hpp"
#include "ui/guidance/arrow_controller.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/guidance/guidance_hud.hpp"

namespace freshstand::testing {

inline constexpr const char* kGuidanceMap = "PracticeMap";

struct GuidanceRig {
  GuidanceRig(World& w, PrefStore& s) : world(w), store(s) {
    player.SetTag("Player");
    player.AddComponent<Rigidbody>();
    player.AddComponent<Collider>().radius = 0.4f;
    camera.SetTag("MainCamera");
    follow.target = &player;
    follow.distance = 14.f;
    follow.height = 16.f;
    canvas.AddComponent<Canvas>();
    dialog = &world.CreateEntity("DialogText", &canvas).AddComponent<HudText>();
    joystickPanel.AddComponent<HudPanel>();
    world.CreateEntity("Joystick", &joystickPanel).AddComponent<HudJoystick>();
    bar.AddComponent<HudPanel>();
    filler = &world.CreateEntity("Filler", &bar).AddComponent<HudImage>();
    bar.SetActive(false);
    arrowImage = &arrow.AddComponent<HudImage>();
    arrowController.LookAtArrow = &indicator;
    indicator.AddComponent<HudImage>();
    arrow.SetActive(false);
    indicator.SetActive(false);
    screen.DialogText = dialog;
    screen.JoystickPanel = &joystickPanel;
    screen.ProgressBarFiller = filler;
    flow.Arrow = &arrow;
    flow.Screen = &screen;
  }

  // A step about a new hidden object at `at`.
  Helper::GameFlow& AddStep(glm::vec3 at, std::string message = {}) {
    // The name is made before the push, so the first object is "Object0" and its number is also
    // the index ObjectActive expects.
    Entity& object = world.CreateEntity("Object" + std::to_string(objects.size()));
    object.transform().SetPosition(at);
    object.SetActive(false);
    objects.push_back(&object);
    Helper::GameFlow step;
    step.Object = &object;
    // Has to be read before the move on the next line, which may leave `message` empty; a step
    // without text gets the flag false.
    step.isMessageShow = !message.empty();
    step.Description = std::move(message);
    flow.Steps.push_back(step);
    // Hands back the stored element, not the local `step` that was copied in, so a test's later
    // edits reach the flow.
    return flow.Steps.back();
  }

  int StoredStep() const { return GlobalData::GetCurrentStepNumber(kGuidanceMap); }
  bool ObjectActive(std::size_t i) const { return objects[i]->activeSelf(); }
  const std::string& Dialog() const { return dialog->text; }
  // Both must be on, so false doesn't say which of the two went off.
  bool ControlsShown() const { return follow.enabled() && joystickPanel.activeSelf(); }

  // Declared first because the initialisers below call world.CreateEntity, and members are
  // initialised in declaration order; a parent such as `canvas` must likewise stand above its
  // children.
  World& world;
  PrefStore& store;
  Entity& player = world.CreateEntity("Player");
  Entity& camera = world.CreateEntity("MainCamera");
  Camera& view = camera.AddComponent<Camera>();
  CameraFollow& follow = camera.AddComponent<CameraFollow>();
  Entity& canvas = world.CreateEntity("Canvas");
  GuidanceHud& screen = canvas.AddComponent<GuidanceHud>();
  HudText* dialog = nullptr;
  Entity& joystickPanel = world.CreateEntity("JoystickPanel", &canvas);
  Entity& bar = world.CreateEntity("ProgressBar", &canvas);
  HudImage* filler = nullptr;
  Entity& arrow = world.CreateEntity("Arrow", &canvas);
  Entity& indicator = world.CreateEntity("EdgeIndicator", &canvas);
  HudImage* arrowImage = nullptr;
  ArrowController& arrowController = arrow.AddComponent<ArrowController>();
  Entity& manager = world.CreateEntity("Tutorial");
  GameFlowManager& flow = manager.AddComponent<GameFlowManager>();
  std::vector<Entity*> objects;
};

}  // namespace freshstand::testing
