/*
 * Runs one timed bulk order from the ride in to the walk out. While the order is open, Update
 * counts down and deliveries advance the label and the HUD together. A complete batch stops the
 * clock and waits for the player to collect, upon which GetCoins pays and sends him off; a
 * countdown that runs out sends him off unpaid. Both endings set isOrderFill and go through Leave,
 * after which CheckStatus destroys him once his agent reaches the customers' spawn point.
 */
#include "customers/delivery_boy.hpp"

#include <cmath>

#include "core/global_events.hpp"
#include "core/stack_manager.hpp"
#include "customers/customer_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/log/log.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "ui/guidance/guidance_hud.hpp"
#include "ui/special_order_hud.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::CurrentStep;
constexpr SpecialOrderKind kBoy = SpecialOrderKind::DeliveryBoy;
// Seconds to turn towards his spot before riding off.
constexpr double kTurnSeconds = 0.2;
// An offset added to his spot, so the point he looks at lies one unit towards negative z from him.
constexpr glm::vec3 kWaitFacing{0.f, 0.f, -1.f};

SpecialOrderHud* OrderHud() { return SpecialOrderHud::instance.get(); }

std::string OrderCount(int delivered, int wanted) {
  return std::to_string(delivered) + " / " + std::to_string(wanted) + " ";
}

}  // namespace

std::string DeliveryBoy::CountdownText(float secondsLeft) {
  // Past zero the countdown is over; it never reads below "0 min 0 sec".
  const float left = std::max(secondsLeft, 0.f);
  // For 125.4 s left this gives 125 / 60 = 2 minutes, and the remainder of 5.4 rounds to 5: "2 min
  // 5 sec".
  const int minutes = static_cast<int>(std::floor(left)) / 60;
  const long seconds = std::lround(std::fmod(left, 60.f));
  return std::to_string(minutes) + " min " + std::to_string(seconds) + " sec";
}

void DeliveryBoy::Awake() {
  if (!Manager) Manager = InstanceManager::instance;
}

void DeliveryBoy::OnEnable() {
  // Subscribed only between OnEnable and OnDisable, so a disabled boy does not answer the coins
  // event.
  GlobalEvents::GetCoinsFromSpecialOrder.Subscribe<&DeliveryBoy::GetCoins>(*this);
}

void DeliveryBoy::OnDisable() {
  GlobalEvents::GetCoinsFromSpecialOrder.Unsubscribe<&DeliveryBoy::GetCoins>(*this);
}

void DeliveryBoy::Start() {
  if (!agent) agent = entity().GetComponent<NavAgent>();
  if (!animator) animator = entity().GetComponentInChildren<Animator>();
  if (stackData.empty()) stackData.resize(1);
  tempTimeForOrder = MaxOrderTime;
  const std::string count = OrderCount(Delivered(), MaxOrderItem);
  ShowOrderStatus(count);
  if (WorldLabel* timer = TimerText.get()) timer->text = CountdownText(tempTimeForOrder);
  // Drawn once, because this same amount is shown on the HUD now and paid out when he leaves.
  coinCash = world().random().Range(kMinReward, kMaxRewardExclusive);
  SetShown(TimerPanel, true);
  if (SpecialOrderHud* hud = OrderHud()) {
    hud->SetOrderText(kBoy, count);
    hud->EmptyProgress(kBoy);
    hud->SetRewardText(kBoy, coinCash);
    hud->SetTimerText(kBoy, CountdownText(tempTimeForOrder));
    // The button stays unpressable until OnDeliveryEnd finds the batch complete.
    hud->SetGetPressable(kBoy, false);
    hud->ShowMainButton(kBoy, true);
  }
}

void DeliveryBoy::RideTo(glm::vec3 spot) {
  const glm::vec3 from = entity().transform().position();
  // Keeping his own height makes the ride level and the distance purely horizontal.
  spot.y = from.y;
  const float distance = glm::distance(from, spot);
  // Already there: no ride starts, and LookAt is spared a target at his own position.
  if (distance < 1e-3f) return;
  TweenEngine& tweens = world().tweens();
  tweens.LookAt(entity(), spot, kTurnSeconds);
  // The lookup covers a ride that begins before Start has filled animator.
  if (Animator* a = animator ? animator.get() : entity().GetComponentInChildren<Animator>())
    a->SetBool("Run", true);
  const Handle<DeliveryBoy> self = this;
  // Dividing distance by speed keeps his pace the same for near and far spots. The tween moves him
  // without the navigation agent, and its handle is kept so that Leave can stop it.
  ride_ = tweens.Move(entity(), spot, distance / kRideSpeed, Space::World).OnComplete([self, spot] {
    if (!self || self->Leaving()) return;
    if (Animator* a = self->animator.get()) a->SetBool("Run", false);
    // He waits facing the street, towards the camera, so his order reads.
    self->world().tweens().LookAt(self->entity(), spot + kWaitFacing, kTurnSeconds);
  });
}

void DeliveryBoy::Update() {
  if (isOrderFill) {
    // isOrderFill is also set when the time runs out, so the angry emoji tells the two endings
    // apart and holds the happy one back.
    if (!AngryEmoji || !AngryEmoji->activeSelf()) SetShown(HappyEmoji, true);
    CheckStatus();
    return;
  }
  tempTimeForOrder -= static_cast<float>(world().time().deltaTime);
  const std::string left = CountdownText(tempTimeForOrder);
  if (WorldLabel* timer = TimerText.get()) timer->text = left;
  if (SpecialOrderHud* hud = OrderHud()) hud->SetTimerText(kBoy, left);
  // This gets past zero once: MovementAfterOrderFail sets isOrderFill, and later frames take the
  // branch above.
  if (tempTimeForOrder > 0.f) return;
  if (SpecialOrderHud* hud = OrderHud()) hud->ShowMainButton(kBoy, false);
  SetShown(AngryEmoji, true);
  MovementAfterOrderFail();
}

void DeliveryBoy::CheckStatus() {
  // A boy with a full batch whose reward is still uncollected stays where he is.
  if (!Leaving()) return;
  const NavAgent* nav = agent.get();
  // An agent that has no destination yet or is still planning its path must not be taken for one
  // that got home, or he would vanish on the spot.
  if (!nav || !nav->enabled() || !nav->hasDestination() || nav->pathPending()) return;
  if (!nav->arrived() && nav->RemainsFartherThan(nav->stoppingDistance)) return;
  if (SpecialOrderHud* hud = OrderHud()) hud->ShowMainButton(kBoy, false);
  world().Destroy(entity());
}

void DeliveryBoy::CheckCustomerCarryItems() {
  Animator* a = animator.get();
  if (!a) {
    Log::Error("DeliveryBoy " + entity().Path() + ": no animator for his carry pose");
    return;
  }
  const float carrying = !stackData.empty() && stackData[0].LiveTop() ? 1.f : 0.f;
  a->SetFloat("Carry", carrying);
  a->SetFloat("IdleType", carrying);
}

void DeliveryBoy::Leave() {
  // The ride must end before the agent takes over, or tween and agent would both move him.
  ride_.Kill();
  SetShown(TimerPanel, false);
  CustomerCurrentStep = CurrentStep::OnExit;
  NavAgent* nav = agent.get();
  CustomerManager* customers = CustomerManager::instance.get();
  const Entity* home = customers ? customers->SpawnPoint.get() : nullptr;
  if (nav && home) {
    // The agent has to be enabled before it is given a destination.
    if (!nav->enabled()) nav->SetEnabled(true);
    nav->isStopped = false;
    nav->SetDestination(home->transform().position());
  } else {
    // Nowhere to walk to: he goes at once rather than stand there for ever.
    Log::Error("DeliveryBoy " + entity().Path() + ": no agent or no customer spawn point to leave by");
    if (SpecialOrderHud* hud = OrderHud()) hud->ShowMainButton(kBoy, false);
    world().Destroy(entity());
  }
  if (Animator* a = animator.get()) a->SetBool("Run", true);
}

void DeliveryBoy::MovementAfterOrderFail() {
  // Set although the order failed: it stops the countdown and makes Update watch for his arrival
  // home through CheckStatus.
  isOrderFill = true;
  Leave();
}

void DeliveryBoy::MovementAfterOrderFill() {
  // Leaving comes before the payment, so GetCoins turns down a repeated request and the reward is
  // added once.
  Leave();
  GlobalEvents::InvokeCoinsAddition(Helper::CurrencyTypes::Cash, coinCash,
                                    CreditLedger::Source::SpecialOrder);
  StationSound("CashCollect");
  PlayRewardCoins(world(), kRewardCoins);
  if (SpecialOrderHud* hud = OrderHud()) {
    hud->SetGetPressable(kBoy, false);
    hud->ShowRewardPanel(kBoy, false);
  }
}

void DeliveryBoy::GetCoins() {
  // Paid once, and only for a complete batch: a timed-out boy leaves with nothing.
  if (!BatchComplete() || Leaving()) return;
  MovementAfterOrderFill();
}

void DeliveryBoy::OnTriggerEnter(Entity& other) {
  // Other entities passing through the trigger neither open the panel nor start a delivery.
  if (!other.CompareTag(StackManager::kPlayerTag)) return;
  if (SpecialOrderHud* hud = OrderHud()) {
    if (BatchComplete() && !Leaving()) {
      hud->ShowRewardPanel(kBoy, true);
    } else {
      hud->ShowColorlessGet(kBoy);
    }
  }
  StartDelivery(other);
}

void DeliveryBoy::OnTriggerExit(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag)) return;
  StopDelivery();
  // Hiding the panel loses nothing: if the batch is complete and he is still there, stepping back
  // in shows it again.
  if (SpecialOrderHud* hud = OrderHud()) hud->ShowRewardPanel(kBoy, false);
}

// Label and HUD get the same text, so the two counts cannot drift apart.
void DeliveryBoy::ShowOrderStatus(const std::string& text) {
  if (WorldLabel* label = OrderStatusText.get()) label->text = text;
  if (SpecialOrderHud* hud = OrderHud()) hud->SetOrderText(kBoy, text);
}

void DeliveryBoy::OnItemDelivered() {
  CheckCustomerCarryItems();
  // Colours just the delivered count, unlike the plain text that Start shows before anything has
  // been handed over.
  ShowOrderStatus("<color=red>" + std::to_string(Delivered()) + "</color> / " + std::to_string(MaxOrderItem) +
                  " ");
  if (SpecialOrderHud* hud = OrderHud()) {
    // With 3 of 12 delivered the bar moves to 0.25; the cast avoids integer division, which would
    // give 0. An order of zero items counts as full instead of dividing by zero.
    hud->MoveProgress(kBoy, MaxOrderItem > 0 ? static_cast<float>(Delivered()) / MaxOrderItem : 1.f);
  }
}

void DeliveryBoy::OnDeliveryEnd() {
  // A delivery broken off part way changes nothing here, so the countdown goes on and the player
  // can come back with more.
  if (!BatchComplete() || Leaving()) return;
  isOrderFill = true;  // the countdown stops
  if (GuidanceHud* guidance = GuidanceHud::instance.get()) guidance->SetDialogText("");
  if (SpecialOrderHud* hud = OrderHud()) {
    hud->ShowRewardPanel(kBoy, true);
    // From here the player may collect, and with the clock stopped there is no time limit on doing
    // so.
    hud->SetGetPressable(kBoy, true);
  }
}

}  // namespace freshstand
