#include "autoplay/auto_player.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/global_data.hpp"
#include "customers/cash_pile.hpp"
#include "customers/counter.hpp"
#include "customers/sale_point.hpp"
#include "customers/table.hpp"
#include "platform/hud/hud.hpp"
#include "platform/input/input.hpp"
#include "platform/log/log.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/world/world.hpp"
#include "player/player_movement.hpp"
#include "player/stack_controller.hpp"
#include "stations/machine.hpp"
#include "stations/package_pickup.hpp"
#include "stations/trash.hpp"
#include "ui/guidance/arrow_controller.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/special_order_hud.hpp"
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
  p.here = GoalActivity();
  if (Entity* target = goal_.target.get()) {
    if (const PayPad* pad = target->GetComponent<PayPad>()) p.padPaid = pad->CashReduct;
  }
  return p;
}

int AutoPlayer::GoalActivity() const {
  const Entity* target = goal_.target.get();
  if (!target) return 0;
  const auto notesOf = [](const Entity* e) {
    const CashParent* parent = e ? e->GetComponent<CashParent>() : nullptr;
    const CashGenerator* pile = parent ? parent->cashGenerator.get() : nullptr;
    return pile ? pile->NotesOnPile() : 0;
  };
  if (const SalePoint* till = target->GetComponent<SalePoint>()) {
    const Counter* goods = till->ItemStorage.get();
    return notesOf(till->MoneyArea.get()) + (goods ? goods->ItemCount() : 0);
  }
  if (const Counter* counter = target->GetComponent<Counter>()) return counter->ItemCount();
  return notesOf(target);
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
    // A chore that opened a panel was a desk, not a station: no chore from now on.
    Entity* place = goal_.target.get();
    if (place && choring_ && player &&
        FloorDistance(place->transform().position(), player->transform().position()) < kPanelNearDistance) {
      panelPlaces_.emplace_back(place);
    }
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
  } else if (Hud* hud = Hud::Find(world_); hud && buttons.size() == 1 && buttons.front()->interactable &&
                                           OnModalPanel(*buttons.front(), glm::vec2(hud->screenSize()))) {
    press = buttons.front();  // a modal panel's lone button is its way out (the offline reward's "Claim")
  }
  if (!press) return false;  // nothing to press: walk away from it
  input.AddTap(press->screenRect().center());
  lastTap_ = now;
  activity_ = "pressing " + press->entity().name();
  return true;
}

bool AutoPlayer::CollectSpecialReward(Input& input) {
  SpecialOrderHud* orders = SpecialOrderHud::instance.get();
  Hud* hud = orders ? Hud::Find(world_) : nullptr;
  if (!hud) return false;
  const double now = world_.time().time;
  for (const SpecialOrderKind kind : {SpecialOrderKind::DeliveryBoy, SpecialOrderKind::Couple}) {
    if (!orders->GetPressable(kind)) continue;
    const bool couple = kind == SpecialOrderKind::Couple;
    // The reward panel opens from its special-order button; "Get" takes the reward.
    HudButton* press = orders->RewardPanelShown(kind)
                           ? (couple ? orders->GetButtonCouple : orders->GetButton).get()
                           : (couple ? orders->MainSpecialButtonCouple : orders->MainSpecialButton).get();
    if (!press || !press->shown()) continue;
    if (now - lastTap_ < kTapSpacingSeconds) return true;
    hud->Layout();
    input.AddTap(press->screenRect().center());
    lastTap_ = now;
    activity_ = "pressing " + press->entity().name() + " for the special order";
    Log::Info("autoplay: " + activity_ + " at " + std::to_string(now) + " s");
    return true;
  }
  return false;
}

void AutoPlayer::Decide(Input& input) {
  Entity* player = world_.FindWithTag("Player");
  if (CollectSpecialReward(input) || HandlePanel(input, player)) return;
  if (!player) {
    input.SetJoystick({0.f, 0.f});
    input.SetPointerHeld(false);
    activity_ = "waiting for the character";
    return;
  }
  ReadShop(*player);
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
  ReadForbiddenPads();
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

void AutoPlayer::ReadShop(Entity& player) {
  const double now = world_.time().time;
  const int step = TutorialStep();
  if (step != tutorialStepRead_ || now - shop_.refreshedAt >= ShopStations::kRefreshSeconds) {
    shop_.Refresh(world_);
    tutorialStepRead_ = step;
  }
  view_.at = player.transform().position();
  view_.cash = GlobalData::Cash();
  view_.reserve = 0;
  view_.padWaiting = 0;
  view_.tutorialPads.clear();
  if (const GameFlowManager* flow = GameFlowManager::Instance.get()) {
    // Every pad the tutorial asks for, and the price of the next one still open.
    bool nextFound = false;
    for (std::size_t i = 0; i < flow->Steps.size(); ++i) {
      const Helper::GameFlow& s = flow->Steps[i];
      Entity* object = s.Object.get();
      if (s.isSkip || !object) continue;
      PayPad* pad = object->GetComponent<PayPad>();
      if (!pad) continue;
      view_.tutorialPads.push_back(object);
      if (!nextFound && static_cast<int>(i) >= step && pad->PriceLeft() > 0) {
        view_.reserve = pad->PriceLeft();
        nextFound = true;
      }
    }
  }
  if (Entity* guide = GuideTarget()) {
    if (const PayPad* pad = OpenPad(*guide); pad && view_.cash < pad->PriceLeft())
      view_.padWaiting = pad->PriceLeft();
  }
}

void AutoPlayer::ReadForbiddenPads() {
  forbiddenPads_.clear();
  for (const Handle<PayPad>& h : shop_.pads) {
    PayPad* pad = h.get();
    if (!pad || !pad->entity().activeInHierarchy() || pad->PriceLeft() <= 0) continue;
    if (!MayPayFor(*pad, goal_.target.get(), view_)) forbiddenPads_.emplace_back(pad);
  }
}

bool AutoPlayer::OnForbiddenPad() const {
  return std::any_of(forbiddenPads_.begin(), forbiddenPads_.end(), [](const Handle<PayPad>& h) {
    const PayPad* pad = h.get();
    return pad && pad->isPlayerInArea && pad->PriceLeft() > 0;
  });
}

void AutoPlayer::ChooseGoal(Entity& player) {
  const double now = world_.time().time;
  Entity* guide = GuideTarget();
  const bool quiet = arrived_ && now - lastChange_ > kStallSeconds;

  // A pad the tutorial asks for: stay while it takes cash; go when the wallet
  // covers it; until then run the shop, which earns it.
  if (PayPad* pad = guide ? OpenPad(*guide) : nullptr) {
    const bool onIt = goal_.target.get() == guide && arrived_;
    if (onIt && !quiet) {
      activity_ = "paying " + guide->name();
      return;
    }
    if (GlobalData::Cash() >= pad->PriceLeft() || !ChooseChore(player)) {
      choring_ = false;
      if (onIt) {
        StepOff(*guide, player);  // a pad pays its next level from a new stay
        activity_ = "stepping off " + guide->name();
        return;
      }
      SetGoal(guide, "guide", player);
      activity_ = "going to " + guide->name();
    }
    return;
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
    choring_ = false;
    SetGoal(guide, "guide", player);
    activity_ = "going to " + guide->name();
    return;
  }
  if (!ChooseChore(player) && guide) SetGoal(guide, "guide", player);
}

Entity* AutoPlayer::NextLesson() {
  // The lessons so far, in the tutorial's order: every step's object up to
  // now that no shop rule serves (the tree, the washer, the crate pick-up and
  // drop...), leaving out pads, stations and the desks that open panels.
  std::vector<Entity*> lessons;
  const GameFlowManager* flow = GameFlowManager::Instance.get();
  if (!flow) return nullptr;
  const int upTo = std::min<int>(flow->CurrentFlowStep, static_cast<int>(flow->Steps.size()) - 1);
  for (int i = 0; i <= upTo; ++i) {
    const Helper::GameFlow& step = flow->Steps[static_cast<std::size_t>(i)];
    Entity* object = step.Object.get();
    if (step.isSkip || !object || !object->activeInHierarchy()) continue;
    if (object->GetComponent<PayPad>() || object->GetComponent<CashParent>() ||
        object->GetComponent<CashGenerator>() || object->GetComponent<Counter>() ||
        object->GetComponent<SalePoint>() || object->GetComponent<Table>() || object->GetComponent<Trash>() ||
        object->GetComponent<Machine>() || object->GetComponent<PackagePickup>()) {
      continue;
    }
    const auto isPanelPlace = [object](const Handle<Entity>& h) { return h.get() == object; };
    if (std::any_of(panelPlaces_.begin(), panelPlaces_.end(), isPanelPlace)) continue;
    if (std::find(lessons.begin(), lessons.end(), object) == lessons.end()) lessons.push_back(object);
  }
  if (lessons.empty()) return nullptr;
  nextLesson_ %= lessons.size();
  return lessons[nextLesson_++];
}

bool AutoPlayer::ChooseChore(Entity& player) {
  const double now = world_.time().time;
  if (choring_ && goal_.target) {
    const double enough = chorePatient_ ? kPatientQuietSeconds : kChoreQuietSeconds;
    const bool done = arrived_ && (now - lastChange_ > enough || now - choreStarted_ > kChoreMaxSeconds);
    if (!done && now - choreStarted_ < kChoreMaxSeconds * 3) return true;
    choring_ = false;
  }
  const ShopChore chore = MostUrgentChore(shop_, view_);
  if (chore.kind == ShopChore::Kind::Wait) {
    // Nothing to do: stand where it is until the shop needs something.
    goal_ = Goal{};
    path_.clear();
    arrived_ = true;
    activity_ = "waiting";
    return true;
  }
  Entity* best = chore.kind == ShopChore::Kind::Lessons ? NextLesson() : chore.target;
  if (!best) return false;
  choring_ = true;
  choreStarted_ = now;
  chorePatient_ = chore.patient;
  if (best == goal_.target.get() && arrived_) {
    // Still wanted here: stay while it changes; a quiet station is entered again.
    if (now - lastChange_ <= kChoreQuietSeconds) return true;
    StepOff(*best, player);
  }
  path_.clear();
  SetGoal(best, "chore", player);
  activity_ = "chore at " + best->name() + " (" + std::string(chore.what) + ")";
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
    input.SetPointerHeld(OnForbiddenPad());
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
