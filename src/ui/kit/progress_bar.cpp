/*
 * Turns a value and its max into a fraction and draws it on an image, with an optional text. Start
 * finds the image, has Measure record its full size and position, then draws the configured values
 * through SetProgress. ShowFraction is the common drawing step for SetProgress and ResetValues,
 * and it chooses between fill and resize. The second class needs no fraction: it swaps the sprites
 * in a row of images.
 */
#include "ui/kit/progress_bar.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "player/kit_settings.hpp"

namespace freshstand::Quenholt {

namespace {

// NaN compares false with everything, so std::clamp could hand it straight back. Sending it to the
// low end keeps it out of the division and the integer casts in SetProgress.
float Clamp(float value, float low, float high) {
  return std::isnan(value) ? low : std::clamp(value, low, high);
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would match forever.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
}

}  // namespace

std::string ProgressBar::Format(std::string_view format, long long value, std::optional<long long> maxValue) {
  std::string text(format);
  ReplaceAll(text, "{0}", std::to_string(value));
  // Without a max, a "{1}" in the format stays in the text as it is.
  if (maxValue) ReplaceAll(text, "{1}", std::to_string(*maxValue));
  return text;
}

void ProgressBar::Start() {
  if (Settings::ShowWarnings) {
    if (_setImageManually && !_image) Log::Error("Progress Bar: progress line is null.");
    if (_useText && !_text) Log::Error("Progress Bar: text is null.");
  }
  if (!_setImageManually) _image = entity().GetComponent<HudImage>();
  Measure();
  SetProgress(_value, _maxValue);
}

void ProgressBar::Measure() {
  HudImage* image = _image.get();
  // Measures only once, because a shortened image no longer has its full size. With no image the
  // flag stays false, so a later call can still measure.
  if (measured_ || !image) return;
  measured_ = true;
  fullSize_ = image->sizeDelta;
  fullPosition_ = image->anchoredPosition;
  _width = fullSize_.x;
}

void ProgressBar::SetProgress(float value, float maxValue) {
  // The max is clamped first because it bounds the value. A max of -5 becomes 0, which forces the
  // value to 0 and skips the division below.
  _maxValue = Clamp(maxValue, 0.f, kLargestMax);
  _value = Clamp(value, 0.f, _maxValue);
  ShowFraction(_maxValue > 0.f ? _value / _maxValue : 0.f);
  if (HudText* text = _text.get()) {
    // Casting drops the fraction, so 7.9 reads as 7. The largest max, 2147483648, is one too many
    // for a 32-bit int, hence long long.
    const auto whole = [](float v) { return static_cast<long long>(v); };
    if (!_useText) {
      text->text.clear();
    } else if (_isHealthBar) {
      text->text = Format(_textFormat, whole(_value), whole(_maxValue));
    } else {
      text->text = Format(_textFormat, whole(_value));
    }
  }
}

void ProgressBar::ResetValues() {
  ShowFraction(0.f);
  if (HudText* text = _text.get()) text->text.clear();
}

void ProgressBar::ShowFraction(float fraction) {
  HudImage* image = _image.get();
  if (!image) return;
  if (image->fillMethod != FillMethod::None) {
    image->SetFillAmount(fraction);
    return;
  }
  // A reset can come before Start, so the full size is taken here if it is not known yet.
  Measure();
  // The right edge moves in; the left edge stays where it is whatever the pivot.
  const float cut = (1.f - fraction) * _width;
  // With width 200 and fraction 0.25 the cut is 150 and the width becomes 50. At pivot 0.5 the
  // position moves left by 75, which keeps the left edge in place.
  image->sizeDelta.x = fullSize_.x - cut;
  image->anchoredPosition.x = fullPosition_.x - cut * image->pivot.x;
}

// ---------------------------------------------------------------- with items

void ProgressBarWithItems::Start() {
  if (Settings::ShowWarnings) {
    if (_items.empty()) Log::Error("Progress Bar with Items: items length is 0.");
    if (_unlockedItemIcon.empty()) Log::Error("Progress Bar with Items: unlocked item icon is null.");
    if (_lockedItemIcon.empty()) Log::Error("Progress Bar with Items: locked item icon is null.");
  }
  SetProgress(_value);
}

void ProgressBarWithItems::SetProgress(int value) {
  // The item count is the max, so an empty row forces the value to 0.
  _value = std::clamp(value, 0, GetMaxValue());
  Refresh();
}

void ProgressBarWithItems::Refresh() {
  for (std::size_t i = 0; i < _items.size(); ++i) {
    // A missing image is skipped but still takes up its index, so the other items keep their
    // places.
    if (HudImage* item = _items[i].get()) {
      item->sprite = static_cast<int>(i) < _value ? _unlockedItemIcon : _lockedItemIcon;
    }
  }
}

}  // namespace freshstand::Quenholt
