/*
 * Tracks what the player carries and keeps several records of it in step: the item lists and
 * heights in stackData, the total in stackCount, the tower's lists and Resolution, and the full
 * marker. GiveTopItem takes an item out of all of them in one call, and AfterTransfer follows once
 * the caller has placed it. AddStack brings in a loose pickup with tweens of its own. SaleStack
 * drains the stacks over many frames and clears the totals only at the end, through
 * ResetEmptyStacks. GiveTopItem pops stack 0, while heights and new pickups use the stack at
 * currentStack.
 */
#include "player/stack_controller.hpp"

#include <algorithm>
#include <string>

#include "core/map/instance_manager.hpp"
#include "core/pickup_items.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "player/player_movement.hpp"

namespace freshstand {

namespace {

using Helper::ItemType;

// GLM's quaternion constructor takes w first, so this is no rotation.
const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

bool LowersTower(TopItemHeight rule, ItemType kind) {
  if (rule == TopItemHeight::EveryKind) return true;
  return kind == ItemType::Item || kind == ItemType::ItemPackage || kind == ItemType::Garbage;
}

}  // namespace

void Stack_Controller::Initialize() {
  instance = this;
  if (InstanceManager* registry = InstanceManager::instance.get(); registry && !registry->playerStack)
    registry->playerStack = this;
}

void Stack_Controller::SetCapacity(float upgradeValue) {
  // The cast truncates toward zero and max catches negatives: -2.5 becomes -2, then 0.
  CheckMaxStack = std::max(0, static_cast<int>(upgradeValue));
}

StackData* Stack_Controller::Receiving() {
  if (currentStack < 0 || static_cast<std::size_t>(currentStack) >= stackData.size()) return nullptr;
  return &stackData[static_cast<std::size_t>(currentStack)];
}

void Stack_Controller::CountReceivedItem() {
  ++stackCount;
  HideMaxTag();  // a station gave an item: the marker waits for the end of its loop
}

Entity* Stack_Controller::GiveTopItem(TopItemHeight rule) {
  if (stackData.empty()) return nullptr;
  StackData& top = stackData[0];
  Entity* item = top.LiveTop();
  if (!item) return nullptr;
  top.items.pop_back();
  if (top.count > 0) --top.count;

  LerpManager* tower = lerpManager.get();
  if (tower) tower->Resolution = std::max(0.f, tower->Resolution - 1.f);

  // The height comes off the receiving stack, which is the popped one only while currentStack is
  // 0.
  StackData* d = Receiving();
  const auto kind = ItemKindOf(*item);
  if (d && (!kind || LowersTower(rule, *kind))) {
    // An item of unknown kind gets height 0: the call below then lowers nothing, but still lines
    // the markers up over the base.
    const float h = kind ? d->KindHeight(*kind) : 0.f;
    d->distanceY -= h;
    UpdateTargetPoisiton(h);
  }
  if (d && d->distanceY < 0) d->distanceY = 0;

  // The former top leaves the tower's lists (loose pickups were never in them).
  if (tower) {
    const auto& game = tower->Colelctiongame;
    const auto it =
        std::find_if(game.begin(), game.end(), [item](const Handle<Entity>& h) { return h == item; });
    // The position is kept as an index because erase invalidates the iterator, and the same index
    // picks the matching entry of Colelction, which may be shorter.
    if (it != game.end()) {
      const auto index = it - game.begin();
      tower->Colelctiongame.erase(tower->Colelctiongame.begin() + index);
      if (static_cast<std::size_t>(index) < tower->Colelction.size()) {
        tower->Colelction.erase(tower->Colelction.begin() + index);
      }
    }
  }

  stackCount = std::max(0, stackCount - 1);
  HideMaxTag();
  return item;
}

void Stack_Controller::UpdateTargetPoisiton(float value) {
  LerpManager* tower = lerpManager.get();
  if (!tower) return;
  Entity* base = tower->StartPoint.get();
  if (!base) return;
  const glm::vec3 b = base->transform().position();
  for (Entity* marker : {tower->Target.get(), tower->EndPoint.get()}) {
    if (!marker) continue;
    // With the base at y 1.0, a marker at 1.3 lowered by 0.5 would be at 0.8, so it stops at 1.0.
    const float lowered = marker->transform().position().y - value;
    const float y = b.y >= lowered ? b.y : lowered;
    marker->transform().SetPosition({b.x, y, b.z});
  }
}

void Stack_Controller::AfterTransfer(float followSpeed) {
  SetFollowSpeed(followSpeed);
  CheckCarrayState();
}

void Stack_Controller::SetFollowSpeed(float followSpeed) {
  if (LerpManager* tower = lerpManager.get()) tower->RunTimeFollowSpeed = followSpeed;
}

void Stack_Controller::CheckCarrayState() {
  // The parents are searched first, the children only when that finds nothing.
  auto* movement = entity().GetComponentInParent<Quenholt::PlayerMovement>();
  if (!movement) movement = entity().GetComponentInChildren<Quenholt::PlayerMovement>(true);
  if (movement) {
    movement->CheckCarrayState();
  } else {
    Log::Debug("Stack_Controller: " + entity().Path() + ": no PlayerMovement to refresh the carry pose");
  }
}

void Stack_Controller::ShowMaxTagIfFull() { SetMaxTag(stackCount >= CheckMaxStack); }

void Stack_Controller::HideMaxTag() { SetMaxTag(false); }

bool Stack_Controller::MaxTagShown() const {
  const Entity* tag = PlayerMaxTag.get();
  return tag && tag->activeSelf();
}

void Stack_Controller::SetMaxTag(bool shown) {
  if (Entity* tag = PlayerMaxTag.get(); tag && tag->activeSelf() != shown) tag->SetActive(shown);
}

int Stack_Controller::ItemsOnBack() const {
  return stackData.empty() ? 0 : static_cast<int>(stackData[0].items.size());
}

// ---------------------------------------------------------------- loose pickups

void Stack_Controller::AddStack(Entity& t) {
  hasStack = true;
  if (maxStack < stackCount) return;
  if (stackCount++ == 0) StartRoutine(FirstPickupPause());
  StackData* d = Receiving();
  if (!d || d->filled) return;  // the count has already grown

  // The height grows before the jump, so it is where this item lands: with offsetY 0.25 the first
  // lands at y 0.25, the second at 0.5. targetPos gives only x and z.
  d->distanceY += d->offsetY;
  TweenEngine& tweens = world().tweens();
  const glm::vec3 end{targetPos.x + kPickupSideOffset, d->distanceY, targetPos.z};
  tweens.Jump(t, end, kPickupJumpHeight, 1, kPickupJumpSeconds, Space::World).SetEase(Ease::Linear);
  tweens.Rotate(t, kIdentity, kPickupRotateSeconds, Space::World);
  // Four yoyo loops go out and back twice, so the scale ends where it began; an odd count would
  // leave the item enlarged.
  tweens.Scale(t, t.transform().localScale().x + kPickupSquashGrowth, kPickupSquashSeconds)
      .SetEase(Ease::InOutBack)
      .SetLoops(kPickupSquashLoops, LoopType::Yoyo);

  d->items.push_back(&t);
  if (LerpManager* tower = lerpManager.get()) tower->Resolution = static_cast<float>(d->items.size());
  d->empty = false;
  d->count += 1;
}

Routine Stack_Controller::FirstPickupPause() { co_await WaitForSeconds{kFirstPickupPauseSeconds}; }

Routine Stack_Controller::SaleStack(Handle<Entity> shop) {
  // The loop holds a reference into stackData across frames, so the vector must not be resized
  // while this routine runs.
  for (StackData& s : stackData) {
    while (!s.items.empty()) {
      // Looked up again for each item, since the shop can go away during the one-frame wait.
      Entity* shopEntity = shop.get();
      if (!shopEntity) co_return;  // the shop went away: what is left stays on the back
      if (Entity* item = s.items.back().get()) {
        item->SetParent(shopEntity, true);
        TweenEngine& tweens = world().tweens();
        tweens.Jump(*item, glm::vec3(0.f), kSellJumpHeight, 1, kSellJumpSeconds, Space::Local)
            .SetEase(Ease::InOutBack);
        tweens.Rotate(*item, kIdentity, kSellJumpSeconds, Space::Local);
      }
      s.items.pop_back();
      co_await WaitForNextFrame{};
    }
    s.empty = true;
    maxStack = 0;
  }
  // Outlasts the last item's 0.5 s hop. Until it ends stackCount keeps the old total, and HasRoom
  // goes by that.
  co_await WaitForSeconds{kSellSettleSeconds};
  stackCount = 0;
  hasStack = false;
  sold = false;
  currentStack = 0;
  ResetEmptyStacks();
}

void Stack_Controller::ResetEmptyStacks() {
  for (StackData& s : stackData) {
    // The flag decides, not the item list, so it must be set before this call, as SaleStack does.
    if (!s.empty) continue;
    s.count = 0;
    s.distanceY = 0;
    s.distanceZ = 0;
    s.filled = false;
  }
  // Stacks the map did not configure count as empty.
  bool allEmpty = true;
  for (int i = 0; i < kExpectedStacks; ++i) {
    if (static_cast<std::size_t>(i) < stackData.size() && !stackData[static_cast<std::size_t>(i)].empty) {
      allEmpty = false;
    }
  }
  hasStack = !allEmpty;
}

}  // namespace freshstand
