#pragma once
// A locked area of the shop: a price pad that stands where a station, a room
// or a door will appear. It pays on the pay pad in tiered steps (50 from 1000
// left and 1000 cash, 10 from 500, 5 from 100, 2 from 10, else 1), labels the
// remaining price in the "K" form (1.50K, 750) and fills its bar as it is
// paid. When the price reaches zero the placeholder (AreaObject) hides, the
// real object (UnLockedObject) shows and pops in ("Create" on its animator),
// the tutorial progress grows by 2, the unlock is stored, and the follow-up
// of the area's kind runs: the tutorial advances, the opening camera show
// (MainDoor) or the drive-thru camera show (DriveThruCounter) plays first,
// or the couples' timer starts (SpecialDinningTable).
//
// Stored per pad and map (the pad's entity name is part of the keys):
// "Area" 1 once unlocked, "AreaFirstVist" 1 once seen, "AreaPrice" the
// remaining price. An area unlocked at load shows its object at once, without
// sound, pop or follow-up.
//
// The pad's entity carries the trigger volume (a Collider), which is switched
// off once the area is open.

#include <string>
#include <string_view>

#include "core/helper_enums.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/handle.hpp"
#include "unlocks/pay_pad.hpp"

namespace freshstand {

class Area : public PayPad {
 public:
  static constexpr float kAreaEntryScale = 1.2f;
  static constexpr float kDefaultTimeToDeductCash = 2.5f;
  static constexpr float kDefaultOrthoZoomCamera = 4.f;
  // The camera's usual orthographic size, which both shows return to.
  static constexpr float kPlayOrthoSize = 11.f;
  // The couples' timer after the special table opens, in seconds.
  static constexpr float kCoupleTimerSeconds = 3.f;

  std::string_view TypeName() const override { return "Area"; }

  Helper::AreaType Type = Helper::AreaType::DinningTable;
  bool IsUnLocked = false;
  int Price = 0;  // the full price in the map; the remaining price once loaded
  Handle<Entity> UnLockedObject;
  // A room's way on: where the arrow points once the room is bought (its
  // step completes inside, at this spot). Unset: the arrow stays hidden.
  Handle<Entity> GuideTo;
  Handle<Entity> AreaObject;
  Handle<WorldLabel> PriceText;
  Handle<Entity> AreaAnimationPosition;  // kept for the map's layout; not read
  Handle<Entity> LooakAtCharacter;       // what the camera and the character look at in the shows
  float TimeToDeductCash = kDefaultTimeToDeductCash;
  float OrthoZoomCamera = kDefaultOrthoZoomCamera;
  float time = 0;  // seconds between payment ticks
  Handle<Entity> cameraTransform;

  void Start() override;

  // One payment tick (the repeating timer's call).
  void ReductCrrency() { PayTick(); }
  // Advances the tutorial by one step.
  void MakeGameFlow();

 protected:
  int RemainingPrice() const override { return Price; }
  int PayStep(int remaining, int cash) const override { return TieredStep(remaining, cash); }
  void OnStepPaid(int step) override { Price -= step; }
  std::string PriceLabel(int remaining) const override { return ThousandsLabel(remaining); }
  void OnPriceCompleted() override;
  bool AcceptsPayment() const override { return !IsUnLocked; }
  std::string StoredPriceName() const override { return entity().name(); }
  Entity* ScaledOnEntry() override { return AreaObject.get(); }
  float EntryScale() const override { return kAreaEntryScale; }
  double TickInterval() const override { return time; }
  WorldLabel* PriceLabelText() override { return PriceText.get(); }

 private:
  // The remaining price from the store, kept within 0 and the full price.
  int LoadStoredPrice();
  // Hides the placeholder, shows the real object and closes the pad's volume.
  void ShowUnlocked();
  void RunFollowUp();
  void ReportUnlock();
  // The two camera shows (area_camera_shows.cpp).
  void PlayOpeningShow();
  void PlayDriveThruShow();
};

}  // namespace freshstand
