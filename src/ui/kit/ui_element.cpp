/*
 * Switches an element's canvas group on or off as a whole and reports the change.
 */
#include "ui/kit/ui_element.hpp"

namespace freshstand::Quenholt {

void UIElement::SetGroup(bool shown) {
  // Without a group nothing fades, but the callers still raise the event, set the flag and run the
  // hook.
  if (HudCanvasGroup* group = _canvasGroup.get()) {
    group->alpha = shown ? 1.f : 0.f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
  }
}

void UIElement::ShowElement() {
  SetGroup(true);
  OnElementStateChanged.Invoke();
  IsShowed = true;
  OnShow();
}

void UIElement::HideElement() {
  SetGroup(false);
  OnElementStateChanged.Invoke();
  IsShowed = false;
  OnHide();
}

}  // namespace freshstand::Quenholt
