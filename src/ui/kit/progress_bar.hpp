#pragma once
// The component kit's progress bars.
//
// ProgressBar: a line that shows value out of max, either as the fill of a
// filled image or, for a plain image, by moving the image's right edge in
// by (1 − value / max) of its full width (measured when it starts). An
// optional text shows `_textFormat` with the whole value ("{0}"), and for a
// health bar the whole max too ("{1}"). The value stays within 0..max and the
// max within 0..2147483648. Showing or hiding the bar resets its look (no
// fill, no text) until the next SetProgress.
//
// ProgressBarWithItems: a row of item images, of which the first `_value`
// show the unlocked icon and the rest the locked one.

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hud/hud_widgets.hpp"
#include "platform/world/handle.hpp"
#include "ui/kit/ui_element.hpp"

namespace freshstand::Quenholt {

class ProgressBar : public UIElement {
 public:
  static constexpr float kLargestMax = 2147483648.f;

  std::string_view TypeName() const override { return "ProgressBar"; }

  bool _setImageManually = false;
  Handle<HudImage> _image;
  bool _useText = false;
  Handle<HudText> _text;
  bool _isHealthBar = false;
  std::string _textFormat = "{0}text";
  float _maxValue = 1.f;
  float _value = 1.f;
  float _width = 0.f;  // the plain image's full width, reference pixels

  void Start() override;
  void SetProgress(float value, float maxValue);
  // No fill, no text; the values stay.
  void ResetValues();

  // `format` with {0} the whole value and, when given, {1} the whole max.
  static std::string Format(std::string_view format, long long value,
                            std::optional<long long> maxValue = std::nullopt);

 protected:
  void OnShow() override { ResetValues(); }
  void OnHide() override { ResetValues(); }

 private:
  void Measure();
  void ShowFraction(float fraction);
  bool measured_ = false;
  glm::vec2 fullSize_{0.f};
  glm::vec2 fullPosition_{0.f};
};

class ProgressBarWithItems : public UIElement {
 public:
  std::string_view TypeName() const override { return "ProgressBarWithItems"; }

  std::vector<Handle<HudImage>> _items;
  std::string _unlockedItemIcon;  // sprite names
  std::string _lockedItemIcon;
  int _value = 0;

  void Start() override;
  void SetProgress(int value);
  void ResetValues() { SetProgress(0); }
  int GetMaxValue() const { return static_cast<int>(_items.size()); }

 private:
  void Refresh();
};

}  // namespace freshstand::Quenholt
