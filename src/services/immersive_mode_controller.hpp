#pragma once
// Full screen at start: asks for the phone's immersive flags (navigation bar
// and status bar hidden, value 6), which on the desktop is the window's
// full-screen mode. Lives with its map.

#include <string_view>

#include "platform/world/component.hpp"

namespace freshstand {

class ImmersiveModeController : public Component {
 public:
  std::string_view TypeName() const override { return "ImmersiveModeController"; }
  void Start() override;
};

}  // namespace freshstand
