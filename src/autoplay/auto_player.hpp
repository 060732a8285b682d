#pragma once
// The built-in player: plays a map through the same Input a person uses (the
// joystick, the pointer and taps), never by calling game code. Before every
// frame it reads the world and decides:
//
//   - a panel is open (buttons shown that were not there when the map
//     started): near the tutorial's target it presses the panel's primary
//     enabled button (the largest that is not a close button), otherwise it
//     closes the panel (a close button, or walking away);
//   - the tutorial points somewhere (the arrow's target): it walks there
//     along the navmesh and stands still with the pointer up, which is how
//     pads take payment and stations hand over and take items;
//   - the tutorial has nothing to say, waits for something, or the pad asks
//     for more cash than the wallet holds: it runs the shop, collecting cash
//     piles and repeating the lessons the tutorial taught so far (every
//     earlier step's object that is not a pad), staying at each while
//     something changes there.
//
// Decisions are made every kDecisionSeconds of game time from the world's
// state alone, so a run is as repeatable as the world itself.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class World;
class Input;
class Entity;
class HudButton;

class AutoPlayer {
 public:
  static constexpr double kDecisionSeconds = 0.1;
  // Standing this close to the goal's floor point counts as being there.
  static constexpr float kArriveDistance = 0.35f;
  // A stay that changes nothing for this long is over.
  static constexpr double kStallSeconds = 3.0;
  // Chores tried before going back to a target that stalled.
  static constexpr double kDetourSeconds = 25.0;
  static constexpr double kChoreMaxSeconds = 8.0;
  // Leaving a station to enter it again: this far out, for at most this long.
  static constexpr float kStepOffDistance = 4.f;
  static constexpr double kStepOffSeconds = 2.0;
  static constexpr double kChoreQuietSeconds = 1.5;
  // A panel within this of the tutorial's target is the one it asks for.
  static constexpr float kPanelNearDistance = 4.f;
  static constexpr double kTapSpacingSeconds = 0.6;
  static constexpr int kMaxPressesPerPanel = 3;
  // Buttons shown in the first second of a map (from when it becomes the active scene) are the HUD's own.
  static constexpr double kBaselineSeconds = 1.0;

  explicit AutoPlayer(World& world) : world_(world) {}

  // Reads the world and writes this frame's input.
  void Drive(Input& input);

  // What the player is doing, for the log and the tests.
  const std::string& activity() const { return activity_; }

 private:
  struct Goal {
    Handle<Entity> target;
    glm::vec3 point{0.f};
    std::string what;
  };
  // What changes when a stay is doing something.
  struct Progress {
    int step = -1;
    int coins = 0;
    int carried = 0;
    int notes = 0;
    int padPaid = 0;
    bool operator==(const Progress&) const = default;
  };

  void Decide(Input& input);
  bool HandlePanel(Input& input, Entity* player);
  void Steer(Input& input, Entity& player);
  void StickTowards(Input& input, Entity& player, glm::vec3 point, float strength);
  void ChooseGoal(Entity& player);
  bool ChooseChore(Entity& player);
  Entity* GuideTarget() const;
  int TutorialStep() const;
  bool SetGoal(Entity* target, const std::string& what, Entity& player);
  // Walks out of the target's reach, to come back in.
  void StepOff(Entity& target, Entity& player);
  Progress ReadProgress() const;
  std::vector<HudButton*> PanelButtons();

  World& world_;
  double nextDecision_ = 0;
  std::string activity_ = "starting";

  Goal goal_;
  std::vector<glm::vec3> path_;
  bool arrived_ = false;
  glm::vec3 stepOff_{0.f};
  double stepOffUntil_ = 0;
  Progress lastProgress_;
  double lastChange_ = 0;

  // The guide target whose stay stalled, and until when chores come first.
  Handle<Entity> stalledTarget_;
  Handle<Entity> steppedOffFrom_;
  double detourUntil_ = 0;
  bool choring_ = false;
  double choreStarted_ = 0;
  std::size_t nextLesson_ = 0;
  bool cleanedTable_ = false;  // the chore under way is a dirty table

  std::vector<Handle<HudButton>> baseline_;
  // The scene whose first second gave the baseline, and when it became the active one: a map
  // loaded after the splash or after another map takes its own.
  std::optional<SceneId> baselineScene_;
  double sceneStartedAt_ = 0;
  double lastTap_ = -1;
  int pressesThisPanel_ = 0;
  int panelStep_ = -1;
};

}  // namespace freshstand
