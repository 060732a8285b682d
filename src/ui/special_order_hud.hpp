#pragma once
// The HUD side of the two special orders: the delivery boy's batch and the
// couple's order. Each has a special-order button on the screen (with a
// countdown under it for the delivery boy), and a reward panel with the order
// text, a progress bar, the reward and a "Get" button. The visitors fill them
// in; the "Get" buttons raise the event hub's reward events (CollectCash,
// CollectCashCouple), and a special-order button opens or closes its panel.
//
// ColorfulGet and ColorlessGet are the "Get" button's two faces: pressable
// and not.

#include <string>
#include <string_view>

#include "core/instance_slot.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/tween/tween.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

enum class SpecialOrderKind { DeliveryBoy, Couple };

class SpecialOrderHud : public Component {
 public:
  static constexpr double kProgressSeconds = 0.1;  // the bar's glide per delivered item

  // The map's special-order panels: the first created while none is alive.
  inline static InstanceSlot<SpecialOrderHud> instance;

  std::string_view TypeName() const override { return "SpecialOrderHud"; }

  // The delivery boy's set.
  Handle<Entity> SpeicalOrderPanel;
  Handle<HudText> TimerText;
  Handle<HudText> OrderText;
  Handle<HudText> CashInOrderText;
  Handle<HudImage> ProgressBar;
  Handle<HudButton> GetButton;
  Handle<HudButton> MainSpecialButton;
  Handle<HudText> MainTimerText;
  Colour ColorfulGet = Rgb(0x4CC35A);
  Colour ColorlessGet = Rgb(0x9AA3B5);
  // The couple's set.
  Handle<Entity> SpeicalOrderPanelCouple;
  Handle<HudText> TimerTextCouple;
  Handle<HudText> OrderTextCouple;
  Handle<HudText> CashInOrderTextCouple;
  Handle<HudImage> ProgressBarCouple;
  Handle<HudButton> GetButtonCouple;
  Handle<HudButton> MainSpecialButtonCouple;
  Handle<HudText> MainTimerTextCouple;

  void Awake() override;
  // Wires the "Get" and special-order buttons.
  void Start() override;

  // The "Get" buttons' handlers.
  void CollectCash();
  void CollectCashCouple();

  void SetOrderText(SpecialOrderKind kind, const std::string& text);
  // The reward in the money format ("$350").
  void SetRewardText(SpecialOrderKind kind, int amount);
  // The countdown in the panel and under the special-order button.
  void SetTimerText(SpecialOrderKind kind, const std::string& text);
  // Empties the progress bar at once.
  void EmptyProgress(SpecialOrderKind kind);
  // Glides the progress bar to `fraction` (0..1).
  void MoveProgress(SpecialOrderKind kind, float fraction);
  // Makes "Get" pressable with ColorfulGet, or not with ColorlessGet.
  void SetGetPressable(SpecialOrderKind kind, bool pressable);
  // Only the face: ColorlessGet, whether or not it can be pressed.
  void ShowColorlessGet(SpecialOrderKind kind);
  void ShowRewardPanel(SpecialOrderKind kind, bool shown);
  void ShowMainButton(SpecialOrderKind kind, bool shown);
  // A special-order button pressed: its panel opens, or closes when open.
  void ToggleRewardPanel(SpecialOrderKind kind);

  bool RewardPanelShown(SpecialOrderKind kind) const;
  bool MainButtonShown(SpecialOrderKind kind) const;
  bool GetPressable(SpecialOrderKind kind) const;

 private:
  Handle<Entity> Panel(SpecialOrderKind kind) const;
  HudButton* Get(SpecialOrderKind kind) const;
  Tween progress_[2];
};

}  // namespace freshstand
