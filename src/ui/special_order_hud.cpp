/*
 * Drives two matching sets of widgets, one for each kind of order, through one set of methods that
 * pick the widget by kind and skip it when it is missing. Texts, progress and visibility come in
 * through the setters, while button presses go out through the listeners that Start attaches. The
 * only running state kept here is a pair of tweens, slot 0 for the delivery boy and slot 1 for the
 * couple.
 */
#include "ui/special_order_hud.hpp"

#include "core/global_events.hpp"
#include "core/money_text.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

// Anything that is not Couple uses the delivery boy's set, so a third kind would need more than a
// new enumerator.
bool IsCouple(SpecialOrderKind kind) { return kind == SpecialOrderKind::Couple; }

void Write(const Handle<HudText>& label, const std::string& text) {
  if (HudText* t = label.get()) t->text = text;
}

// Accepts null and acts only on a real change, so callers can repeat the same state freely.
void Show(Entity* e, bool shown) {
  if (e && e->activeSelf() != shown) e->SetActive(shown);
}

}  // namespace

void SpecialOrderHud::Awake() {
  // A later instance leaves the slot alone, but its Start still wires its own buttons.
  if (!instance) instance = this;
}

void SpecialOrderHud::Start() {
  // The listeners hold a handle and not a bare pointer, so a press after this component is gone
  // does nothing.
  const Handle<SpecialOrderHud> self = this;
  if (HudButton* get = GetButton.get()) {
    get->onClick.AddListener([self] {
      if (self) self->CollectCash();
    });
  }
  if (HudButton* get = GetButtonCouple.get()) {
    get->onClick.AddListener([self] {
      if (self) self->CollectCashCouple();
    });
  }
  if (HudButton* main = MainSpecialButton.get()) {
    main->onClick.AddListener([self] {
      if (self) self->ToggleRewardPanel(SpecialOrderKind::DeliveryBoy);
    });
  }
  if (HudButton* main = MainSpecialButtonCouple.get()) {
    main->onClick.AddListener([self] {
      if (self) self->ToggleRewardPanel(SpecialOrderKind::Couple);
    });
  }
}

void SpecialOrderHud::CollectCash() { GlobalEvents::InvokeCoinsFromSpecialOrder(); }

void SpecialOrderHud::CollectCashCouple() { GlobalEvents::InvokeCoinsFromSpecialOrderCouple(); }

Handle<Entity> SpecialOrderHud::Panel(SpecialOrderKind kind) const {
  return IsCouple(kind) ? SpeicalOrderPanelCouple : SpeicalOrderPanel;
}

HudButton* SpecialOrderHud::Get(SpecialOrderKind kind) const {
  return IsCouple(kind) ? GetButtonCouple.get() : GetButton.get();
}

void SpecialOrderHud::SetOrderText(SpecialOrderKind kind, const std::string& text) {
  Write(IsCouple(kind) ? OrderTextCouple : OrderText, text);
}

void SpecialOrderHud::SetRewardText(SpecialOrderKind kind, int amount) {
  Write(IsCouple(kind) ? CashInOrderTextCouple : CashInOrderText, MoneyText(amount));
}

void SpecialOrderHud::SetTimerText(SpecialOrderKind kind, const std::string& text) {
  Write(IsCouple(kind) ? TimerTextCouple : TimerText, text);
  Write(IsCouple(kind) ? MainTimerTextCouple : MainTimerText, text);
}

void SpecialOrderHud::EmptyProgress(SpecialOrderKind kind) {
  // The glide is stopped first, or its next step would write over the zero.
  progress_[IsCouple(kind) ? 1 : 0].Kill();
  if (HudImage* bar = (IsCouple(kind) ? ProgressBarCouple : ProgressBar).get()) bar->SetFillAmount(0.f);
}

void SpecialOrderHud::MoveProgress(SpecialOrderKind kind, float fraction) {
  HudImage* bar = (IsCouple(kind) ? ProgressBarCouple : ProgressBar).get();
  if (!bar) return;
  Tween& glide = progress_[IsCouple(kind) ? 1 : 0];
  // The old glide ends before the fill is read, so the new one starts where the bar stands. If a
  // glide from 0.4 to 0.6 is cut off at 0.5, a move to 0.8 runs from 0.5 to 0.8.
  glide.Kill();
  const Handle<HudImage> target = bar;
  glide = world().tweens().Value(
      bar->fillAmount(), fraction, kProgressSeconds,
      [target](float v) {
        // The image can disappear before the glide ends, so the handle is checked at each step.
        if (HudImage* image = target.get()) image->SetFillAmount(v);
      },
      Handle<Object>(this));
}

void SpecialOrderHud::SetGetPressable(SpecialOrderKind kind, bool pressable) {
  if (HudButton* get = Get(kind)) {
    get->interactable = pressable;
    get->colour = pressable ? ColorfulGet : ColorlessGet;
  }
}

void SpecialOrderHud::ShowColorlessGet(SpecialOrderKind kind) {
  if (HudButton* get = Get(kind)) get->colour = ColorlessGet;
}

void SpecialOrderHud::ShowRewardPanel(SpecialOrderKind kind, bool shown) { Show(Panel(kind).get(), shown); }

void SpecialOrderHud::ShowMainButton(SpecialOrderKind kind, bool shown) {
  HudButton* main = (IsCouple(kind) ? MainSpecialButtonCouple : MainSpecialButton).get();
  // A missing button becomes null, which Show ignores, so hiding still closes the panel below.
  // Showing the button does not open the panel.
  Show(main ? &main->entity() : nullptr, shown);
  if (!shown) ShowRewardPanel(kind, false);  // the order is over: its panel goes with the button
}

void SpecialOrderHud::ToggleRewardPanel(SpecialOrderKind kind) {
  // A missing panel counts as closed, and the request to open it is then ignored.
  ShowRewardPanel(kind, !RewardPanelShown(kind));
}

bool SpecialOrderHud::RewardPanelShown(SpecialOrderKind kind) const {
  const Entity* panel = Panel(kind).get();
  return panel && panel->activeSelf();
}

bool SpecialOrderHud::MainButtonShown(SpecialOrderKind kind) const {
  const HudButton* main = (IsCouple(kind) ? MainSpecialButtonCouple : MainSpecialButton).get();
  return main && main->entity().activeSelf();
}

bool SpecialOrderHud::GetPressable(SpecialOrderKind kind) const {
  const HudButton* get = Get(kind);
  // Reads the button's own flag, not its colour, so ShowColorlessGet does not change the answer. A
  // missing button is not pressable.
  return get && get->interactable;
}

}  // namespace freshstand
