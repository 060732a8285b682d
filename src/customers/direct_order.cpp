/*
 * Moves items one by one from the player's carry stack onto an order holder's stack, and plays the
 * coins of a reward. StartDelivery starts the CollectItem routine, which rechecks the stack, the
 * accepted kind, the order size and TakesMore before every item and ends through OnDeliveryEnd.
 * Delivered counts what lies in element 0 of stackData, so TakeItemToEat lowers it again.
 */
#include "customers/direct_order.hpp"

#include <algorithm>

#include "core/coins_manager.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "customers/coins_manager_hud.hpp"
#include "platform/hud/hud_element.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "player/follow_speed.hpp"
#include "player/stack_controller.hpp"
#include "ui/hud_placement.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

void PlayRewardCoins(World& world, int coins) {
  const Stack_Controller* carry = Stack_Controller::instance.get();
  const glm::vec3 at = carry ? carry->entity().transform().position() : glm::vec3(0.f);
  if (_CoinsManager* wallet = _CoinsManager::Instance.get()) wallet->AddCoins(at, coins);
  // The HUD's flight starts where the player stands on the screen, in the
  // coin layer's reference pixels from the screen's centre (y up).
  CoinsManager* flight = CoinsManager::Instance.get();
  const Entity* layer = flight ? flight->canvasRect.get() : nullptr;
  // The wallet has had its AddCoins call by now, so a missing layer costs only the HUD flight.
  if (!layer) return;
  const glm::vec2 size = HudScreenSize(world);
  const Canvas* canvas = layer->GetComponentInParent<Canvas>();
  const float scale = canvas && canvas->ScaleFor(size) > 0.f ? canvas->ScaleFor(size) : 1.f;
  glm::vec2 from{0.f};
  if (const auto screen = ScreenPointOf(world, at, size)) {
    // On a 1080 by 1920 screen at scale 2, the point (740, 460) gives (200, -500) / 2 = (100,
    // -250), and the flip makes y 250.
    from = (glm::vec2(*screen) - size * 0.5f) / scale;
    from.y = -from.y;
  }
  flight->AddCoins(glm::vec3(from, 0.f), coins);
}

Entity* DirectOrder::TakeItemToEat() {
  if (stackData.empty()) return nullptr;
  StackData& s = stackData[0];
  Entity* item = s.LiveTop();
  if (!item) return nullptr;
  s.items.pop_back();
  s.count = std::max(0, s.count - 1);
  s.distanceY = std::max(0.f, s.distanceY - s.offsetY);
  return item;
}

void DirectOrder::UpdateTargetPoisiton(float value) {
  if (Stack_Controller* carry = stackController.get()) carry->UpdateTargetPoisiton(value);
}

void DirectOrder::StartDelivery(Entity& player) {
  StopDelivery();
  CollectItemRoutine = StartRoutine(CollectItem(&player));
}

void DirectOrder::StopDelivery() {
  if (CollectItemRoutine) StopRoutine(CollectItemRoutine);
  CollectItemRoutine = {};
}

Routine DirectOrder::CollectItem(Handle<Entity> player) {
  stackController = player ? player->GetComponentInChildren<Stack_Controller>() : nullptr;
  if (stackData.empty()) stackData.resize(1);
  while (true) {
    // Both are read again on each turn, since either may be destroyed during the wait below.
    Stack_Controller* carry = stackController.get();
    Entity* anchor = ItemPosition.get();
    if (!carry || !anchor || carry->stackData.empty() || carry->stackCount <= 0) break;
    // At 24 of 25 one more item passes; at 25 the loop ends before the carry stack is touched.
    if (Delivered() >= MaxOrderItem || !TakesMore()) break;
    Entity* top = carry->stackData[0].LiveTop();
    if (!top || ItemKindOf(*top) != AcceptType) break;

    carry->HideMaxTag();
    Entity* item = carry->GiveTopItem(TopItemHeight::CounterKinds);
    if (!item) break;
    a = item;
    item->SetParent(anchor, true);
    StackManager::Instance().GenerateStack(item, anchor, stackData, 0, Helper::WorldSpace::Local);
    OnItemDelivered();
    co_await WaitForSeconds{kDeliverSeconds};

    if (Stack_Controller* c = stackController.get())
      c->AfterTransfer(FollowSpeed::ForStations(c->stackCount));
    StationVibrateSelection();
    StationSound("Pick");
  }
  // Cleared before the hook, so that a StopDelivery or StartDelivery made from it does not try to
  // stop this routine from within.
  CollectItemRoutine = {};
  OnDeliveryEnd();
  if (Stack_Controller* c = stackController.get()) c->CheckCarrayState();
}

}  // namespace freshstand
