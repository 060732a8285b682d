#pragma once
// The price pad beside a selling or packing station: standing on it pays one
// unit of cash per tick (the pay pad mechanism) towards the station's next
// level, and each level sets the seconds the station needs per item
// (TimeToPerformTask, one entry per level 0 .. MaxUpgrade). A completed level
// plays "UnlockItem", shows UpgradeEffects for 2 s, grows the tutorial
// progress by 2, stores the new level and its task time, loads the next
// level's price (paid from the next visit on) and reports the upgrade to
// analytics. After the last level the pad hides for good; every load re-applies
// the bought level's task time to the station.
//
// Stored per pad and map (the pad's entity name is part of the keys):
// "UpgradeNodes" the level, "UpgradeNodesTime" its task time,
// "AreaFirstVist" / "AreaPrice" + name + level the level's remaining price,
// and the bare name 1 once the level-0 task time has been written.
//
// A pad with `OpensWith` keeps its look and trigger hidden while that entity
// (its station) is hidden, and applies its pace when the station shows.

#include <string>
#include <string_view>
#include <vector>

#include "platform/visual/world_label.hpp"
#include "platform/world/handle.hpp"
#include "unlocks/pay_pad.hpp"

namespace freshstand {

class PacedStation;

class UpgradeNode : public PayPad {
 public:
  enum class NodeType { SaleCounter = 0, DriveThruCounter = 1, PackageTableCounter = 2 };

  static constexpr float kDefaultTimeToDeductCash = 2.5f;
  static constexpr int kDefaultMaxUpgrade = 3;
  static constexpr double kUpgradeEffectsSeconds = 2.0;
  static constexpr float kTutorialProgress = 2.f;

  std::string_view TypeName() const override { return "UpgradeNode"; }

  Handle<WorldLabel> PriceText;
  NodeType Node = NodeType::SaleCounter;
  std::vector<int> Prices;  // price of each level being bought, 0 .. MaxUpgrade - 1
  int Price = 0;            // remaining price of the current level when it was loaded
  bool isFullUpgraded = false;
  float time = 0;  // TimeToDeductCash / Price; the tick rate is fixed
  float TimeToDeductCash = kDefaultTimeToDeductCash;
  int CurrentUpgrade = 0;
  int MaxUpgrade = kDefaultMaxUpgrade;
  std::vector<float> TimeToPerformTask;  // seconds per item, 0 .. MaxUpgrade
  Handle<Entity> UpgradeEffects;
  float AfterCashDeduction = 0;
  Handle<Entity> OpensWith;  // the station; the pad waits for it to show

  void Start() override;
  void Update() override;
  bool WaitingForStation() const { return waitingForStation_; }
  // Loads the stored level and its price, or hides the pad after the last level.
  void CheckUpgradeStatus();
  // The station this node paces, or nullptr while the map has none (the
  // customer till is set through its own field and is not returned here).
  static PacedStation* PacedTarget(NodeType node);

 protected:
  int RemainingPrice() const override { return Price - CashReduct; }
  void OnStepPaid(int step) override;
  void OnPriceCompleted() override;
  bool AcceptsPayment() const override { return !isFullUpgraded; }
  std::string StoredPriceName() const override;
  WorldLabel* PriceLabelText() override { return PriceText.get(); }

 private:
  // TimeToPerformTask for `level`, clamped to the table (0 when it is empty).
  float TaskTime(int level) const;
  void ApplyTaskTime(float seconds) const;
  void ShowUpgradeEffects();
  bool StationOpen() const;
  // Shows or hides the pad's children and trigger (not its entity, which keeps updating).
  void ShowPad(bool shown);

  bool waitingForStation_ = false;
};

}  // namespace freshstand
