#include "autoplay/auto_player.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/global_data.hpp"
#include "customers/cash_pile.hpp"
#include "customers/table.hpp"
#include "platform/hud/hud.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/world/world.hpp"
#include "player/player_movement.hpp"
#include "player/stack_controller.hpp"
#include "stations/trash.hpp"
#include "ui/guidance/arrow_controller.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "unlocks/pay_pad.hpp"

namespace freshstand {
namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// The stick is held a little inside its rim, so a replayed value reads back the same.
constexpr float kFullStick = 0.99f;
// Within this of the goal the stick eases off, so the character stops on it.
constexpr float kSlowDownDistance = 1.2f;
constexpr float kSampleDistance = 4.f;
constexpr float kHeadingSlack = 4.f;  // degrees
constexpr float kDeflectionSlack = 0.1f;

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool NameHas(const Entity& e, std::initializer_list<std::string_view> words) {
  const std::string name = Lower(e.name());
  return std::any_of(words.begin(), words.end(),
                     [&](std::string_view w) { return name.find(w) != std::string::npos; });
}

bool IsCloseButton(const HudButton& b) {
  return NameHas(b.entity(), {"close", "back", "exit", "nothanks", "skip", "later"});
}
// Rewarded offers play an ad for a gift; the built-in player leaves them alone.
bool IsRewardButton(const HudButton& b) { return NameHas(b.entity(), {"reward", "2x", "x2", "watch"}); }

// A button on a modal panel: beside it, or beside one of its parents, lies a
// screen-wide backdrop that takes the presses. Such a panel is a panel even
// when it opens with the map (the offline reward on a return).
bool OnModalPanel(const HudButton& b, glm::vec2 screen) {
  for (const Entity* e = b.entity().parent(); e; e = e->parent()) {
    for (const Entity* sibling : e->children()) {
      const auto* backdrop = sibling->GetComponent<HudElement>();
      if (!backdrop || !backdrop->shown() || !backdrop->blocksPointer) continue;
      const glm::vec2 size = backdrop->screenRect().size();
      if (size.x >= screen.x * 0.9f && size.y >= screen.y * 0.9f) return true;
    }
  }
  return false;
}

float Area(const HudButton& b) {
  const glm::vec2 s = b.screenRect().size();
  return s.x * s.y;
}

float FloorDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The pad on the entity or among its children that still takes payment.
PayPad* OpenPad(Entity& e) {
  if (PayPad* pad = e.GetComponent<PayPad>(); pad && pad->PriceLeft() > 0) return pad;
  for (Entity* child : e.children()) {
    if (!child->activeInHierarchy()) continue;
    if (PayPad* pad = OpenPad(*child)) return pad;
  }
  return nullptr;
}

}  // namespace

void AutoPlayer::Drive(Input& input) {
  const double now = world_.time().time;
  if (now + 1e-9 >= nextDecision_) {
    nextDecision_ = now + kDecisionSeconds;
    Decide(input);
  } else if (Entity* player = goal_.target ? world_.FindWithTag("Player") : nullptr) {
    Steer(input, *player);
  }
}

int AutoPlayer::TutorialStep() const {
  const GameFlowManager* flow = GameFlowManager::Instance.get();
  return flow ? flow->CurrentFlowStep : -1;
}

Entity* AutoPlayer::GuideTarget() const {
  const GameFlowManager* flow = GameFlowManager::Instance.get();
  if (!flow) return nullptr;
  Entity* arrow = flow->Arrow.get();
  const ArrowController* controller = arrow ? arrow->GetComponent<ArrowController>() : nullptr;
  Entity* target = controller && arrow->activeInHierarchy() ? controller->target3D.get() : nullptr;
  // Without the arrow, the current step's object is where the dialog sends the player.
  if (!target && flow->StepExists(flow->CurrentFlowStep)) {
    const Helper::GameFlow& step = flow->Steps[static_cast<std::size_t>(flow->CurrentFlowStep)];
    if (!step.isSkip) target = step.Object.get();
  }
  return target && target->activeInHierarchy() ? target : nullptr;
}

AutoPlayer::Progress AutoPlayer::ReadProgress() const {
  Progress p;
  p.step = TutorialStep();
  p.coins = GlobalData::Cash();
  if (const Stack_Controller* stack = Stack_Controller::instance.get())
    p.carried = stack->stackCount + stack->totalCash;
  for (const CashGenerator* pile : world_.FindComponents<CashGenerator>()) p.notes += pile->NotesOnPile();
  if (Entity* target = goal_.target.get()) {
    if (const PayPad* pad = target->GetComponent<PayPad>()) p.padPaid = pad->CashReduct;
  }
  return p;
}

std::vector<HudButton*> AutoPlayer::PanelButtons() {
  std::vector<HudButton*> out;
  Hud* hud = Hud::Find(world_);
  if (!hud) return out;
  hud->Layout();
  if (world_.activeScene() != baselineScene_) {
    baselineScene_ = world_.activeScene();
    sceneStartedAt_ = world_.time().time;
    baseline_.clear();
  }
  const bool takeBaseline = world_.time().time - sceneStartedAt_ < kBaselineSeconds;
  for (HudElement* element : hud->drawList()) {
    auto* button = dynamic_cast<HudButton*>(element);
    if (!button || !button->shown()) continue;
    const bool known = std::any_of(baseline_.begin(), baseline_.end(),
                                   [&](const Handle<HudButton>& b) { return b.get() == button; });
    if (takeBaseline && !OnModalPanel(*button, glm::vec2(hud->screenSize()))) {
      if (!known) baseline_.emplace_back(button);
      continue;
    }
    if (!known && !IsRewardButton(*button)) out.push_back(button);
  }
  return out;
}

bool AutoPlayer::HandlePanel(Input& input, Entity* player) {
  const std::vector<HudButton*> buttons = PanelButtons();
  if (buttons.empty()) {
    pressesThisPanel_ = 0;
    panelStep_ = -1;
    return false;
  }
  const double now = world_.time().time;
  if (panelStep_ < 0) {
    panelStep_ = TutorialStep();
    lastTap_ = now;  // the panel's opening animation
  }
  input.SetJoystick({0.f, 0.f});
  input.SetPointerHeld(false);
  if (now - lastTap_ < kTapSpacingSeconds) return true;

  HudButton* primary = nullptr;
  HudButton* close = nullptr;
  for (HudButton* b : buttons) {
    if (IsCloseButton(*b)) {
      if (!close && b->interactable) close = b;
    } else if (b->interactable && (!primary || Area(*b) > Area(*primary))) {
      primary = b;
    }
  }
  // The tutorial asks for this panel when its target is right here and it
  // has not moved on since the last press.
  Entity* target = GuideTarget();
  const bool asked =
      target && player &&
      FloorDistance(target->transform().position(), player->transform().position()) < kPanelNearDistance;
  HudButton* press = nullptr;
  if (primary && asked && pressesThisPanel_ < kMaxPressesPerPanel &&
      (pressesThisPanel_ == 0 || TutorialStep() == panelStep_)) {
    press = primary;
    ++pressesThisPanel_;
    panelStep_ = TutorialStep();
  } else if (close) {
    press = close;
  } else if (!primary && buttons.size() == 1 && buttons.front()->interactable) {
    press = buttons.front();  // a lone button is the way out
  }
  if (!press) return false;  // nothing to press: walk away from it
  input.AddTap(press->screenRect().center());
  lastTap_ = now;
  activity_ = "pressing " + press->entity().name();
  return true;
}

void AutoPlayer::Decide(Input& input) {
  Entity* player = world_.FindWithTag("Player");
  if (HandlePanel(input, player)) return;
  if (!player) {
    input.SetJoystick({0.f, 0.f});
    input.SetPointerHeld(false);
    activity_ = "waiting for the character";
    return;
  }
  const Progress progress = ReadProgress();
  const double now = world_.time().time;
  if (!(progress == lastProgress_)) {
    if (progress.step != lastProgress_.step && progress.step >= 0) {
      Log::Info("autoplay: step " + std::to_string(progress.step) + " at " + std::to_string(now) + " s");
      stalledTarget_.reset();
      detourUntil_ = 0;
    }
    lastProgress_ = progress;
    lastChange_ = now;
  }
  const std::string before = activity_;
  ChooseGoal(*player);
  Steer(input, *player);
  if (activity_ != before) {
    const glm::vec3 at = player->transform().position();
    Log::Info("autoplay: " + activity_ + " at " + std::to_string(now) + " s from (" + std::to_string(at.x) +
              ", " + std::to_string(at.z) + ") to (" + std::to_string(goal_.point.x) + ", " +
              std::to_string(goal_.point.z) + "), " + std::to_string(path_.size()) + " corners");
  }
}

bool AutoPlayer::SetGoal(Entity* target, const std::string& what, Entity& player) {
  if (!target) return false;
  glm::vec3 point = target->transform().position();
  Navigation& nav = world_.navigation();
  glm::vec3 onMesh;
  if (nav.SamplePosition(point, kSampleDistance, onMesh)) point = onMesh;
  std::vector<glm::vec3> corners;
  if (!nav.CalculatePath(player.transform().position(), point, corners) || corners.empty()) corners = {point};
  if (goal_.target.get() != target) {
    arrived_ = false;
    lastChange_ = world_.time().time;
  }
  goal_.target = target;
  goal_.point = point;
  goal_.what = what;
  path_ = std::move(corners);
  return true;
}

void AutoPlayer::StepOff(Entity& target, Entity& player) {
  const double now = world_.time().time;
  glm::vec3 away = player.transform().position() - target.transform().position();
  away.y = 0.f;
  if (glm::length(away) < 0.1f) away = {0.f, 0.f, -1.f};
  glm::vec3 out = target.transform().position() + glm::normalize(away) * kStepOffDistance;
  glm::vec3 onMesh;
  if (world_.navigation().SamplePosition(out, kSampleDistance, onMesh)) out = onMesh;
  stepOff_ = out;
  stepOffUntil_ = now + kStepOffSeconds;
  arrived_ = false;
  lastChange_ = now;
}

void AutoPlayer::ChooseGoal(Entity& player) {
  const double now = world_.time().time;
  Entity* guide = GuideTarget();
  const bool quiet = arrived_ && now - lastChange_ > kStallSeconds;

  // A pad waits for the wallet: stay while it takes cash, earn when it cannot.
  if (guide && goal_.target.get() == guide && arrived_) {
    if (PayPad* pad = OpenPad(*guide); pad && !quiet) {
      activity_ = "paying " + guide->name();
      return;
    }
  }
  if (guide && quiet && goal_.target.get() == guide) {
    // Stations hand over on entry and a pass ends when nothing is left: a
    // quiet stay is first left and entered again, then the shop is run a while.
    if (steppedOffFrom_.get() != guide) {
      steppedOffFrom_ = guide;
      StepOff(*guide, player);
      activity_ = "stepping off " + guide->name();
      return;
    }
    steppedOffFrom_.reset();
    stalledTarget_ = guide;
    detourUntil_ = now + kDetourSeconds;
    choring_ = false;
  }
  const bool detour = guide && stalledTarget_.get() == guide && now < detourUntil_;
  if (guide && !detour) {
    // Back to a stalled pad as soon as the wallet covers it.
    SetGoal(guide, "guide", player);
    activity_ = "going to " + guide->name();
    return;
  }
  if (detour) {
    if (PayPad* pad = OpenPad(*guide); pad && GlobalData::Cash() >= pad->PriceLeft()) {
      detourUntil_ = 0;
      SetGoal(guide, "guide", player);
      return;
    }
  }
  if (!ChooseChore(player) && guide) SetGoal(guide, "guide", player);
}

bool AutoPlayer::ChooseChore(Entity& player) {
  const double now = world_.time().time;
  if (choring_ && goal_.target) {
    const bool done =
        arrived_ && (now - lastChange_ > kChoreQuietSeconds || now - choreStarted_ > kChoreMaxSeconds);
    if (!done && now - choreStarted_ < kChoreMaxSeconds * 3) return true;
    choring_ = false;
  }
  Entity* best = nullptr;
  float bestDistance = 0;
  const auto consider = [&](Entity& e) {
    if (!e.activeInHierarchy()) return;
    const float d = FloorDistance(e.transform().position(), player.transform().position());
    if (!best || d < bestDistance) {
      best = &e;
      bestDistance = d;
    }
  };
  // Garbage from a table goes to the bin before anything else is picked up.
  const Stack_Controller* stack = Stack_Controller::instance.get();
  if (cleanedTable_ && stack && stack->stackCount > 0) {
    for (Trash* trash : world_.FindComponents<Trash>()) consider(trash->entity());
  }
  cleanedTable_ = false;
  // Then a table left dirty, then the nearest cash pile with notes on it.
  if (!best) {
    for (Table* table : world_.FindComponents<Table>()) {
      if (table->Garbage) consider(table->entity());
    }
    cleanedTable_ = best != nullptr;
  }
  if (!best)
    for (CashParent* parent : world_.FindComponents<CashParent>()) {
      const CashGenerator* pile = parent->cashGenerator.get();
      if (pile && pile->NotesOnPile() > 0) consider(parent->entity());
    }
  if (!best || best == goal_.target.get()) {
    // The lessons so far, in the tutorial's order: every earlier step's object that is no pad.
    std::vector<Entity*> lessons;
    if (const GameFlowManager* flow = GameFlowManager::Instance.get()) {
      const int upTo = std::min<int>(flow->CurrentFlowStep, static_cast<int>(flow->Steps.size()) - 1);
      for (int i = 0; i <= upTo; ++i) {
        const Helper::GameFlow& step = flow->Steps[static_cast<std::size_t>(i)];
        Entity* object = step.Object.get();
        if (step.isSkip || !object || !object->activeInHierarchy() || object->GetComponent<PayPad>())
          continue;
        if (object->GetComponent<CashParent>() || object->GetComponent<CashGenerator>()) continue;
        if (std::find(lessons.begin(), lessons.end(), object) == lessons.end()) lessons.push_back(object);
      }
    }
    if (lessons.empty()) return false;
    nextLesson_ %= lessons.size();
    best = lessons[nextLesson_++];
  }
  choring_ = true;
  choreStarted_ = now;
  path_.clear();
  if (best == goal_.target.get() && arrived_) StepOff(*best, player);
  SetGoal(best, "chore", player);
  activity_ = "chore at " + best->name();
  return true;
}

void AutoPlayer::Steer(Input& input, Entity& player) {
  const glm::vec3 at = player.transform().position();
  if (stepOffUntil_ > world_.time().time) {
    if (FloorDistance(stepOff_, at) > kArriveDistance) {
      StickTowards(input, player, stepOff_, 1.f);
      return;
    }
    stepOffUntil_ = 0;
  }
  while (path_.size() > 1 && FloorDistance(path_.front(), at) < kArriveDistance) path_.erase(path_.begin());
  const float toGoal = FloorDistance(goal_.point, at);
  if (path_.empty() || toGoal < kArriveDistance) {
    arrived_ = arrived_ || toGoal < kArriveDistance || path_.empty();
    input.SetJoystick({0.f, 0.f});
    input.SetPointerHeld(false);
    return;
  }
  // Pushed off the goal after arriving (a customer, a closing door): walk back on.
  const glm::vec3 next = path_.front();
  if (FloorDistance(next, at) < 1e-4f) {
    path_.erase(path_.begin());
    return;
  }
  StickTowards(input, player, next,
               toGoal < kSlowDownDistance ? std::max(0.35f, toGoal / kSlowDownDistance) : 1.f);
}

void AutoPlayer::StickTowards(Input& input, Entity& player, glm::vec3 point, float strength) {
  const glm::vec3 at = player.transform().position();
  const glm::vec2 d(point.x - at.x, point.z - at.z);
  const auto* movement = player.GetComponent<Quenholt::PlayerMovement>();
  const float cameraYaw = movement ? movement->CameraYaw() : 0.f;
  // The stick's heading is measured from the camera's, as the character reads it.
  // A thumb holds the stick still until the way turns by a few degrees: the
  // input changes only when the way does.
  const float degrees = std::atan2(d.x, d.y) * kRadiansToDegrees - cameraYaw;
  const glm::vec2 held = input.joystick();
  const float heldDegrees = std::atan2(held.x, held.y) * kRadiansToDegrees;
  const float turn = std::abs(std::remainder(degrees - heldDegrees, 360.f));
  const float wanted = kFullStick * strength;
  if (glm::length(held) > 0.f && turn < kHeadingSlack &&
      std::abs(glm::length(held) - wanted) < kDeflectionSlack) {
    input.SetPointerHeld(true);
    return;
  }
  const float radians = degrees / kRadiansToDegrees;
  input.SetJoystick(glm::vec2(std::sin(radians), std::cos(radians)) * wanted);
  input.SetPointerHeld(true);
}

}  // namespace freshstand
