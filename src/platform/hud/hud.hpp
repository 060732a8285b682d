#pragma once
// The world's screen layer: lays out every canvas for the screen size, routes
// pointer presses between HUD elements and the joystick, and turns taps into
// button clicks. One per world, on a persistent root entity "Hud" (Hud::Of);
// canvases join it when they wake.
//
// Pointer routing (the window's event handler or a test calls these):
//   - "the primary pointer is held" (Input) is true while any pointer is down,
//     on the HUD or not;
//   - a press on a pointer target (any button, even a greyed-out one, any
//     slider, or a panel with blocksPointer) is taken by the HUD: PointerDown
//     returns true and the joystick does not start; a button shows its
//     pressed look while the pointer stays on it; a slider follows the drag;
//   - otherwise a press inside the shown HudJoystick's zone starts the
//     floating stick there;
//   - a release that moved at most kTapSlopPixels from its press is a tap
//     (Input::AddTap).
// Clicks come from taps only, during the world's frame (Update): each tap
// clicks the button (or sets the slider) under it. Scripted taps of headless
// runs therefore click buttons the same way as real ones.
//
// The joystick's direction is written to the Input whenever it changes. A
// ResetJoystick by the game, or hiding the HudJoystick element, hides the
// stick and holds every source at zero until it lets go (see Joystick).

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/hud/canvas_group.hpp"
#include "platform/hud/hud_element.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/hud/joystick.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

// Which pointer: kMousePointer for the mouse, finger ids otherwise.
using PointerId = std::int64_t;
inline constexpr PointerId kMousePointer = -1;

class Hud final : public Component {
 public:
  std::string_view TypeName() const override { return "Hud"; }
  // The screen headless runs lay out for: the window's default size.
  static constexpr glm::ivec2 kDefaultScreenSize{1280, 720};
  // A release this close to its press is a tap, not a drag (screen pixels).
  static constexpr float kTapSlopPixels = 24.f;

  // The world's Hud, created on a persistent root named "Hud" when absent.
  static Hud& Of(World& world);
  // The world's Hud when there is one (on the first root carrying one); creates
  // nothing. It walks the roots: per-frame users keep a Handle to what it found.
  static Hud* Find(const World& world);
  // Called by a canvas when it wakes; laid out from then on while it is shown.
  void AddCanvas(Canvas& canvas);

  // --- Layout -----------------------------------------------------------------
  void SetScreenSize(glm::ivec2 size) { screenSize_ = glm::max(size, glm::ivec2(1)); }
  glm::ivec2 screenSize() const { return screenSize_; }
  // Computes every shown element's rectangles; the draw list is in drawing order.
  void Layout();
  void Layout(glm::ivec2 screenSize) {
    SetScreenSize(screenSize);
    Layout();
  }
  // Shown elements of the last layout, back to front. Valid until the world
  // next changes (lay out again before use).
  const std::vector<HudElement*>& drawList() const { return drawList_; }

  // An element by path from a root ("CanvasUI/TopBar/CashText"); nullptr
  // when the path or the kind does not match.
  template <class T = HudElement>
  T* Find(std::string_view path) const {
    Entity* e = world().FindPath(path);
    return e ? e->GetComponent<T>() : nullptr;
  }

  // Topmost pointer target under a screen point in the last layout, or nullptr.
  HudElement* PointerTargetAt(glm::vec2 screen) const;

  // --- Pointer, keys and gamepad (screen pixels, top-left origin) ------------
  // Returns whether the HUD took the press (the joystick did not start).
  bool PointerDown(PointerId id, glm::vec2 screen);
  void PointerMove(PointerId id, glm::vec2 screen);
  void PointerUp(PointerId id, glm::vec2 screen);
  // Lets go of every pointer without taps (the window lost focus).
  void CancelPointers();
  void SetJoystickKeys(JoystickKeys keys);
  void SetGamepadStick(glm::vec2 stick);  // x right, y up, -1..1

  const Joystick& joystick() const { return joystick_; }
  // The HudJoystick the stick belongs to, when one is shown.
  const HudJoystick* joystickElement() const { return joystickElement_.get(); }

  void Awake() override;
  void Update() override;

 private:
  struct Pointer {
    PointerId id;
    glm::vec2 down;
    float travel;
    bool primary;
  };
  // A scale and a translation: where an element and its children are drawn
  // relative to where the layout put them.
  struct Visual {
    glm::vec2 scale{1.f, 1.f};
    glm::vec2 offset{0.f, 0.f};
    HudCanvasGroup::State group;

    glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
    ScreenRect Apply(const ScreenRect& r) const {
      const glm::vec2 a = Apply(r.min), b = Apply(r.max);
      return {glm::min(a, b), glm::max(a, b)};
    }
    // This visual applied after `inner`; the canvas groups are this one's.
    Visual After(const Visual& inner) const {
      return {inner.scale * scale, inner.offset * scale + offset, group};
    }
  };
  // Where a node went: its rectangle, its visual and the scale its children get.
  struct Placed {
    ScreenRect rect;
    Visual visual;
    float childScale;
  };
  // One entity of a canvas's tree as the last walk of it met it, in drawing
  // order. The walk is kept while the canvas entity's subtree stamp stands:
  // the pointers are valid exactly that long.
  struct Node {
    Entity* entity;
    HudElement* element;          // nullptr on an entity without one
    const HudCanvasGroup* group;  // nullptr on an entity without one
    int parent;                   // index in the canvas's nodes; -1 for the canvas itself
  };
  struct CanvasTree {
    Handle<Canvas> canvas;
    std::uint64_t walkedStamp = 0;  // the subtree stamp `nodes` was walked at; 0 before the first walk
    std::vector<Node> nodes;
  };
  // The shown entities under `entity` (nested canvases are roots of their own).
  static void Walk(Entity& entity, int parent, std::vector<Node>& nodes);
  void LayoutCanvas(CanvasTree& tree, const ScreenRect& screen);
  void ApplyTap(glm::vec2 screen);
  // Catches up with resets by the game and a hidden joystick zone; with
  // `layoutIfUnknown` lays out first when no joystick zone is known (callers
  // that have just laid out pass false: the layout would come out the same).
  void SyncJoystick(bool layoutIfUnknown = true);
  void WriteJoystick();
  Pointer* FindPointer(PointerId id);
  void ReleasePressed();

  glm::ivec2 screenSize_ = kDefaultScreenSize;
  std::vector<CanvasTree> canvases_;  // in the order they woke
  std::vector<Placed> placed_;        // per node of the canvas being laid out
  std::vector<HudElement*> drawList_;
  std::vector<Handle<HudElement>> shownHandles_;  // to clear `shown` on the next layout

  std::vector<Pointer> pointers_;
  Handle<HudElement> pressed_;  // target of the primary press
  Handle<HudSlider> pendingSlider_;
  float pendingSliderValue_ = 0.f;

  Joystick joystick_;
  Handle<HudJoystick> joystickElement_;
  glm::vec2 written_{0.f};
  int seenResets_ = 0;
};

}  // namespace freshstand
