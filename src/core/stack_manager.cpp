/*
 * Moves items between stacks, keeping each stack's item list, count and next height in step while
 * tweens carry the visible motion. The bookkeeping is finished within the call, so a stack already
 * lists an item that is still in the air. SaleStackToPlayer picks the receiver by tag and hands
 * over to ToPlayer or ToWorker. Both take the source's live top, but the player's items also feed
 * a tower with markers, while a worker's items are parented to an anchor.
 */
#include "core/stack_manager.hpp"

#include <string>

#include "core/carrier.hpp"
#include "core/game_context.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

// Returns void so that a transfer, itself void, can log and leave in a single return statement.
void Refuse(std::string_view operation, std::string_view what) {
  Log::Warning("StackManager." + std::string(operation) + ": " + std::string(what) + "; nothing moved");
}

bool InRange(std::span<StackData> stacks, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < stacks.size();
}

// The item's kind; an item without a marker moves as a kind that adds no height.
std::optional<Helper::ItemType> KindForTransfer(const Entity& item, std::string_view operation) {
  auto kind = ItemKindOf(item);
  if (!kind) {
    Log::Warning("StackManager." + std::string(operation) + ": " + item.Path() +
                 " has no PickupItems marker; it moves without changing any height");
  }
  return kind;
}

}  // namespace

StackManager& StackManager::Instance() { return GameContext::Current().stackManager(); }

void StackManager::GenerateStack(Entity* item, Entity* position, std::span<StackData> stackData,
                                 int currentStack, Helper::WorldSpace space) {
  constexpr std::string_view kOp = "GenerateStack";
  if (!item || !position) return Refuse(kOp, "no item or placement point");
  if (!InRange(stackData, currentStack)) return Refuse(kOp, "stack index out of range");
  StackData& s = stackData[static_cast<std::size_t>(currentStack)];
  Entity* anchor = s.parent.get();
  if (!anchor) return Refuse(kOp, "the stack has no anchor");

  position->SetParent(anchor, true);  // no change when it is already attached there

  // The landing point is taken before the height grows: on top of what is there.
  const glm::vec3 end{s.distanceX, s.distanceY, s.distanceZ};
  TweenEngine& tweens = item->world().tweens();
  if (space == Helper::WorldSpace::Local) {
    tweens.Jump(*item, end, kStationJumpHeightLocal, 1, kStationJumpSeconds, Space::Local)
        .SetEase(Ease::Linear);
  } else {
    tweens.Jump(*item, end, kStationJumpHeightGlobal, 1, kStationJumpSeconds, Space::World)
        .SetEase(Ease::Linear);
  }
  tweens.Rotate(*item, kIdentity, kStationJumpSeconds, Space::Local);

  const auto kind = KindForTransfer(*item, kOp);
  s.items.push_back(item);
  // Growing after the landing point was read puts the next item on top of this one. With distanceY
  // at 1 and offsetY 0.5, an Item lands at 1 and the next one at 1.5.
  if (kind) s.distanceY += s.KindHeight(*kind);
  s.empty = false;
  s.count += 1;
}

// Only the bookkeeping changes: the item is neither moved nor tweened, and distanceY stays as it
// was because rack slots have fixed places.
void StackManager::GenerateStackForRack(Entity* item, Entity* position, std::span<StackData> stackData,
                                        int currentStack, int currentRackIndex,
                                        Helper::WorldSpace /*space*/) {
  constexpr std::string_view kOp = "GenerateStackForRack";
  if (!item || !position) return Refuse(kOp, "no item or rack slot");
  if (!InRange(stackData, currentStack)) return Refuse(kOp, "stack index out of range");
  StackData& s = stackData[static_cast<std::size_t>(currentStack)];
  if (currentRackIndex < 0 || static_cast<std::size_t>(currentRackIndex) >= s.CustomPlace.size()) {
    return Refuse(kOp, "rack index " + std::to_string(currentRackIndex) + " out of range");
  }
  Entity* slot = s.CustomPlace[static_cast<std::size_t>(currentRackIndex)].get();
  if (!slot) return Refuse(kOp, "the rack slot is gone");

  // The placement point joins the slot's parent and so becomes a sibling of the slot, not its
  // child.
  position->SetParent(slot->parent(), true);
  s.items.push_back(item);
  s.empty = false;
  s.count += 1;
}

void StackManager::SaleStackToPlayer(Entity* interactableObj, std::span<StackData> stack,
                                     Helper::WorldSpace /*worldSpace*/, float animationSpeed,
                                     float JumpPower) {
  if (!interactableObj) return;
  if (stack.empty()) return Refuse("SaleStackToPlayer", "the source has no stack");
  if (interactableObj->CompareTag(kPlayerTag)) {
    // Only stack[0] is ever drawn from. An object with neither tag is ignored without a log line.
    ToPlayer(*interactableObj, stack[0], animationSpeed, JumpPower);
  } else if (interactableObj->CompareTag(kWorkerTag)) {
    ToWorker(*interactableObj, stack[0], animationSpeed, JumpPower);
  }
}

void StackManager::ToPlayer(Entity& carrierEntity, StackData& src, float animationSpeed, float jumpPower) {
  // Names the public call, so log lines from both helpers point at the method that stations use.
  constexpr std::string_view kOp = "SaleStackToPlayer";
  auto* carrier = carrierEntity.GetComponentInChildren<PlayerCarrier>();
  if (!carrier) return Refuse(kOp, carrierEntity.Path() + " has no carry stack");
  LerpManager* tower = carrier->CarryTower();
  if (!tower || !tower->StartPoint || !tower->Target || !tower->EndPoint) {
    return Refuse(kOp, carrierEntity.Path() + ": the carry tower or its markers are missing");
  }
  std::vector<StackData>& stacks = carrier->CarriedStacks();
  if (!InRange(stacks, carrier->ReceivingStackIndex())) return Refuse(kOp, "carry stack index out of range");
  StackData& dst = stacks[static_cast<std::size_t>(carrier->ReceivingStackIndex())];
  // A cross-cast from the carrier interface; it gives null if the object is not also a Component.
  controller = dynamic_cast<Component*>(carrier);
  lerpManager = tower;

  // Comes after every check because LiveTop can itself drop destroyed items from the source, and a
  // refused transfer must leave the stacks alone.
  Entity* item = src.LiveTop();
  if (!item) return;  // an empty source: nothing changes
  obj = item;

  Entity& base = *tower->StartPoint;
  Entity& target = *tower->Target;
  Entity& tip = *tower->EndPoint;
  tower->Resolution += 1;
  const auto kind = KindForTransfer(*item, kOp);
  if (kind && KindHasHeight(*kind)) {
    // The top marker rises by one item and the tip is re-centred over the base.
    const float h = dst.KindHeight(*kind);
    // Each stack uses its own offset for the kind. If an Item counts 0.3 here and 0.5 at the
    // source, the tower rises by 0.3 and the source sinks by 0.5.
    dst.distanceY += h;
    const glm::vec3 b = base.transform().position();
    target.transform().SetPosition({b.x, target.transform().position().y + h, b.z});
    tip.transform().SetPosition({b.x, tip.transform().position().y + h, b.z});
    src.distanceY -= src.KindHeight(*kind);
  }
  // The source height may not go below 0: taking 0.5 from 0.3 would leave −0.2, and the next item
  // would land under the anchor.
  if (src.distanceY < 0) src.distanceY = 0;

  // The tower gains one position, one item and one step of Resolution per transfer, so these three
  // changes belong together.
  tower->Colelction.push_back(base.transform().position());
  src.items.pop_back();
  tower->Colelctiongame.push_back(item);
  src.count -= 1;

  // The callback may be unset, and calling an empty std::function throws.
  if (VibrateSelection) VibrateSelection();

  TweenEngine& tweens = item->world().tweens();
  // The target marker was raised above, so the item flies to the new top. The callback holds a
  // handle, not a pointer, because the item may be destroyed before it lands.
  tweens.Jump(*item, target.transform().position(), jumpPower, 1, animationSpeed, Space::World)
      .SetEase(Ease::Linear)
      .OnComplete([landed = Handle<Entity>(item)] {
        // From here on the tower alone positions it.
        if (Entity* e = landed.get()) e->SetParent(nullptr, true);
      });
  tweens.Rotate(*item, kIdentity, animationSpeed, Space::World).SetEase(Ease::Linear);

  carrier->CountReceivedItem();
  dst.items.push_back(item);
  dst.empty = false;
  dst.count += 1;
}

void StackManager::ToWorker(Entity& carrierEntity, StackData& src, float animationSpeed, float jumpPower) {
  constexpr std::string_view kOp = "SaleStackToPlayer";
  auto* worker = carrierEntity.GetComponentInChildren<WorkerCarrier>();
  if (!worker) return Refuse(kOp, carrierEntity.Path() + " has no worker stack");
  StackData& w = worker->CarriedStack();
  Entity* anchor = w.parent.get();
  if (!anchor) return Refuse(kOp, carrierEntity.Path() + ": the worker's stack has no anchor");

  Entity* item = src.LiveTop();
  if (!item) return;
  obj = item;

  // Parented first because the jump below is given in the anchor's local space.
  item->SetParent(anchor, true);
  const auto kind = KindForTransfer(*item, kOp);
  // No KindHasHeight test is needed here, since KindHeight returns 0 for the remaining kinds.
  if (kind) {
    w.distanceY += w.KindHeight(*kind);
    src.distanceY -= src.KindHeight(*kind);
  }
  if (src.distanceY < 0) src.distanceY = 0;
  src.count -= 1;

  // Taken after the height grew: the first item lands one item-height above the anchor.
  TweenEngine& tweens = item->world().tweens();
  tweens.Jump(*item, {0.f, w.distanceY, 0.f}, jumpPower, 1, animationSpeed, Space::Local)
      .SetEase(Ease::Linear);
  tweens.Rotate(*item, kIdentity, kWorkerRotateSeconds, Space::Local);

  // Removes the item that LiveTop returned; nothing in between may push to or pop from the source
  // list.
  src.items.pop_back();
  w.items.push_back(item);
  w.count += 1;
}

}  // namespace freshstand
