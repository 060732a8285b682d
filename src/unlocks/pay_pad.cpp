/*
 * Runs a pad's payment from the trigger through a repeating tick to completion. OnTriggerEnter
 * starts PayTick, which asks the derived pad for the remaining price and the step, takes the cash,
 * lets the pad book it in OnStepPaid and redraws the bar; once nothing is left, Complete hands
 * over to OnPriceCompleted. RefreshPriceView scales the bar from totalPrice and parentSizeAtY, so
 * a pad sets these first. The remaining price is written to storage on pause, quit and
 * destruction, not on each tick.
 */
#include "unlocks/pay_pad.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/map/instance_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "customers/coins_manager_hud.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "services/vibration_example.hpp"

namespace freshstand {

Entity* PayPad::FillBar() {
  const Entity* bar = BackgroundForFiller.get();
  return bar && !bar->children().empty() ? bar->children().front() : nullptr;
}

namespace {

using Helper::CurrencyTypes;

void PlaySound(World& world, std::string_view name, bool play) {
  SoundManager& sounds = SoundManager::Instance(world);
  if (play) {
    sounds.PlayOnce(std::string(name));
  } else {
    sounds.Stop(std::string(name));
  }
}

}  // namespace

int PayPad::TieredStep(int remaining, int cash) {
  struct Tier {
    int from;
    int step;
  };
  static constexpr Tier kTiers[] = {{1000, 50}, {500, 10}, {100, 5}, {10, 2}};
  for (const Tier& tier : kTiers) {
    // Both amounts must reach the tier, so a thin wallet slows the payment: 700 left with 300 cash
    // misses the 500 tier and pays 5.
    if (remaining >= tier.from && cash >= tier.from) return tier.step;
  }
  return 1;
}

std::string PayPad::WholeLabel(int remaining) { return std::to_string(remaining); }

std::string PayPad::ThousandsLabel(int remaining) {
  if (remaining < 1000) return WholeLabel(remaining);
  char text[32];
  std::snprintf(text, sizeof text, "%.2fK", remaining / 1000.0);
  return text;
}

int PayPad::LoadRemainingPrice(const std::string& name, int fullPrice) {
  // The separate visit flag tells a price never stored from one stored as 0, so a fully paid name
  // is not charged again.
  if (GlobalData::GetAreaFirstVisit(name) == 0) {
    GlobalData::SetAreaFirstVisit(name, 1);
    GlobalData::SetAreaPricePref(name, fullPrice);
  }
  return GlobalData::GetAreaPricePref(name);
}

void PayPad::RememberFillHeight() {
  const Entity* filler = FillBar();
  const Entity* background = filler ? filler->parent() : nullptr;
  if (background) parentSizeAtY = background->transform().localScale().y;
}

void PayPad::RefreshPriceView(int remaining) {
  if (WorldLabel* label = PriceLabelText()) label->text = PriceLabel(remaining);
  // With a total of 200 and 50 left the share is 0.25, so the filler grows to 0.75 of the bar's
  // height. A total of 0 counts as fully paid instead of dividing by zero.
  currentPercentage = totalPrice > 0 ? static_cast<float>(remaining) / totalPrice : 0.f;
  childFillerSizeAtY = (1.f - currentPercentage) * parentSizeAtY;
  Entity* filler = FillBar();
  if (!filler) return;
  world().tweens().ScaleAxis(*filler, Axis::Y, childFillerSizeAtY, kFillSeconds);
  // A drawn pad (a "PricePad" model on the bar) shows the paid share as its fill.
  Model* pad = filler->parent() ? filler->parent()->GetComponent<Model>() : nullptr;
  if (!pad) return;
  // The tween outlives this call, so it holds a handle and skips the write if the model is gone by
  // then.
  const Handle<Model> target = pad;
  world().tweens().Value(
      pad->fill, 1.f - currentPercentage, kFillSeconds,
      [target](float v) {
        if (Model* m = target.get()) m->fill = v;
      },
      target);
}

void PayPad::OnTriggerEnter(Entity& other) {
  if (!other.CompareTag("Player") || !AcceptsPayment()) return;
  if (Entity* scaled = ScaledOnEntry()) world().tweens().Scale(*scaled, EntryScale(), kScaleSeconds);
  isPlayerInArea = true;
  StopPaying();  // one tick per pad, whatever the contacts
  InvokeRepeating(std::string(kTickName), kFirstTickSeconds, TickInterval(), [this] { PayTick(); });
}

void PayPad::OnTriggerExit(Entity& other) {
  // AcceptsPayment is not asked here: a pad completed during the stay must still scale back and
  // clear its flags.
  if (!other.CompareTag("Player")) return;
  if (Entity* scaled = ScaledOnEntry()) world().tweens().Scale(*scaled, 1.f, kScaleSeconds);
  isPlayerInArea = false;
  isCoinsEffectWorking = false;
  PlaySound(world(), kPaySound, false);
  StopPaying();
}

bool PayPad::IsPaying() const { return world().routines().IsInvoking(*this, kTickName); }

void PayPad::StopPaying() { CancelInvoke(kTickName); }

void PayPad::PayTick() {
  const int remaining = RemainingPrice();
  if (remaining <= 0) {  // nothing left to pay (a level priced 0): done without taking cash
    Complete();
    return;
  }
  const int cash = GlobalData::Cash();
  // The timer is left running, so payment resumes by itself once the pointer is up and there is
  // cash.
  if (world().input().primaryPointerHeld() || cash < 1) {
    PlaySound(world(), kPaySound, false);
    if (InstanceManager* registry = InstanceManager::instance.get()) {
      if (MapHud* hud = registry->uIManager.get()) hud->PlayCashAttention();
    }
    return;
  }
  // The checks above leave both remaining and cash at 1 or more, which keeps the clamp's bounds in
  // order. A step of 5 with 3 left takes 3, so neither the price nor the wallet goes below 0.
  const int step = std::clamp(PayStep(remaining, cash), 1, std::min(remaining, cash));
  CashReduct += step;
  GlobalEvents::InvokeCoinReduction(CurrencyTypes::Cash, step);
  OnStepPaid(step);
  if (VibrationExample* vibration = VibrationExample::Find(world())) vibration->VibrateLight();
  PlaySound(world(), kPaySound, true);
  // Read again because a pad may keep its price in its own field and lower it in OnStepPaid.
  const int left = RemainingPrice();
  RefreshPriceView(left);
  if (!isCoinsEffectWorking) {
    isCoinsEffectWorking = true;
    if (CoinsManager* coins = CoinsManager::Instance.get()) {
      const Entity* icon = coins->target.get();
      coins->AddCoinsTo(icon ? icon->transform().localPosition() : glm::vec3(0.f), kCoinFlightCoins);
    }
  }
  if (left <= 0) Complete();
}

void PayPad::Complete() {
  // The tick is stopped before OnPriceCompleted, since that may load a new price which a running
  // tick would begin to take.
  StopPaying();
  PlaySound(world(), kPaySound, false);
  PlaySound(world(), kDoneSound, true);
  OnPriceCompleted();
}

void PayPad::StoreRemainingPrice() {
  if (!AcceptsPayment()) return;
  const std::string name = StoredPriceName();
  // The name can also be empty because a pad has lost what it is built from, as with a machine
  // upgrade whose machine is gone; nothing is stored then.
  if (!name.empty()) GlobalData::SetAreaPricePref(name, RemainingPrice());
}

void PayPad::OnApplicationPause(bool) { StoreRemainingPrice(); }

void PayPad::OnApplicationQuit() { StoreRemainingPrice(); }

void PayPad::OnDestroy() { StoreRemainingPrice(); }

}  // namespace freshstand
