/*
 * Turns cash units into notes drawn from a fixed pool and pays them out again one by one while the
 * player stands on the pile. Notes enter through Place and leave through TakeLastNote, which keep
 * the counters in step: as cashGenerated grows by one, cashCount rises and maxStackNum falls. Both
 * AddCash overloads call Prepare first, since the pool must exist before a note is laid.
 * CashParent::Update paces the collection, and CollectCoin pays each note at the value AddCash
 * last worked out.
 */
#include "customers/cash_pile.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/sound/sound_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "player/stack_controller.hpp"
#include "services/vibration_example.hpp"
#include "ui/guidance/game_flow_manager.hpp"

namespace freshstand {

// ---------------------------------------------------------------- CashGenerator

void CashGenerator::Start() { Prepare(); }

void CashGenerator::Prepare() {
  if (prepared_) return;
  // Set before the work below because CheckMoneyStatus calls AddCash, which calls Prepare again; a
  // flag set at the end would let that call start the set-up over.
  prepared_ = true;
  PoolCash(amountToPool);
  // SlotPosition moves the anchor, so its starting place is kept here and the layers are measured
  // from it.
  if (Entity* anchor = cashParent.get()) anchorStart_ = anchor->transform().localPosition();
  cashParentPosition = anchorStart_;
  stackCount = maxStackNum;
  DefaultPosition = entity().transform().localPosition();
  if (amountToPool < maxStackNum) {
    Log::Warning("CashGenerator: " + entity().Path() + ": a pool of " + std::to_string(amountToPool) +
                 " notes for a pile of " + std::to_string(maxStackNum) + "; the pile fills only to the pool");
  }
  CheckMoneyStatus();
}

void CashGenerator::PoolCash(int count) {
  pooledObjects.clear();
  for (int i = 0; i < count; ++i) {
    Entity* note = objectToPool.Instantiate(world(), &entity());
    if (!note) return;
    note->SetActive(false);
    pooledObjects.push_back(note);
  }
}

void CashGenerator::CheckMoneyStatus() {
  amount = GlobalData::GetMoneyData(StoredName());
  // Units beyond the free slots add value instead of notes, so a stored count of 12 with room for
  // 10 gives 10 notes worth 1.2 each.
  for (int i = 0; i < amount; ++i) AddCash(1);
}

// Splits the index into layer, row and column, and moves the anchor along to the start of the row.
// With 3 columns and 2 rows a layer holds 6 notes, so index 10 gives layer 1, row 1 (10 % 6 / 3)
// and column 1 (10 % 3).
glm::vec3 CashGenerator::SlotPosition(int index, glm::vec3 noteScale, bool alongX) {
  const int columns = std::max(1, numColumns);
  const int perLayer = columns * std::max(1, numRows);
  const int layer = index / perLayer;
  const int row = index % perLayer / columns;
  const int column = index % columns;
  cashParentPosition = anchorStart_ + glm::vec3(0.f, kLayerRise * static_cast<float>(layer), 0.f);
  Entity* anchor = cashParent.get();
  glm::vec3 slot = entity().transform().position() + cashParentPosition;
  if (anchor) {
    // Resetting the anchor to the layer's start on each call drops the row offset left by the call
    // before; otherwise the offsets would add up.
    anchor->transform().SetLocalPosition(cashParentPosition);
    slot = anchor->transform().position();
  }
  if (alongX) {
    slot.z += (noteScale.z + kRowStep) * static_cast<float>(row);
    if (anchor) anchor->transform().SetPosition(slot);
    slot.x += (noteScale.x + spacing) * static_cast<float>(column);
  } else {
    slot.x += (noteScale.x + kRowStep) * static_cast<float>(row);
    if (anchor) anchor->transform().SetPosition(slot);
    slot.z += (noteScale.z + spacing) * static_cast<float>(column);
  }
  return slot;
}

void CashGenerator::Place(Entity& note, int index, glm::vec3 turn, bool alongX) {
  TweenEngine& tweens = world().tweens();
  tweens.KillTarget(note);  // a note still flying off from the last collection
  note.SetActive(true);
  note.transform().SetPosition(entity().transform().position());
  note.transform().SetEulerAngles(turn);
  position = SlotPosition(index, note.transform().localScale(), alongX);
  tweens.Jump(note, position, kNoteJumpHeight, 1, kNoteJumpSeconds, Space::World);
  cash = &note;
  cashGenerated.push_back(&note);
  cashCount += 1;
  maxStackNum -= 1;
  performaceCashNumber -= 1;
  // The next free slot.
  const int columns = std::max(1, numColumns);
  const int next = NotesOnPile();
  rowPref = next % (columns * std::max(1, numRows)) / columns;
  coloumPref = next % columns;
}

void CashGenerator::AddCash(int units) {
  if (units <= 0) return;
  Prepare();
  for (int left = units; left > 0 && maxStackNum > 0; --left) {
    if (cashCount < 0 || cashCount >= static_cast<int>(pooledObjects.size())) break;
    Entity* note = pooledObjects[cashCount].get();
    if (!note) break;
    Place(*note, NotesOnPile(), kNoteTurn, false);
  }
  // All units count towards the value, whether or not they got a note: 5 units on a full pile of
  // 10 notes worth 10 make 15, so 1.5 per note.
  totalCash += static_cast<float>(units);
  const int notes = NotesOnPile();
  collectionAmountPerNote = notes > 0 ? totalCash / static_cast<float>(notes) : 0.f;
  if (maxStackNum == 0 && notes > 0) {
    // A full pile grows in value only: its top note hops to show it.
    if (Entity* top = cashGenerated.back().get()) {
      top->transform().SetEulerAngles(kNoteTurn);
      // position still holds the slot of the note placed last, which is the top one while the pile
      // is full.
      world().tweens().Jump(*top, position, kNoteJumpHeight, 1, kNoteJumpSeconds, Space::World);
    }
  }
}

void CashGenerator::AddCash() {
  Prepare();
  Stack_Controller* carrier = Stack_Controller::instance.get();
  while (carrier && carrier->totalCash > 0 && maxStackNum > 0 &&
         cashCount < static_cast<int>(pooledObjects.size())) {
    Entity* note = pooledObjects[cashCount].get();
    if (!note) break;
    Place(*note, NotesOnPile(), kCarriedNoteTurn, true);
    carrier->totalCash -= 1;
  }
}

void CashGenerator::SetParent() {
  Entity* anchor = cashParent.get();
  if (!anchor) return;
  for (const Handle<Entity>& note : cashGenerated) {
    if (Entity* n = note.get()) n->SetParent(anchor);
  }
}

// Undoes the bookkeeping of Place for the top note. An entry whose entity is gone is dropped in
// the same way, freeing its slot, and the search goes on to the one below. The note stays active,
// for the caller to move and hide.
Entity* CashGenerator::TakeLastNote() {
  while (!cashGenerated.empty()) {
    Entity* note = cashGenerated.back().get();
    cashGenerated.pop_back();
    cashCount = std::max(0, cashCount - 1);
    maxStackNum += 1;
    performaceCashNumber += 1;
    // collectionAmountPerNote is left alone, so the notes of one collection keep an equal value
    // until AddCash works it out again.
    totalCash -= 1.f;
    // The next note goes to the first free slot.
    const int columns = std::max(1, numColumns);
    rowPref = NotesOnPile() % (columns * std::max(1, numRows)) / columns;
    coloumPref = NotesOnPile() % columns;
    if (note) return note;
  }
  return nullptr;
}

void CashGenerator::StoreNotes() {
  // Before Prepare the pile is empty only because the stored notes were not read yet; writing then
  // would replace the count with 0.
  if (prepared_) GlobalData::SetMoneyData(StoredName(), NotesOnPile());
}

std::string CashGenerator::StoredName() const {
  const Entity* parent = entity().parent();
  return KeyWithParentName && parent ? parent->name() + entity().name() : entity().name();
}

void CashGenerator::OnApplicationPause(bool) { StoreNotes(); }

void CashGenerator::OnApplicationQuit() { StoreNotes(); }

// ---------------------------------------------------------------- CashParent

void CashParent::OnTriggerEnter(Entity& other) {
  if (!other.CompareTag("Player")) return;
  if (GlobalData::DoorCoinsCollect() == 0) {
    GlobalData::SetDoorCoinsCollect(1);
    if (GameFlowManager* flow = GameFlowManager::Instance.get()) {
      if (Entity* arrow = flow->Arrow.get()) arrow->SetActive(false);
    }
  }
  if (Stack_Controller* carrier = other.GetComponent<Stack_Controller>()) {
    Entity* anchor = carrier->stackData.empty() ? nullptr : carrier->stackData[0].parent.get();
    cashParent = anchor ? anchor : &other;
  } else {
    cashParent = &other;
  }
  Player = cashParent;
  CashGenerator* pile = cashGenerator.get();
  if (!pile || pile->NotesOnPile() == 0) return;
  // Fixed on entry: 25 notes give 0.02 s per note, and notes added during the collection are drawn
  // at the same pace.
  collectionTime = static_cast<float>(kWholePileSeconds / pile->NotesOnPile());
  triggered = true;
  collecting_ = true;
  sinceLastNote_ = 0;
}

void CashParent::OnTriggerExit(Entity& other) {
  if (!other.CompareTag("Player")) return;
  triggered = false;
  StopCollecting();
}

void CashParent::Update() {
  if (!collecting_) return;
  sinceLastNote_ += world().time().deltaTime;
  // Every note that fell due this frame: a big pile still goes in about 0.5 s.
  while (collecting_ && collectionTime > 0 && sinceLastNote_ + 1e-9 >= collectionTime) {
    // Subtracting instead of zeroing keeps the remainder: with 0.02 s per note, a 0.05 s frame
    // draws two notes and carries 0.01 s over.
    sinceLastNote_ -= collectionTime;
    CollectCoin();
  }
}

void CashParent::CollectCoin() {
  CashGenerator* pile = cashGenerator.get();
  if (!pile) {
    StopCollecting();
    return;
  }
  Entity* note = pile->TakeLastNote();
  // The collection ends on the call after the last note was taken, which is also when the value
  // left in totalCash is cleared.
  if (!note) {
    pile->totalCash = 0;
    StopCollecting();
    if (const GameFlowManager* flow = GameFlowManager::Instance.get(); flow && flow->CurrentFlowStep <= 0) {
      MakeGameFlow();
    }
    return;
  }
  SoundManager::Instance(world()).PlayOnce("CashCollect");
  if (VibrationExample* vibration = VibrationExample::Find(world())) vibration->VibrateSelection();
  const int paid = static_cast<int>(std::floor(pile->collectionAmountPerNote));
  pile->collectedCash += paid;
  GlobalEvents::InvokeCoinsAddition(Helper::CurrencyTypes::Cash, paid);
  const Entity* player = Player.get();
  const glm::vec3 landing = player ? player->transform().position() : note->transform().position();
  // Handles, because the note or the pile may be gone when the jump completes.
  const Handle<Entity> flying = note;
  const Handle<CashGenerator> from = pile;
  world()
      .tweens()
      .Jump(*note, landing, kNoteJumpHeight, 1, kNoteJumpSeconds, Space::World)
      .OnComplete([flying, from] {
        Entity* n = flying.get();
        if (!n) return;
        // A note taken back onto the pile meanwhile stays.
        if (const CashGenerator* g = from.get()) {
          if (std::find(g->cashGenerated.begin(), g->cashGenerated.end(), flying) != g->cashGenerated.end())
            return;
        }
        n->SetActive(false);
      });
  counter = 0;
}

void CashParent::MakeGameFlow() {
  GameFlowManager* flow = GameFlowManager::Instance.get();
  if (!flow) return;
  flow->MakeGameFlow({.flagKey = GlobalData::Join(GlobalDataKeys::kDoorCoins, GlobalData::MapName())});
}

// ---------------------------------------------------------------- GiveDeaultCoins

void GiveDeaultCoins::Start() {
  if (GlobalData::GetDoorCoins(GlobalData::MapName()) != 0) return;
  CashGenerator* pile = entity().GetComponent<CashGenerator>();
  if (!pile) {
    Log::Warning("GiveDeaultCoins: " + entity().Path() + ": no cash pile on this entity");
    return;
  }
  // Whichever component starts first, the stored notes are in place before they are counted below.
  pile->Prepare();
  // Notes kept from the last run are this starting cash: they are not laid out twice.
  if (pile->NotesOnPile() > 0) return;
  for (int i = 0; i < Amount; ++i) pile->AddCash(1);
}

}  // namespace freshstand
