#pragma once
// Small value types shared by the HUD: screen rectangles, colours and the
// listener lists behind button clicks and slider changes.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace freshstand {

// A rectangle in screen pixels: origin at the top-left corner, y down, as
// pointer positions and taps are given.
struct ScreenRect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
  // Whether this rectangle lies within `outer`, allowing `slack` pixels of rounding.
  bool Inside(const ScreenRect& outer, float slack = 0.5f) const {
    return min.x >= outer.min.x - slack && min.y >= outer.min.y - slack && max.x <= outer.max.x + slack &&
           max.y <= outer.max.y + slack;
  }
};

// Colours are straight (not premultiplied) RGBA in 0..1.
using Colour = glm::vec4;

// 0xRRGGBB as written in style sheets, with a separate alpha.
inline Colour Rgb(std::uint32_t rgb, float alpha = 1.f) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
          static_cast<float>(rgb & 0xFF) / 255.f, alpha};
}

// An ordered list of callbacks: a button's OnClick, a slider's OnValueChanged.
// Invoking works on a copy, so a listener may replace or clear the list while
// it runs (the map panel rewires its own buttons from a click).
template <class... Args>
class HudEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Clears the list and adds one listener: "this button now does that".
  void Replace(Listener listener) {
    listeners_.clear();
    listeners_.push_back(std::move(listener));
  }
  std::size_t listenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) const {
    const std::vector<Listener> copy = listeners_;
    for (const Listener& listener : copy) {
      if (listener) listener(args...);
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace freshstand
