#pragma once
// The delivery boy: a timed bulk order. The customer manager creates him at
// his spawn point (with a short camera show) and he rides to his waiting
// spot; there he asks for a batch of one item kind (25 by default) with a
// countdown over his head (180 s by default). The player carries the items to
// him directly. A complete batch stops the countdown and offers the reward of
// 300 to 399 cash on the HUD; taking it ("Get", CollectCash) sends him away
// happy. If the time runs out first he leaves angry with what he got and pays
// nothing. He is destroyed when he reaches the walk-in customers' spawn
// point, which lets the customer manager's visitor timers run on.

#include <string>
#include <string_view>

#include "core/helper_enums.hpp"
#include "core/map/instance_manager.hpp"
#include "customers/direct_order.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Animator;
class NavAgent;
class WorldLabel;

class DeliveryBoy : public DirectOrder {
 public:
  static constexpr int kMinReward = 300;
  static constexpr int kMaxRewardExclusive = 400;
  static constexpr int kRewardCoins = 10;
  static constexpr float kRideSpeed = 4.f;  // metres per second, from his spawn point to his spot

  std::string_view TypeName() const override { return "DeliveryBoy"; }

  Helper::CurrentStep CustomerCurrentStep = Helper::CurrentStep::OnEnter;
  Helper::AIState CurrentState = Helper::AIState::Idle;
  Handle<freshstand::Animator> animator;  // found among his children when unset
  Handle<NavAgent> agent;                 // his own, taken at his first run; enabled when he leaves
  float MaxOrderTime = 180.f;
  float tempTimeForOrder = 0;  // seconds left
  Handle<Entity> AngryEmoji;
  Handle<Entity> HappyEmoji;
  Handle<Entity> TimerPanel;
  Handle<WorldLabel> TimerText;
  Handle<WorldLabel> OrderStatusText;
  int coinCash = 0;  // the reward
  Handle<InstanceManager> Manager;

  // "{minutes} min {seconds} sec": whole minutes cut down, the seconds rounded.
  static std::string CountdownText(float secondsLeft);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

  // Rides from where he was created to `spot`, then waits there.
  void RideTo(glm::vec3 spot);
  // Once he is back at the spawn point: the special-order button goes and so does he.
  void CheckStatus();
  // "Carry" and "IdleType" are 1 while he holds items.
  void CheckCustomerCarryItems();
  // The reward taken: he pays and leaves happy.
  void MovementAfterOrderFill();
  // The time ran out: he leaves angry and pays nothing.
  void MovementAfterOrderFail();
  // The HUD's "Get": the reward, once the batch is complete.
  void GetCoins();

  // The batch is complete (and the countdown stopped).
  bool BatchComplete() const { return Delivered() >= MaxOrderItem; }
  bool Leaving() const { return CustomerCurrentStep == Helper::CurrentStep::OnExit; }

 protected:
  // Nothing more once he leaves, whether paid or timed out.
  bool TakesMore() const override { return !Leaving(); }
  void OnItemDelivered() override;
  void OnDeliveryEnd() override;

 private:
  void ShowOrderStatus(const std::string& text);
  // Off to the walk-in customers' spawn point.
  void Leave();

  Tween ride_;
};

}  // namespace freshstand
