#include "platform/hud/hud_layout_check.hpp"

#include <algorithm>
#include <map>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_widgets.hpp"

namespace freshstand {
namespace {

std::string Describe(const ScreenRect& r) {
  const auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
  return "(" + n(r.min.x) + "," + n(r.min.y) + ")-(" + n(r.max.x) + "," + n(r.max.y) + ")";
}

// Whether the element is a backdrop over all of its parent's rectangle.
bool CoversParent(const HudElement& e) {
  return e.anchorMin == glm::vec2(0.f) && e.anchorMax == glm::vec2(1.f);
}

// Partly over each other. One wholly within the other is a label laid on a
// sibling card, drawn over it by design.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  if (a.Inside(b) || b.Inside(a)) return false;
  const glm::vec2 lo = glm::max(a.min, b.min), hi = glm::min(a.max, b.max);
  return hi.x - lo.x > kOverlapSlackPixels && hi.y - lo.y > kOverlapSlackPixels;
}

}  // namespace

std::vector<std::string> FindLayoutProblems(const Hud& hud, float minTextPixels) {
  std::vector<std::string> problems;
  const ScreenRect screen{{0.f, 0.f}, glm::vec2(hud.screenSize())};
  std::map<const Entity*, std::vector<const HudElement*>> byParent;
  for (const HudElement* e : hud.drawList()) {
    if (e->kind() == HudKind::Canvas || !e->keepInside) continue;
    if (e->kind() == HudKind::Text && static_cast<const HudText*>(e)->text.empty()) continue;
    const std::string path = e->entity().Path();
    if (!e->layoutRect().Inside(screen)) {
      problems.push_back(path + " " + Describe(e->layoutRect()) + " is cut by the screen's edge " +
                         Describe(screen));
    }
    if (e->kind() == HudKind::Text) {
      const float pixels = static_cast<const HudText*>(e)->fontSize * e->canvasScale();
      if (pixels < minTextPixels) {
        problems.push_back(path + " draws its text " + std::to_string(static_cast<int>(pixels)) +
                           " pixels high, too small to read");
      }
    }
    if (!CoversParent(*e)) byParent[e->entity().parent()].push_back(e);
  }
  // Children of one entity lie side by side; a child lies on its parent by
  // design, and a modal panel is a tree of its own over the rest.
  for (const auto& [parent, siblings] : byParent) {
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      for (std::size_t j = i + 1; j < siblings.size(); ++j) {
        if (Overlap(siblings[i]->layoutRect(), siblings[j]->layoutRect())) {
          problems.push_back(siblings[i]->entity().Path() + " " + Describe(siblings[i]->layoutRect()) +
                             " overlaps " + siblings[j]->entity().Path() + " " +
                             Describe(siblings[j]->layoutRect()));
        }
      }
    }
  }
  return problems;
}

}  // namespace freshstand
