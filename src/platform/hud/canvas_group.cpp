/*
 * Works out how opaque and how responsive a HUD element is by combining the groups on it and its
 * ancestors.
 */
#include "platform/hud/canvas_group.hpp"

#include <algorithm>
#include <cmath>

#include "platform/world/entity.hpp"

namespace freshstand {

HudCanvasGroup::State HudCanvasGroup::Own() const {
  if (!enabled()) return {};
  // NaN counts as fully transparent, because clamp would pass it on.
  const float a = std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f);
  return {a, interactable, blocksRaycasts};
}

HudCanvasGroup::State HudCanvasGroup::Resolve(const Entity& entity) {
  State state;
  for (const Entity* e = &entity; e; e = e->parent()) {
    if (const HudCanvasGroup* group = e->GetComponent<HudCanvasGroup>()) state = state.Within(group->Own());
  }
  return state;
}

}  // namespace freshstand
