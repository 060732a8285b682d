/*
 * Lays out the canvases into one back-to-front draw list and turns pointer, key and gamepad input
 * into clicks, slider values and a stick direction. Pointer handlers change pressed looks and the
 * joystick at once, but queue slider values and taps; Update then lays out, applies the queued
 * value, replays the taps and writes the direction to Input. PointerDown and ApplyTap lay out
 * before they hit-test, since the test reads the last layout's rectangles. The draw list holds raw
 * pointers that go stale when the world changes, so the pressed, pending and joystick elements are
 * kept as handles.
 */
#include "platform/hud/hud.hpp"

#include <algorithm>

#include "platform/hud/canvas_group.hpp"

namespace freshstand {

namespace {
constexpr const char* kRootName = "Hud";
}  // namespace

Hud& Hud::Of(World& world) {
  // The root by name is the quick way; a map's own root of that name sends it to the full search.
  if (Entity* root = world.FindRoot(kRootName)) {
    if (Hud* hud = root->GetComponent<Hud>()) return *hud;
  }
  if (Hud* hud = world.FindComponent<Hud>(true)) return *hud;
  Entity& root = world.CreateEntityInScene(kRootName, kPersistentScene);
  return root.AddComponent<Hud>();
}

Hud* Hud::Find(const World& world) {
  for (const Entity* root : world.roots()) {
    if (Hud* hud = root->GetComponent<Hud>()) return hud;
  }
  return nullptr;
}

// A canvas already in the list is left where it is, since list order settles drawing order between
// equal sortOrder values.
void Hud::AddCanvas(Canvas& canvas) {
  for (const CanvasTree& tree : canvases_) {
    if (tree.canvas.get() == &canvas) return;
  }
  canvases_.push_back({Handle<Canvas>(canvas), 0, {}});
}

// Starts from the present count, so resets made before this Hud woke are not taken for new ones.
void Hud::Awake() { seenResets_ = world().input().resetCount(); }

// ---------------------------------------------------------------- layout

void Hud::Layout() {
  // Clears the flags through handles, not through drawList_, because an element may have been
  // destroyed since the last layout.
  for (const Handle<HudElement>& h : shownHandles_) {
    if (HudElement* e = h.get()) e->shown_ = false;
  }
  drawList_.clear();

  // Must come before the loop below, which dereferences each canvas unchecked and takes pointers
  // into canvases_ that erasing would shift.
  std::erase_if(canvases_, [](const CanvasTree& tree) { return tree.canvas.expired(); });
  std::vector<CanvasTree*> shown;
  for (CanvasTree& tree : canvases_) {
    if (tree.canvas->isActiveAndEnabled()) shown.push_back(&tree);
  }
  // Stable, so equal sortOrder values keep list order: canvases with orders 1, 0, 0 are drawn
  // second, third, first.
  std::stable_sort(shown.begin(), shown.end(), [](const CanvasTree* a, const CanvasTree* b) {
    return a->canvas->sortOrder < b->canvas->sortOrder;
  });
  const ScreenRect screen{{0.f, 0.f}, glm::vec2(screenSize_)};
  for (CanvasTree* tree : shown) {
    if (tree->canvas->entity().pendingDestroy()) continue;
    LayoutCanvas(*tree, screen);
  }
  // The handles change only when what is shown does (most frames it does not).
  bool sameShown = shownHandles_.size() == drawList_.size();
  for (std::size_t i = 0; sameShown && i < drawList_.size(); ++i) {
    sameShown = shownHandles_[i].get() == drawList_[i];
  }
  if (!sameShown) shownHandles_.assign(drawList_.begin(), drawList_.end());

  joystickElement_.reset();
  // With several joysticks shown, the first in drawing order gets the stick.
  for (HudElement* e : drawList_) {
    if (e->kind() == HudKind::Joystick) {
      joystickElement_ = static_cast<HudJoystick*>(e);
      break;
    }
  }
}

// Depth first, with a parent pushed before its children, which gives both the drawing order and
// the rule LayoutCanvas relies on: a parent's index is lower than its child's. Root A with
// children B and C, and D under B, gives A, B, D, C with parents -1, 0, 1, 0.
void Hud::Walk(Entity& entity, int parent, std::vector<Node>& nodes) {
  if (!entity.activeInHierarchy() || entity.pendingDestroy()) return;
  nodes.push_back(
      {&entity, entity.GetComponent<HudElement>(), entity.GetComponent<HudCanvasGroup>(), parent});
  // Kept as an index because the recursive pushes may reallocate the vector.
  const int self = static_cast<int>(nodes.size()) - 1;
  for (Entity* child : entity.children()) {
    if (child->GetComponent<Canvas>()) continue;  // a nested canvas is a root of its own
    Walk(*child, self, nodes);
  }
}

// Places the nodes in one forward pass, reading each parent's finished entry in placed_. The
// layout rectangle and the visual are kept apart: children are anchored in the parent's unanimated
// rectangle and inherit its visual, so an animation moves a whole subtree without laying it out
// differently.
void Hud::LayoutCanvas(CanvasTree& tree, const ScreenRect& screen) {
  Entity& root = tree.canvas->entity();
  // Which entities and components the tree holds changes far less often than
  // where they go: the walk, with its component look-ups, is redone only then.
  if (tree.walkedStamp != root.subtreeChangeStamp() || tree.walkedStamp == 0) {
    tree.nodes.clear();
    Walk(root, -1, tree.nodes);
    tree.walkedStamp = root.subtreeChangeStamp();
  }
  // Sized before the loop, so references to parent entries stay valid while later entries are
  // written.
  placed_.resize(tree.nodes.size());
  const float canvasScale = tree.canvas->ScaleFor(screen.size());
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    const Node& node = tree.nodes[i];
    const bool isRoot = node.parent < 0;
    const ScreenRect& parent = isRoot ? screen : placed_[std::size_t(node.parent)].rect;
    const Visual visual = isRoot ? Visual{} : placed_[std::size_t(node.parent)].visual;
    const float scale = isRoot ? canvasScale : placed_[std::size_t(node.parent)].childScale;
    ScreenRect rect = parent;
    Visual vis = visual;
    if (node.group) vis.group = node.group->Own().Within(visual.group);
    float fit = 1.f;
    // An entity without an element hands its parent's rectangle and visual on to its children,
    // with its own group folded in.
    if (HudElement* e = node.element) {
      // The canvas's own element skips the anchors and covers the whole screen.
      if (!isRoot) {
        const glm::vec2 span = parent.size();
        // The size is the anchors' share of the parent plus sizeDelta in scaled units. In a
        // 1280-wide parent at scale 1.5, anchors both at 0.5 and a sizeDelta of 200 give 300
        // pixels; with pivot 0.5 and no anchoredPosition that spans 490 to 790.
        glm::vec2 size = (e->anchorMax - e->anchorMin) * span + e->sizeDelta * scale;
        const glm::vec2 pivotPoint =
            parent.min + glm::mix(e->anchorMin, e->anchorMax, e->pivot) * span + e->anchoredPosition * scale;
        // An axis whose anchors coincide has a size of its own; a stretched axis follows the
        // parent and is left out of the fitting and shifting below.
        const glm::bvec2 fixed(e->anchorMin.x == e->anchorMax.x, e->anchorMin.y == e->anchorMax.y);
        if (e->keepInside) {
          // One factor serves both axes so the proportions hold: 400x100 in a 300x200 parent gives
          // fit 0.75 and a size of 300x75.
          for (int axis = 0; axis < 2; ++axis) {
            if (fixed[axis] && size[axis] > span[axis] && size[axis] > 0.f) {
              fit = std::min(fit, std::max(span[axis], 0.f) / size[axis]);
            }
          }
          for (int axis = 0; axis < 2; ++axis) {
            if (fixed[axis]) size[axis] *= fit;
          }
        }
        rect.min = pivotPoint - size * e->pivot;
        rect.max = rect.min + glm::max(size, glm::vec2(0.f));
        if (e->keepInside) {
          for (int axis = 0; axis < 2; ++axis) {
            if (!fixed[axis]) continue;
            // Pushes in from the near edge first, then back from the far one. In a parent from 0
            // to 300, a span of -20 to 100 moves by 20, and 250 to 350 moves by -50.
            float shift = std::max(parent.min[axis] - rect.min[axis], 0.f);
            shift -= std::max(rect.max[axis] + shift - parent.max[axis], 0.f);
            rect.min[axis] += shift;
            rect.max[axis] += shift;
          }
        }
      }
      const float own = scale * fit;
      const Transform& t = node.entity->transform();
      const glm::vec2 s = glm::vec2(t.localScale()) * e->animationScale;
      glm::vec2 offset = (glm::vec2(t.localPosition()) + e->animationOffset) * own;
      if (e->kind() == HudKind::Button) {
        const auto& button = static_cast<const HudButton&>(*e);
        if (button.pressed_) offset.y += button.depth * HudButton::kPressSink * own;
      }
      const glm::vec2 pivotPoint = rect.min + e->pivot * rect.size();
      // Scales about the pivot: with the pivot at 100, scale 1.5 and no offset, the translation is
      // -50, so point 100 maps to 150 - 50 and stays put.
      const Visual local{s, pivotPoint + offset - pivotPoint * s, {}};
      // After keeps the outer visual's group, so the parent's visual is rebuilt with the group
      // state that already includes this node's.
      vis = Visual{visual.scale, visual.offset, vis.group}.After(local);

      e->layoutRect_ = rect;
      e->screenRect_ = vis.Apply(rect);
      // The absolute value keeps sizes positive when a negative scale mirrors the element.
      e->drawScale_ = glm::abs(vis.scale) * own;
      e->canvasScale_ = own;
      e->fitScale_ = fit;
      e->groupAlpha_ = vis.group.alpha;
      e->groupInteractable_ = vis.group.interactable;
      e->groupBlocksPointer_ = vis.group.blocksRaycasts;
      // A disabled element still gets its rectangles, and its children are laid out inside them,
      // but it is neither drawn nor hit.
      if (e->enabled()) {
        e->shown_ = true;
        drawList_.push_back(e);
      }
    }
    // Children inherit the fit through the scale; the animation scale reaches them through the
    // visual instead.
    placed_[i] = {rect, vis, scale * fit};
  }
}

HudElement* Hud::PointerTargetAt(glm::vec2 screen) const {
  // Backwards through the drawing order, so the topmost match wins.
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
    HudElement* e = *it;
    if (e->IsPointerTarget() && e->groupBlocksPointer() && e->screenRect().Contains(screen)) return e;
  }
  return nullptr;
}

// ---------------------------------------------------------------- frame

void Hud::Update() {
  Layout();
  SyncJoystick(false);
  // Drags between frames overwrite one another, so one value at most is applied here.
  HudSlider* slider = pendingSlider_.get();
  if (slider) slider->SetValue(pendingSliderValue_);
  pendingSlider_.reset();
  // Clicks may change the HUD, so each tap is tested against a fresh layout.
  const std::vector<glm::vec2> taps = world().input().taps();
  for (glm::vec2 tap : taps) ApplyTap(tap);
  // Without a slider moved or a tap, nothing since the layout above could have shown a joystick.
  SyncJoystick(slider || !taps.empty());
  WriteJoystick();
}

void Hud::ApplyTap(glm::vec2 screen) {
  Layout();
  // A panel or a slider that is not interactable still absorbs the tap: nothing beneath it is
  // tried.
  HudElement* target = PointerTargetAt(screen);
  if (auto* button = dynamic_cast<HudButton*>(target)) {
    button->Click();
  } else if (auto* slider = dynamic_cast<HudSlider*>(target);
             slider && slider->interactable && slider->groupInteractable()) {
    slider->SetValue(slider->ValueAt(screen));
  }
}

// ---------------------------------------------------------------- pointers

Hud::Pointer* Hud::FindPointer(PointerId id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

bool Hud::PointerDown(PointerId id, glm::vec2 screen) {
  if (FindPointer(id)) {  // a second press without a release: treat it as a move
    PointerMove(id, screen);
    return pressed_.get() != nullptr;
  }
  // The first pointer down is the primary one, which drives the pressed element or the stick. If
  // it lifts while another stays down, no new press becomes primary until all are up.
  const bool primary = pointers_.empty();
  pointers_.push_back({id, screen, 0.f, primary});
  world().input().SetPointerHeld(true);
  Layout();
  SyncJoystick();
  HudElement* target = PointerTargetAt(screen);
  if (!primary) return target != nullptr;
  if (target) {
    pressed_ = target;
    if (auto* button = dynamic_cast<HudButton*>(target)) {
      // Sets the look alone; the click comes later, from the tap.
      button->pressed_ = button->interactable && button->groupInteractable();
    } else if (auto* slider = dynamic_cast<HudSlider*>(target);
               slider && slider->interactable && slider->groupInteractable()) {
      pendingSlider_ = slider;
      pendingSliderValue_ = slider->ValueAt(screen);
    }
    return true;
  }
  if (const HudJoystick* zone = joystickElement_.get(); zone && zone->screenRect().Contains(screen)) {
    joystick_.Press(screen, zone->baseRadius * zone->drawScale().y);
  }
  WriteJoystick();
  return false;
}

void Hud::PointerMove(PointerId id, glm::vec2 screen) {
  Pointer* pointer = FindPointer(id);
  if (!pointer) return;
  // Keeps the farthest distance reached, so a finger that wanders 100 pixels and comes back is no
  // tap. Recorded before the primary check because other pointers can tap too.
  pointer->travel = std::max(pointer->travel, glm::distance(screen, pointer->down));
  if (!pointer->primary) return;
  SyncJoystick();
  if (HudElement* target = pressed_.get()) {
    if (auto* button = dynamic_cast<HudButton*>(target)) {
      // The pressed look follows the finger on and off the button.
      button->pressed_ = button->interactable && button->groupInteractable() && button->shown() &&
                         button->screenRect().Contains(screen);
    } else if (auto* slider = dynamic_cast<HudSlider*>(target);
               slider && slider->interactable && slider->groupInteractable()) {
      pendingSlider_ = slider;
      pendingSliderValue_ = slider->ValueAt(screen);
    }
    return;
  }
  joystick_.Drag(screen);
  WriteJoystick();
}

void Hud::PointerUp(PointerId id, glm::vec2 screen) {
  Pointer* pointer = FindPointer(id);
  if (!pointer) return;
  // Read out before the erase below, which leaves `pointer` no longer pointing at this entry.
  const float travel = std::max(pointer->travel, glm::distance(screen, pointer->down));
  const bool primary = pointer->primary;
  pointers_.erase(pointers_.begin() + (pointer - pointers_.data()));
  Input& input = world().input();
  input.SetPointerHeld(!pointers_.empty());
  if (travel <= kTapSlopPixels) input.AddTap(screen);
  if (primary) {
    ReleasePressed();
    joystick_.Release();
  }
  SyncJoystick();
  WriteJoystick();
}

// A slider value already queued stays queued and is applied by the next Update.
void Hud::CancelPointers() {
  pointers_.clear();
  world().input().SetPointerHeld(false);
  ReleasePressed();
  joystick_.Release();
  WriteJoystick();
}

void Hud::ReleasePressed() {
  if (auto* button = dynamic_cast<HudButton*>(pressed_.get())) button->pressed_ = false;
  pressed_.reset();
}

// ---------------------------------------------------------------- joystick

void Hud::SetJoystickKeys(JoystickKeys keys) {
  // Syncing first lets a pending reset act on the old input, not on the keys about to be set.
  SyncJoystick();
  joystick_.SetKeys(keys);
  WriteJoystick();
}

void Hud::SetGamepadStick(glm::vec2 stick) {
  SyncJoystick();
  joystick_.SetGamepad(stick);
  WriteJoystick();
}

void Hud::SyncJoystick(bool layoutIfUnknown) {
  Input& input = world().input();
  if (input.resetCount() != seenResets_) {
    seenResets_ = input.resetCount();
    joystick_.Reset();
    // The reset changed Input behind this class's back; without rereading it, WriteJoystick would
    // compare with an outdated value and could skip a needed write.
    written_ = input.joystick();
  }
  if (!joystickElement_ && layoutIfUnknown)
    Layout();  // nothing known yet: a key press before the first frame
  const HudJoystick* zone = joystickElement_.get();
  // The zone comes from the last layout, so its present state is checked again here.
  joystick_.SetEnabled(zone && zone->isActiveAndEnabled());
}

void Hud::WriteJoystick() {
  const glm::vec2 direction = joystick_.direction();
  if (direction == written_) return;
  world().input().SetJoystick(direction);
  written_ = direction;
}

}  // namespace freshstand
