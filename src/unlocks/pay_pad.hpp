#pragma once
// The one mechanism behind every price pad (machine upgrades, locked areas,
// station upgrade nodes, cashier hires): while the character stands on the
// pad, a repeating tick pays one step of cash into it, but only while the
// pointer is up and the wallet covers the step; otherwise the tick pays
// nothing, stops "CashInvest" and punches the HUD's cash label.
//
// Per paying tick: CashReduct += step, the wallet is reduced through the
// event hub, a light vibration, "CashInvest" once, the label and the fill bar
// are redrawn, and on the first paying tick of a stay the HUD coins fly
// (CoinsManager::AddCoinsTo, 10 coins). When nothing is left to pay the tick
// stops, "CashInvest" stops, "UnlockItem" plays and the pad's completion
// runs: a character still standing on the pad pays the next level only after
// stepping off and on again. Entering scales the pad's scaled entity up over
// 0.25 s; leaving scales it back, stops the tick and "CashInvest", and the
// next stay flies the coins again.
//
// A pad derives from PayPad and passes what differs:
//
//   class Area : public PayPad {
//     int RemainingPrice() const override { return Price; }
//     int PayStep(int remaining, int cash) const override { return TieredStep(remaining, cash); }
//     void OnStepPaid(int step) override { Price -= step; }
//     std::string PriceLabel(int remaining) const override { return ThousandsLabel(remaining); }
//     void OnPriceCompleted() override { ...unlock... }
//     bool AcceptsPayment() const override { return !IsUnLocked; }
//     std::string StoredPriceName() const override { return entity().name(); }
//     Entity* ScaledOnEntry() override { return AreaObject.get(); }
//     float EntryScale() const override { return 1.2f; }
//     double TickInterval() const override { return time; }
//     WorldLabel* PriceLabelText() override { ... }
//   };
//
// A "PricePad" model on the bar's background (the filler's parent) has its
// fill follow the paid share, so the drawn pad fills as the filler grows.
//
// The pad loads its price with LoadRemainingPrice (first visit stores the
// full price), sets totalPrice (the bar's 100 %) and calls RefreshPriceView.
// The remaining price is stored under "AreaPrice" + StoredPriceName() + map on
// pause (either way), quit and destruction while the pad accepts payment; a
// pad that keeps no partial payment returns "" from StoredPriceName.
// The pad's entity carries the trigger volume; entry is by the tag "Player".
// A pad that overrides the trigger, pause, quit or destroy callbacks calls
// PayPad's from its own.

#include <string>
#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class WorldLabel;

class PayPad : public Component {
 public:
  static constexpr std::string_view kTickName = "ReductCrrency";
  static constexpr double kFirstTickSeconds = 0.1;
  static constexpr double kFastTickSeconds = 0.01;
  static constexpr double kScaleSeconds = 0.25;
  static constexpr float kDefaultEntryScale = 1.1f;
  static constexpr double kFillSeconds = 0.1;
  static constexpr int kCoinFlightCoins = 10;
  static constexpr std::string_view kPaySound = "CashInvest";
  static constexpr std::string_view kDoneSound = "UnlockItem";

  // Paid toward the price since the pad's level was loaded (areas: this run).
  int CashReduct = 0;
  float totalPrice = 0;          // the bar's 100 %
  float parentSizeAtY = 1;       // the bar's full height, taken by RememberFillHeight
  float childFillerSizeAtY = 0;  // the filler's current target height
  float currentPercentage = 1;   // share still to pay
  bool isPlayerInArea = false;
  bool isCoinsEffectWorking = false;   // the coins flew during this stay
  Handle<Entity> BackgroundForFiller;  // the bar; its first child is the filler

  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // One tick of the repeating timer; public for the pads that name it.
  void PayTick();
  bool IsPaying() const;
  // What is still to pay; 0 once the pad takes no more payment.
  int PriceLeft() const { return AcceptsPayment() ? RemainingPrice() : 0; }

  // ---- the step rules and label forms the pads choose from
  // The area pads' tiers: 50 from 1000 left and 1000 cash, 10 from 500, 5 from 100, 2 from 10, else 1.
  static int TieredStep(int remaining, int cash);
  static std::string WholeLabel(int remaining);      // 750
  static std::string ThousandsLabel(int remaining);  // 750, 1.50K

 protected:
  // ---- what each pad passes
  virtual int RemainingPrice() const = 0;
  // Called after the wallet has been reduced by `step` (CashReduct already raised).
  virtual void OnStepPaid(int /*step*/) {}
  virtual void OnPriceCompleted() = 0;
  // Cash taken by one tick, before it is capped at the remaining price and the balance.
  virtual int PayStep(int /*remaining*/, int /*cash*/) const { return 1; }
  virtual std::string PriceLabel(int remaining) const { return WholeLabel(remaining); }
  // False once unlocked or fully upgraded: entry starts no tick and nothing is stored.
  virtual bool AcceptsPayment() const { return true; }
  // The name under which the remaining price is stored; "" keeps none.
  virtual std::string StoredPriceName() const { return {}; }
  virtual Entity* ScaledOnEntry() { return &entity(); }
  virtual float EntryScale() const { return kDefaultEntryScale; }
  virtual double TickInterval() const { return kFastTickSeconds; }
  virtual WorldLabel* PriceLabelText() = 0;
  // The filler scaled on Y as the price is paid: the bar's first child.
  virtual Entity* FillBar();

  // ---- helpers for the pads
  // The stored remaining price of `name`; the first visit stores `fullPrice` first.
  static int LoadRemainingPrice(const std::string& name, int fullPrice);
  // The filler's parent's local Y scale becomes the bar's full height.
  void RememberFillHeight();
  // Label and bar for `remaining` of totalPrice.
  void RefreshPriceView(int remaining);
  void StopPaying();

 private:
  void StoreRemainingPrice();
  void Complete();
};

}  // namespace freshstand
