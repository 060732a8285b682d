#include "player/collectables.hpp"

#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "player/stack_controller.hpp"

namespace freshstand {

namespace {

Entity* FirstChild(const Entity* e) { return e && !e->children().empty() ? e->children().front() : nullptr; }

// A held pickup joins the carry stack of the entering entity's rig: the first
// child of the first child of the entering entity's parent.
Stack_Controller* RigCarryStack(const Entity& entering) {
  Entity* rig = FirstChild(FirstChild(entering.parent()));
  return rig ? rig->GetComponent<Stack_Controller>() : nullptr;
}

}  // namespace

void Collectables::Awake() {
  if (Entity* child = FirstChild(&entity())) initialRot = child->transform().localRotation();
}

void Collectables::OnTriggerEnter(Entity& other) {
  if (!other.CompareTag(kPlayerTag)) return;
  Stack_Controller* main = Stack_Controller::instance.get();
  if (!main) return;
  if (!addMax) {
    main->maxStack += 1;
    addMax = true;
  }
  if (main->stackCount >= main->maxStack) return;
  // Already on a back: touching it again adds nothing.
  if (player) return;

  Stack_Controller* carry = nullptr;
  if (pickUp) {
    carry = RigCarryStack(other);
    if (Entity* holder = FirstChild(&entity())) {
      world().tweens().KillTarget(*holder);
      holder->transform().SetLocalRotation(initialRot);
    }
  } else {
    carry = other.GetComponent<Stack_Controller>();
    if (!carry) carry = other.GetComponentInChildren<Stack_Controller>();
  }
  if (!carry) {
    Log::Warning("Collectables: " + entity().Path() + ": " + other.Path() + " has no carry stack");
    return;
  }
  player = carry;
  inStack = true;
  carry->AddStack(entity());
}

}  // namespace freshstand
