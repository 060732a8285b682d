/*
 * Checks the counter's references and applies its icon at Start, then writes each new count to the
 * text.
 */
#include "ui/kit/resource_counter.hpp"

#include <algorithm>

#include "platform/log/log.hpp"
#include "player/kit_settings.hpp"

namespace freshstand::Quenholt {

void ResourceCounter::Start() {
  if (Settings::ShowWarnings) {
    if (!_text) Log::Error("Resource Counter: counter text is null.");
    if (!_image) Log::Error("Resource Counter: icon image is null.");
    if (_icon.empty()) Log::Error("Resource Counter: icon sprite is null.");
  }
  // An empty name leaves the image with the sprite it already has.
  if (HudImage* image = _image.get(); image && !_icon.empty()) image->sprite = _icon;
}

void ResourceCounter::SetValue(int value) {
  _value = value;
  // Only the text stops at 0: a value of -5 is stored as -5 but shown as "0".
  if (HudText* text = _text.get()) text->text = std::to_string(std::max(value, 0));
}

}  // namespace freshstand::Quenholt
