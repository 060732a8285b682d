#pragma once
// What the item transfers need from the ones who carry goods. The player's
// carry stack and the worker implement these next to their own behaviour, so
// StackManager works with them without knowing their classes: it finds the
// interface on the entity (or below it) whose tag names the carrier.

#include <vector>

namespace freshstand {

class LerpManager;
struct StackData;

// The player's carry stack (`Stack_Controller`): its stacks, the index that
// receives items, its tower and its item count.
class PlayerCarrier {
 public:
  virtual ~PlayerCarrier() = default;
  // `stackData`.
  virtual std::vector<StackData>& CarriedStacks() = 0;
  // `currentStack`: the index in CarriedStacks() that receives items.
  virtual int ReceivingStackIndex() const = 0;
  // `lerpManager`: the tower that draws the carried items; nullptr when missing.
  virtual LerpManager* CarryTower() const = 0;
  // `stackCount` += 1, once per item received.
  virtual void CountReceivedItem() = 0;
};

// A worker: its single stack (`Data`).
class WorkerCarrier {
 public:
  virtual ~WorkerCarrier() = default;
  virtual StackData& CarriedStack() = 0;
};

}  // namespace freshstand
