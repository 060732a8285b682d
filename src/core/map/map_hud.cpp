/*
 * Writes balances, timer text and panel visibility into the HUD's widgets. Each widget is looked
 * up through its handle at the moment of use, so one that a map leaves unset is skipped. The cash
 * label has two writers: SetCashText puts in a given text, and the next currency event replaces it
 * with the stored balance.
 */
#include "core/map/map_hud.hpp"

#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/money_text.hpp"

namespace freshstand {

void MapHud::Awake() {
  GlobalEvents::OnUpdateCurrencyText.Subscribe<&MapHud::LoadCurrencyTexts>(*this);
  WireMapPanelButtons();
}

void MapHud::OnDestroy() {
  // Pairs with the subscription in Awake, so the event stops calling this HUD once it is
  // destroyed.
  GlobalEvents::OnUpdateCurrencyText.Unsubscribe<&MapHud::LoadCurrencyTexts>(*this);
}

void MapHud::LoadCurrencyTexts() {
  if (HudText* cash = CashText.get()) cash->text = MoneyText(GlobalData::Cash());
  if (HudText* diamonds = DiamondText.get()) diamonds->text = MoneyText(GlobalData::Diamond());
  if (HudText* coins = CoinsText.get()) coins->text = MoneyText(GlobalData::Coins());
}

void MapHud::PlayCashAttention() {
  // A missing text, parent or punch each makes this a no-op.
  const HudText* cash = CashText.get();
  Entity* label = cash ? cash->entity().parent() : nullptr;
  if (HudPunch* punch = label ? label->GetComponent<HudPunch>() : nullptr) punch->Play();
}

void MapHud::ShowInterTimer(const std::string& text) {
  HudText* timer = IndicateInterTimerText.get();
  if (!timer) return;
  timer->text = text;
  timer->entity().SetActive(true);
}

void MapHud::HideInterTimer() {
  if (HudText* timer = IndicateInterTimerText.get()) timer->entity().SetActive(false);
}

void MapHud::ShowFreeMovingItemPanel() {
  if (Entity* panel = FreeMovingItemPanel.get()) panel->SetActive(true);
}

void MapHud::SetCashText(const std::string& text) {
  if (HudText* cash = CashText.get()) cash->text = text;
}

}  // namespace freshstand
