/*
 * Writes the tutorial's text, joystick panel and progress bar through weak handles, so an element
 * that is unset or gone is skipped, and reads back as empty or hidden. A progress change runs as a
 * chain: the bar is shown, a tween moves the fill, and its completion schedules the hide. The two
 * stored tweens are that chain's state, and a new change kills both before it starts again.
 */
#include "ui/guidance/guidance_hud.hpp"

#include "core/global_data.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// dialogText() returns a reference, so its empty answer needs storage that outlives the call.
const std::string kNoText;
}  // namespace

void GuidanceHud::Awake() { instance = this; }

void GuidanceHud::Start() { UpdateProgress(GlobalData::ProgressFiller()); }

void GuidanceHud::SetDialogText(std::string_view text) {
  if (HudText* dialog = DialogText.get()) dialog->text = std::string(text);
}

const std::string& GuidanceHud::dialogText() const {
  const HudText* dialog = DialogText.get();
  return dialog ? dialog->text : kNoText;
}

void GuidanceHud::ShowJoystickPanel(bool shown) {
  if (Entity* panel = JoystickPanel.get()) panel->SetActive(shown);
}

bool GuidanceHud::joystickPanelShown() const {
  const Entity* panel = JoystickPanel.get();
  return panel && panel->activeSelf();
}

void GuidanceHud::ActiveProgress(bool status) {
  HudImage* filler = ProgressBarFiller.get();
  if (!filler) return;
  // A filler without a parent stands for the bar itself.
  Entity* bar = filler->entity().parent() ? filler->entity().parent() : &filler->entity();
  bar->SetActive(status);
}

bool GuidanceHud::progressShown() const {
  const HudImage* filler = ProgressBarFiller.get();
  if (!filler) return false;
  const Entity* bar = filler->entity().parent() ? filler->entity().parent() : &filler->entity();
  return bar->activeSelf();
}

void GuidanceHud::UpdateProgress(float point) {
  HudImage* filler = ProgressBarFiller.get();
  if (!filler) return;
  ActiveProgress(true);
  fill_.Kill();
  // A hide left pending by the previous change would otherwise take the bar away in the middle of
  // this glide.
  hide_.Kill();
  TweenEngine& tweens = world().tweens();
  const Handle<HudImage> target = filler;
  const Handle<GuidanceHud> self = this;
  // Starting from the fill shown now keeps an interrupted glide from jumping.
  fill_ = tweens
              .Value(
                  filler->fillAmount(), point, kProgressFillSeconds,
                  [target](float v) {
                    if (HudImage* image = target.get()) image->SetFillAmount(v);
                  },
                  self)
              .OnComplete([this, self] {
                if (!self) return;
                hide_ = world().tweens().DelayedCall(
                    kProgressHideDelaySeconds, [this] { ActiveProgress(false); }, false, self);
              });
}

}  // namespace freshstand
