#pragma once
// Cash piles: the money customers pay lands as bank notes next to the till or
// table that earned it and reaches the wallet only when the character walks
// over the pile. Two components on one entity:
//
// - CashGenerator lays pooled notes out in rows and layers and keeps the
//   pile's value. Each note is worth totalCash / notes on the pile; a full pile
//   keeps its notes and makes each worth more. The notes on the pile are
//   stored ("MoneyData" + pile name + map) on pause and quit and come back as
//   notes worth 1.
// - CashParent is the trigger volume: the character standing on it draws the
//   whole pile in about 0.5 s, last note first; each note pays the whole part
//   of its value through the event hub and jumps to the character. The first
//   visit of any pile clears the map's "DoorCoinsCollect" guidance; emptying a
//   pile while the tutorial is at step 0 or below advances it and marks the
//   starting cash as taken ("DoorCoins" + map).

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/object_template.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

// The marker a note template may carry; nothing reads it.
class Cash3d : public Component {
 public:
  std::string_view TypeName() const override { return "Cash3d"; }
  int price = 0;
};

// Kept for the map data; it does nothing.
class CashPoolManager : public Component {
 public:
  std::string_view TypeName() const override { return "CashPoolManager"; }
};

class CashGenerator : public Component {
 public:
  static constexpr float kNoteJumpHeight = 2.f;
  static constexpr double kNoteJumpSeconds = 1.0;
  static constexpr float kRowStep = -1.25f;  // added to the note's size between rows
  static constexpr float kLayerRise = 0.15f;
  static constexpr glm::vec3 kNoteTurn{-90.f, 0.f, 0.f};
  static constexpr glm::vec3 kCarriedNoteTurn{-90.f, 0.f, -90.f};

  std::string_view TypeName() const override { return "CashGenerator"; }

  Handle<Entity> cashParent;  // the pile anchor
  // Notes on the pile, which is also the pool index of the next note. Stored.
  int cashCount = 0;
  std::vector<Handle<Entity>> pooledObjects;
  ObjectTemplate objectToPool;
  int amountToPool = 0;
  int maxStackNum = 0;  // free slots left
  int stackCount = 0;   // the capacity, taken at the first run
  int performaceCashNumber = 0;
  int TotalperformaceCashNumber = 0;          // the capacity the value formula uses
  std::vector<Handle<Entity>> cashGenerated;  // the notes on the pile, in placing order
  int numRows = 1;
  int numColumns = 1;
  float spacing = 0.1f;
  float spacingAtZ = -0.7f;           // kept for the map data; not read
  Handle<Entity> cash;                // the note placed last
  glm::vec3 position{0.f};            // the slot computed last
  glm::vec3 cashParentPosition{0.f};  // anchor's local position at the start of the current layer
  glm::vec3 DefaultPosition{0.f};     // the generator's own local position at the first run
  int rowPref = 0;
  int coloumPref = 0;
  bool canAdd = false;
  bool isGeneratedCashAtStart = false;
  int amount = 0;  // the stored note count read at the first run
  // The stored note count is keyed by the pile's entity name; a pile built
  // from a shared template (every table's "Tips") sets this so that its key
  // is its parent's name followed by its own ("Table2" + "Tips").
  bool KeyWithParentName = false;
  float totalCash = 0;
  float collectionAmountPerNote = 0;
  // The cash this pile has paid to the wallet in this session (not stored):
  // the economy report's income from the pile.
  int collectedCash = 0;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void PoolCash(int amount);
  void CheckMoneyStatus();
  // The name the stored note count is kept under ("MoneyData" + it + map name).
  std::string StoredName() const;
  // Adds `amount` cash units: one note per unit while slots are free; a full
  // pile only grows in value.
  void AddCash(int amount);
  // Lays out the notes the character's carry stack holds (its totalCash), one
  // per free slot; the pile's value does not change.
  void AddCash();
  // Re-parents every note on the pile to the anchor.
  void SetParent();

  int NotesOnPile() const { return static_cast<int>(cashGenerated.size()); }
  // Takes the last note off the pile for a collection; nullptr when empty.
  Entity* TakeLastNote();
  // The first run's set-up, once; AddCash calls it so a starting pile may fill first.
  void Prepare();

 private:
  void StoreNotes();
  // The world position of slot `index` (row-major within a layer); `alongX`
  // lays a row along x instead of z.
  glm::vec3 SlotPosition(int index, glm::vec3 noteScale, bool alongX);
  void Place(Entity& note, int index, glm::vec3 turn, bool alongX);
  bool prepared_ = false;
  glm::vec3 anchorStart_{0.f};
};

class CashParent : public Component {
 public:
  static constexpr double kWholePileSeconds = 0.5;
  static constexpr float kNoteJumpHeight = 3.f;
  static constexpr double kNoteJumpSeconds = 0.25;

  std::string_view TypeName() const override { return "CashParent"; }

  Handle<CashGenerator> cashGenerator;
  bool triggered = false;
  Handle<Entity> cashParent;  // the anchor of the character's carry stack 0
  Handle<Entity> Player;
  bool CollectCoinsRoutine = false;  // an alternative routine collection; not used
  RoutineHandle CollectCoinsRoutineHandle;
  float collectionTime = 0;
  int counter = 0;

  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;
  // Draws notes while the character stands on the pile, one per collectionTime.
  void Update() override;

  // Collects one note; on an empty pile ends the collection.
  void CollectCoin();
  // The tutorial advance that also marks the map's starting cash as taken.
  void MakeGameFlow();
  bool Collecting() const { return collecting_; }

 private:
  void StopCollecting() { collecting_ = false; }
  bool collecting_ = false;
  double sinceLastNote_ = 0;
};

// The map's starting cash: `Amount` notes laid on the pile of the same entity
// at every start until the starting cash has been taken ("DoorCoins").
class GiveDeaultCoins : public Component {
 public:
  std::string_view TypeName() const override { return "GiveDeaultCoins"; }
  int Amount = 0;
  void Start() override;
};

}  // namespace freshstand
