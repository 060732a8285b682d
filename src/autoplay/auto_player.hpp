#pragma once
// The built-in player: plays a map through the same Input a person uses (the
// joystick, the pointer and taps), never by calling game code. Before every
// frame it reads the world and decides:
//
//   - a special order is filled: it opens the order's reward panel and
//     presses "Get";
//   - a panel is open (buttons shown that were not there when the map
//     started): near the tutorial's target it presses the panel's primary
//     enabled button (the largest that is not a close button), otherwise it
//     closes the panel (a close button, or walking away);
//   - the tutorial points somewhere (the arrow's target): it walks there
//     along the navmesh and stands still with the pointer up, which is how
//     pads take payment and stations hand over and take items; a pad the
//     wallet does not cover yet waits while the shop earns it;
//   - the tutorial has nothing to say, waits for something, or waits for
//     cash: it runs the shop (shop_chores.hpp: the bin, the counters, the
//     tables, the till, the machines, the cash piles, pads in reach that
//     leave the next tutorial price in the wallet); when the shop needs
//     nothing it waits while the machines are busy, and otherwise repeats
//     the lessons the tutorial taught so far (every earlier step's object
//     that is no station the shop rules already serve), staying at each
//     while something changes there.
//
// Standing still on a pad it must not pay for, it keeps the pointer down, as
// a person keeps a finger on the screen.
//
// Decisions are made every kDecisionSeconds of game time from the world's
// state alone, so a run is as repeatable as the world itself.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/shop_chores.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class World;
class Input;
class Entity;
class HudButton;
class PayPad;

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
  // A till waits for the next customer to step up.
  static constexpr double kPatientQuietSeconds = 3.0;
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
    int here = 0;  // what the goal itself shows: notes on its pile, goods on its counter
    int padPaid = 0;
    bool operator==(const Progress&) const = default;
  };

  void Decide(Input& input);
  bool HandlePanel(Input& input, Entity* player);
  // A special order filled: opens its reward panel and presses "Get".
  bool CollectSpecialReward(Input& input);
  void Steer(Input& input, Entity& player);
  void StickTowards(Input& input, Entity& player, glm::vec3 point, float strength);
  void ChooseGoal(Entity& player);
  bool ChooseChore(Entity& player);
  // The next lesson the tutorial taught that the shop rules leave to the player.
  Entity* NextLesson();
  // Reads the wallet, the tutorial's prices and the shop before a decision.
  void ReadShop(Entity& player);
  // The pads in the shop that the goal chosen does not allow to pay.
  void ReadForbiddenPads();
  // Whether the character stands on a pad it must not pay for.
  bool OnForbiddenPad() const;
  Entity* GuideTarget() const;
  int TutorialStep() const;
  bool SetGoal(Entity* target, const std::string& what, Entity& player);
  // Walks out of the target's reach, to come back in.
  void StepOff(Entity& target, Entity& player);
  Progress ReadProgress() const;
  int GoalActivity() const;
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
  bool chorePatient_ = false;
  std::size_t nextLesson_ = 0;
  // Lessons that opened a panel (a desk in a room): no chore.
  std::vector<Handle<Entity>> panelPlaces_;

  ShopStations shop_;
  ShopView view_;
  int tutorialStepRead_ = -2;
  std::vector<Handle<PayPad>> forbiddenPads_;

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
