#pragma once
// The component kit's on-screen counter of one resource: an icon and the
// count as plain digits (never below 0).

#include <string>
#include <string_view>

#include "platform/hud/hud_widgets.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

class ResourceCounter : public Component {
 public:
  std::string_view TypeName() const override { return "ResourceCounter"; }

  Handle<HudText> _text;
  Handle<HudImage> _image;
  std::string _icon;  // the sprite the image shows
  int _value = 0;

  // Checks its references and puts the icon on its image.
  void Start() override;
  void SetValue(int value);
};

}  // namespace freshstand::Quenholt
