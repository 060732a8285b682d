// Start, production, the conveyor and storing. Unloading lives in
// machine_unloading.cpp.
#include "stations/machine.hpp"

#include <algorithm>
#include <string>

#include "core/global_data.hpp"
#include "core/item_ledger.hpp"
#include "core/map/data_handler.hpp"
#include "core/package_item.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::ItemType;

// glm's four-value quaternion constructor takes w first, so this is w = 1 with a zero vector part,
// which means no rotation.
const glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

// Shows one of the two looks of a two-look list: 0 orange or plain, 1 strawberry.
void ShowLook(const std::vector<Handle<Entity>>& looks, bool strawberry) {
  // A list with fewer than two looks is left untouched. Otherwise exactly one entry of the pair is
  // shown and the other hidden.
  if (looks.size() < 2) return;
  SetShown(looks[0], !strawberry);
  SetShown(looks[1], strawberry);
}

// Depth first, starting with the entity itself. It only appends, so a caller that wants a fresh
// list has to clear it first, as CollectAnimators does.
void CollectAnimatorsUnder(Entity& e, std::vector<Handle<Animator>>& out) {
  for (Animator* a : e.GetComponents<Animator>()) out.emplace_back(a);
  for (Entity* child : e.children()) CollectAnimatorsUnder(*child, out);
}

}  // namespace

// Each early return comes before started_ is set. A machine that could not be set up therefore
// never writes its count back, and the stored value survives for a later start.
void Machine::Start() {
  DataHandler* templates = DataHandler::Instance.get();
  if (!templates) {
    Log::Warning("Machine " + entity().Path() + ": no item templates on this map; the machine stays idle");
    return;
  }
  ItemObject = templates->GetObjectAgainstType(ItemType::Item);
  if (!ItemObject) {
    Log::Warning("Machine " + entity().Path() + ": no template for Item; the machine stays idle");
    return;
  }
  if (stackData.empty() || !stackData[0].parent || !GeneratePosition) {
    Log::Warning("Machine " + entity().Path() + ": its output stack or GeneratePosition is missing");
    return;
  }
  Helper::MachineData& data = MachineData.Data;
  // A negative stored value counts as an empty machine.
  data.CurrentItemProcduced = std::max(0, GlobalData::GetMachineData(entity().name()));
  started_ = true;
  // The pile is rebuilt before production starts, so the stack offsets already stand above the
  // restored items when a new item is added.
  RestoreOutputStack();

  if (!isProductNeed) {
    Log::Debug("Product Not Need for Machine");
    StartPlainProduction();
  } else if (currentlyTotalProduct > 0) {
    StartProductBasedProduction();
  }

  // A level outside the upgrade table, negative or too high, leaves TimeToProduceItem at the value
  // it already has.
  const int level = GlobalData::GetMachineUpgrade(entity().name());
  if (level >= 0 && static_cast<std::size_t>(level) < data.MachineUpgrades.size()) {
    TimeToProduceItem = data.MachineUpgrades[static_cast<std::size_t>(level)].UpgradeTime;
  }
}

// Places the items directly at the stack's next free offset, without a tween. With offsetY 0.2 and
// distanceY starting at 0, three items land at 0, 0.2 and 0.4, and distanceY ends at 0.6, ready
// for the next one. CurrentItemProcduced is only read here, since it already includes these items.
void Machine::RestoreOutputStack() {
  StackData& out = stackData[0];
  for (int i = 0; i < MachineData.Data.CurrentItemProcduced; ++i) {
    Entity* item = ItemObject.Instantiate(world(), &entity());
    if (!item) return;
    ItemLedger::Made(*item);
    item->transform().SetPosition({out.distanceX, out.distanceY, out.distanceZ});
    item->transform().SetRotation(kIdentity);
    out.items.emplace_back(item);
    out.count += 1;
    out.empty = false;
    out.distanceY += out.offsetY;
  }
}

void Machine::OnDisable() {
  // Routines stop with the entity: their flags must not keep them from starting again.
  for (RoutineHandle* h :
       {&generateRoutine_, &productBaseRoutine_, &unloadToPlayerRoutine_, &unloadToWorkerRoutine_}) {
    if (*h) StopRoutine(*h);
    *h = {};
  }
  isGenerateItemRoutineRunning = false;
  isProductBaseRoutineRunning = false;
  isUnloadToPlayerRunning = false;
  isUnloadToWorkerRunning = false;
  // A stopped routine does not reach EndProduction, so the hum has to be silenced here as well.
  if (AudioSource* sound = MachineSound.get()) sound->Stop();
}

// ---------------------------------------------------------------- production

void Machine::StartProductBasedProduction() {
  if (currentlyTotalProduct <= 0 || isProductBaseRoutineRunning) return;
  // Set before the routine is started: if the routine finished within StartRoutine, its own reset
  // of the flag would stand. Setting it afterwards would overwrite that reset and block later
  // starts.
  isProductBaseRoutineRunning = true;
  productBaseRoutine_ = StartRoutine(RoutineForProductBaseGenerateItem());
  if (!productBaseRoutine_) isProductBaseRoutineRunning = false;  // an inactive machine runs nothing
}

void Machine::StartPlainProduction() {
  if (isGenerateItemRoutineRunning) return;
  isGenerateItemRoutineRunning = true;
  generateRoutine_ = StartRoutine(RoutineForGenerateItem());
  if (!generateRoutine_) isGenerateItemRoutineRunning = false;
}

void Machine::StartProduction() {
  if (isProductNeed) {
    StartProductBasedProduction();
  } else {
    StartPlainProduction();
  }
}

// The count rises when a step is scheduled, not when its item lands, so items still in the making
// already use up capacity. With a time of 1 s, an item appears at 1 s and is stacked at 2 s. The
// next step starts at 1.15 s and its item appears at 2.15 s, after the single itemInProduction_
// slot has been handed over.
Routine Machine::RoutineForGenerateItem() {
  Helper::MachineData& data = MachineData.Data;
  while (data.CurrentItemProcduced < data.MaxItemProduced) {
    Log::Debug("RoutineForGenerateItem While Loop in Machine");
    SetMaxObject(false);
    GenerateItems();
    data.CurrentItemProcduced += 1;
    co_await WaitForSeconds{TimeToProduceItem + kStepMarginSeconds};
  }
  EndProduction();
  // Until this is cleared, StartPlainProduction returns at once, so an unloading pass cannot run a
  // second loop beside this one.
  isGenerateItemRoutineRunning = false;
}

Routine Machine::RoutineForProductBaseGenerateItem() {
  Helper::MachineData& data = MachineData.Data;
  while (data.CurrentItemProcduced < data.MaxItemProduced && currentlyTotalProduct > 0) {
    // Must come before the portion count is lowered, because it tests the count including the
    // portion about to be used. It also comes before the visuals are switched, since it may change
    // CurrentItemType, which selects them.
    ConsumeCrateIfDue();
    OnOffAnimationForFruitMachine(true);
    SetMaxObject(false);
    GenerateItems();
    currentlyTotalProduct -= 1;
    data.CurrentItemProcduced += 1;
    co_await WaitForSeconds{TimeToProduceItem + kStepMarginSeconds};
  }
  EndProduction();
  OnOffAnimationForFruitMachine(false);
  isProductBaseRoutineRunning = false;
}

void Machine::EndProduction() {
  isStackHasCapacity = false;
  const Helper::MachineData& data = MachineData.Data;
  // The loop can also end because the fruit ran out. The full sign then stays hidden, as the count
  // is still below the maximum.
  if (data.CurrentItemProcduced == data.MaxItemProduced) SetMaxObject(true);
  if (AudioSource* sound = MachineSound.get()) sound->Stop();
}

void Machine::ConsumeCrateIfDue() {
  // The crate of four portions goes when its first portion is used.
  if (stackDataFruitCrate.empty() || currentlyTotalProduct % kPortionsPerCrate != 0) return;
  StackData& crates = stackDataFruitCrate[0];
  Entity* crate = crates.LiveTop();
  if (!crate) return;
  crates.items.pop_back();
  crates.count = std::max(0, crates.count - 1);
  // A crate without a marker, or with another kind of fruit, keeps the fruit type used so far.
  if (const auto* marker = crate->GetComponent<PickupItems>()) {
    if (marker->FruitType == ItemType::Orange || marker->FruitType == ItemType::Strawberry) {
      CurrentItemType = marker->FruitType;
    }
  }
  // Lowers the next free height by one crate, but never below the base of the pile.
  crates.distanceY = std::max(0.f, crates.distanceY - crates.offSetYForFruitCrate);
  ItemLedger::Ended(*crate, ItemLedger::End::IntoMachine);
  world().Destroy(*crate);
}

// Handles whose crate no longer exists are skipped, so the result can be smaller than the length
// of the list.
int Machine::CratesWaiting() const {
  if (stackDataFruitCrate.empty()) return 0;
  const auto& items = stackDataFruitCrate[0].items;
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const Handle<Entity>& h) { return !!h; }));
}

// Two chained delayed calls: the first creates the item at the spout, the second moves it to the
// output stack. Both capture a handle and resolve it again when they fire, because the machine may
// be gone by then.
void Machine::GenerateItems() {
  const Handle<Machine> self = this;
  TweenEngine& tweens = world().tweens();
  tweens
      .DelayedCall(
          TimeToProduceItem,
          [self] {
            Machine* m = self.get();
            if (!m) return;
            if (AudioSource* sound = m->MachineSound.get()) sound->PlayIfNotPlaying();
            m->SetMachineAnimation(true);
            Entity* position = m->GeneratePosition.get();
            Entity* item = position ? m->ItemObject.Instantiate(m->world(), &m->entity()) : nullptr;
            m->itemInProduction_ = item;
            if (!item) return;
            ItemLedger::Made(*item);
            item->transform().SetPosition(position->transform().position());
            auto* marker = item->GetComponent<PickupItems>();
            auto* looks = item->GetComponent<PackageItem>();
            // Read when the item appears, one TimeToProduceItem after the step began. The next
            // step starts 0.15 s later still, so a crate it consumes cannot change the look of
            // this item.
            if (m->CurrentItemType == ItemType::Strawberry) {
              if (marker) marker->FruitType = ItemType::Strawberry;
              if (looks) ShowLook(looks->items, true);
            } else if (m->CurrentItemType == ItemType::Orange) {
              if (looks) ShowLook(looks->items, false);
            }
            m->world().tweens().DelayedCall(
                m->TimeToProduceItem,
                [self] {
                  Machine* machine = self.get();
                  if (!machine) return;
                  // If the item was destroyed while being filled, nothing is stacked, but the
                  // animation and the hum still end below.
                  if (Entity* made = machine->itemInProduction_.get()) {
                    StackManager::Instance().GenerateStack(made, machine->GeneratePosition.get(),
                                                           machine->stackData, 0, Helper::WorldSpace::Global);
                  }
                  machine->SetMachineAnimation(false);
                  if (AudioSource* sound = machine->MachineSound.get()) sound->Stop();
                },
                false, Handle<Object>(m));
          },
          false, Handle<Object>(this))
      .SetId(std::string(kGenerateItemId));
}

void Machine::SetMachineAnimation(bool on) {
  if (Animator* animator = MachineAnimator.get()) animator->SetBool("On", on);
}

// ---------------------------------------------------------------- looks

void Machine::OnOffAnimationForFruitMachine(bool status) {
  MachineMat.mainTextureOffset = glm::vec2(0.f);
  const Handle<Machine> self = this;
  conveyorTween_.Kill();  // the scroll starts again from 0
  // The offset runs from 0 to 3 in 3 s with linear easing, so it moves one unit per second and
  // stands at 1.5 halfway through.
  conveyorTween_ = world()
                       .tweens()
                       .Value(
                           0.f, kConveyorScrollEnd, kConveyorScrollSeconds,
                           [self](float y) {
                             if (Machine* m = self.get()) m->MachineMat.mainTextureOffset = {0.f, y};
                           },
                           Handle<Object>(this))
                       .SetEase(Ease::Linear);
  if (CurrentItemType == ItemType::Strawberry) {
    ShowLook(AnimationAgainstType, true);
  } else if (CurrentItemType == ItemType::Orange) {
    ShowLook(AnimationAgainstType, false);
  }
  // Gathered anew on each call, so animators added or removed below the machine since the last
  // call are accounted for.
  CollectAnimators();
  for (const Handle<Animator>& a : AllAnimators) {
    if (Animator* animator = a.get()) animator->SetBool("Play", status);
  }
}

void Machine::CollectAnimators() {
  AllAnimators.clear();
  CollectAnimatorsUnder(entity(), AllAnimators);
}

void Machine::SetMaxObject(bool shown) { SetShown(MaxObject, shown); }

void Machine::ShowUpgradeEffects() {
  SetShown(UpgradeEffects, true);
  // The delayed call holds its own copy of the handle, so hiding the effect does not need to reach
  // back into the machine.
  const Handle<Entity> effects = UpgradeEffects;
  world().tweens().DelayedCall(
      kUpgradeEffectsSeconds, [effects] { SetShown(effects, false); }, false, Handle<Object>(this));
}

// ---------------------------------------------------------------- storing

void Machine::SaveProducedCount() const {
  if (!started_) return;  // never read: the stored count stays as it is
  GlobalData::SetMachineData(entity().name(), MachineData.Data.CurrentItemProcduced);
}

// Pause, quit and destruction may follow one another. Each writes the current count rather than
// adding to it, so repeated saves do no harm.
void Machine::OnApplicationPause(bool /*paused*/) { SaveProducedCount(); }
void Machine::OnApplicationQuit() { SaveProducedCount(); }
void Machine::OnDestroy() { SaveProducedCount(); }

}  // namespace freshstand
