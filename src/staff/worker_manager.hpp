#pragma once
// The map's workforce: the worker entities in hiring order (the first
// WorkersUnlocked of them work), the hire prices, the workers' speed and
// capacity levels, and the staff panel's prices, buttons and level tabs.
//
// At start it refreshes the price texts and, 0.5 s later, switches the hired
// workers on one a second with the stored speed (their NavAgent's speed) and
// capacity (MaxStack) levels, each deciding its first task. A hire takes the
// next worker's price (0: free, and then it must be taken: no rewarded hire,
// no close button), switches the next worker on and stores the count; an
// upgrade takes the next level's price, stores the level and applies it to
// every hired worker. The rewarded variants take no cash. Hires, upgrades and
// the first look at the panel on the fruit maps move the tutorial on.
//
// Stored per map: "__WorkersUnlocked", "WorkerSpeed", "WorkerCapacity";
// "workerTutorial" for every map. Switched off, it writes each hired worker's
// position ("WorkerX/Y/Z" + name), which nothing reads back.
//
// The panel's elements are the map HUD's (UIManager) where the map has one:
// any left empty here are taken from it at start, and the HUD's free-hire
// button hires through this manager.

#include <string>
#include <string_view>
#include <vector>

#include "core/helper_records.hpp"
#include "core/instance_slot.hpp"
#include "platform/hud/hud_sparkles.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Worker;

// The upgrade tables of the workers (a data asset in the map).
struct WorkersData {
  Helper::UpgradeInfo WorkerMoveSpeed;  // UpgradeValue: the agent's speed
  Helper::UpgradeInfo WorkerCapacity;   // UpgradeValue: MaxStack, truncated
};

// The five elements of one track of the staff panel.
struct StaffPanelTrack {
  Handle<HudText> PriceText;
  Handle<HudButton> Button;
  Handle<HudButton> ButtonRewarded;
  Handle<HudSparkles> ButtonParticle;
  std::vector<Handle<Entity>> ColorCurrentTab;  // one tab per level or hire
};

class WorkerManager : public Component {
 public:
  static constexpr double kFirstCheckSeconds = 0.5;
  static constexpr double kBetweenWorkersSeconds = 1.0;
  // The hire character stands in the HR room while fewer workers than this are hired.
  static constexpr int kHireCharacterUntil = 4;
  static constexpr float kTutorialProgress = 2.f;
  static constexpr std::string_view kMaxLabel = "MAX";
  static constexpr std::string_view kFreeLabel = "FREE";
  static constexpr std::string_view kUnlockSound = "UnlockItem";

  inline static InstanceSlot<WorkerManager> Instance;

  std::string_view TypeName() const override { return "WorkerManager"; }

  std::vector<Handle<Entity>> AllWorkers;  // hiring order; its length is the most workers
  std::vector<int> WorkerPrice;            // price of the next hire by the number hired; 0 free
  WorkersData WorkersUpgradeData;
  Handle<Entity> HRRoom;  // where free workers go

  // The staff panel (the map's HUD).
  Handle<Entity> HRPanel;
  Handle<Entity> HRPanelCloseButton;
  Handle<Entity> HireEmployeePanel;
  Handle<Entity> WorkerHireMeFreePanel;
  Handle<Entity> HireMeCharacter;
  StaffPanelTrack SpeedTrack;     // WorkerMovementSpeedPriceText, WorkerSpeedButton, ...
  StaffPanelTrack CapacityTrack;  // WorkerCapacityPriceText, WorkerCapacityButton, ...
  StaffPanelTrack HireTrack;      // WorkerHirePriceText, WorkerHireButton, ...

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  void HireWorker();
  void HireWorkerRewarded();
  void UpdateWorkerMovementSpeed();
  void UpdateWorkerMovementSpeedRewarded();
  void UpdateWorkerCapacity();
  void UpdateWorkerCapacityRewarded();
  // Price labels ("FREE", "MAX"), then the button states.
  void UpdatePriceText();
  // Buttons follow the cash; the fruit maps' first look at the panel moves the tutorial on.
  void CheckCashAvaialable();
  // The first WorkerSpeed speed tabs and the first WorkerCapacity capacity tabs.
  void UpdateTabsForWorkerSpeedNCapacity();
  // Another worker may clear a table: more than three hired, or none of them on a table now.
  bool IsAnyWorkerNotAtTables() const;

  // ---- read by the HR room and the tests
  // Workers hired, kept within 0 and the number that can be hired.
  int HiredCount() const;
  // Workers that can be hired at all (an entity and a price each).
  int HireableCount() const;
  // The worker component of hire `index`, or null.
  Worker* WorkerAt(int index) const;
  // Whether a worker is left to hire and the next one is free.
  bool NextHireIsFree() const;
  // The hire character is shown while fewer than four workers are hired.
  void ShowHireCharacterWhileFew();

 private:
  enum class TrackKind { Speed, Capacity };
  Routine CheckWorkersData();
  // Fills empty panel elements from the map's full HUD and lends it the hire.
  void JoinHud();
  void Hire(bool rewarded);
  void Upgrade(TrackKind kind, bool rewarded);
  Helper::UpgradeInfo& Info(TrackKind kind);
  StaffPanelTrack& Panel(TrackKind kind);
  static int StoredLevel(TrackKind kind);
  // The highest level the table can reach (MaxLevelUpgrade, within the table).
  int MaxLevel(TrackKind kind);
  // The level's value, or none when the table has no such level.
  const Helper::Upgrade* Level(TrackKind kind, int level);
  void ApplyLevel(Worker& worker);
  void ApplyLevelToHired();
  void UpdateTrackPrice(TrackKind kind);
  void TrackButtons(TrackKind kind, int cash);
  void HireButtons(int cash);
  // Switches hire `index` on; at the hire character's spot when `atHireSpot`.
  void BringIn(int index, bool atHireSpot, bool firstMove);
  void Celebrate(StaffPanelTrack& track);
  void ReportHire(const std::string& story);
};

}  // namespace freshstand
