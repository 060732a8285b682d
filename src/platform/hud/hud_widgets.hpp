#pragma once
// The kinds of HUD element. Configuration is plain public fields, as map data
// binds them; behaviour (clicks, values, fills) goes through methods.

#include <string>
#include <string_view>

#include "platform/hud/hud_element.hpp"

namespace freshstand {

// A coloured rounded rectangle, optionally with a soft drop shadow and a border.
class HudPanel : public HudElement {
 public:
  std::string_view TypeName() const override { return "HudPanel"; }
  HudKind kind() const override { return HudKind::Panel; }

  Colour colour = Rgb(0x1F2A44, 0.85f);
  float cornerRadius = 24.f;  // reference pixels; half the height makes a pill
  bool shadow = true;
  float borderWidth = 0.f;  // reference pixels
  Colour borderColour = Rgb(0xFFFFFF, 0.9f);
};

// Where a text sits in its rectangle.
enum class TextAlign {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

class HudText : public HudElement {
 public:
  std::string_view TypeName() const override { return "HudText"; }
  HudKind kind() const override { return HudKind::Text; }

  std::string text;
  float fontSize = 40.f;  // the em size in reference pixels (a line is about 1.16 of it)
  Colour colour = Rgb(0xFFFFFF);
  TextAlign alignment = TextAlign::Center;
  // A dark rim around every glyph keeps white numbers readable on any scene.
  float outlineWidth = 0.f;  // reference pixels; 0 draws none
  Colour outlineColour = Rgb(0x26223A);
  // A copy in the outline colour a little below the text: the chunky look.
  bool dropShadow = false;
  // <color=#RRGGBB>...</color> and <color=name>...</color> spans (see rich_text.hpp).
  bool richText = true;
  bool wrap = false;         // break lines at spaces to fit the width
  bool shrinkToFit = false;  // lower the size until the text fits the rectangle
  float lineSpacing = 1.f;   // multiple of the font's line height
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
enum class FillOrigin : int { Left = 0, Right = 1, Bottom = 0, Top = 1 };

class HudImage : public HudElement {
 public:
  std::string_view TypeName() const override { return "HudImage"; }
  HudKind kind() const override { return HudKind::Image; }

  Colour colour = Rgb(0xFFFFFF);
  // A built-in sprite drawn from shapes and glyphs ("Cash", "Coin", "Gem",
  // "Circle", ...; the renderer lists them). Empty is a plain rounded rectangle.
  std::string sprite;
  float cornerRadius = 0.f;  // reference pixels, for the plain rectangle
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;  // see FillOrigin
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1; NaN counts as 0.
  void SetFillAmount(float amount);
  // Whether the fill covers a point of the image given in 0..1 of its
  // rectangle ((0,0) top-left). The renderer's shader does the same sums.
  bool FillCovers(glm::vec2 uv) const;

 private:
  float fillAmount_ = 1.f;
};

class HudButton : public HudPanel {
 public:
  std::string_view TypeName() const override { return "HudButton"; }
  HudKind kind() const override { return HudKind::Button; }
  HudButton();

  // A greyed-out button still takes presses (they do not steer the
  // character) but clicking it does nothing.
  bool interactable = true;
  Colour disabledColour = Rgb(0x9AA3B5);
  // The darker lip below the face that gives the button its depth; pressing
  // pushes the face down onto it. Reference pixels.
  float depth = 8.f;
  // How far a pressed face sinks towards its lip, as a fraction of the depth.
  static constexpr float kPressSink = 0.75f;
  HudEvent<> onClick;

  // Runs the click listeners when the button is interactable and shown, and
  // its canvas groups let it react.
  void Click();
  bool pressed() const { return pressed_; }
  int clickCount() const { return clickCount_; }
  bool IsPointerTarget() const override { return true; }

 private:
  friend class Hud;
  bool pressed_ = false;
  int clickCount_ = 0;
};

class HudSlider : public HudElement {
 public:
  std::string_view TypeName() const override { return "HudSlider"; }
  HudKind kind() const override { return HudKind::Slider; }

  bool interactable = true;
  Colour trackColour = Rgb(0x1F2A44, 0.8f);
  Colour fillColour = Rgb(0x4CD964);
  Colour handleColour = Rgb(0xFFFFFF);
  HudEvent<float> onValueChanged;

  float value() const { return value_; }
  // Kept within 0..1; listeners run when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The value a press at this screen point selects (from the last layout).
  float ValueAt(glm::vec2 screen) const;
  bool IsPointerTarget() const override { return true; }

 private:
  float value_ = 0.f;
};

// The zone where the floating joystick may start, and its look. Hiding this
// element (or its panel) takes the joystick away: the stick vanishes and
// every source reads zero until it is let go (see Joystick).
class HudJoystick : public HudElement {
 public:
  std::string_view TypeName() const override { return "HudJoystick"; }
  HudKind kind() const override { return HudKind::Joystick; }
  // The lower two thirds of the screen: the top third holds the money and
  // progress read-outs, and a thumb rests low on a phone.
  static constexpr float kDefaultZoneTop = 1.f / 3.f;
  HudJoystick();

  float baseRadius = 120.f;                  // reference pixels; a drag this long is full deflection
  float knobRadius = 52.f;                   // reference pixels
  Colour baseColour = Rgb(0x15182B, 0.22f);  // a dark disc reads on light floors and dark ones
  Colour knobColour = Rgb(0xFFFFFF, 0.95f);
};

// The attention "punch" of an element: a quick swell and shake that fades
// out. Play() restarts it from the beginning even while it runs (the cash
// label punches on every payment tick the player cannot afford).
class HudPunch : public Component {
 public:
  std::string_view TypeName() const override { return "HudPunch"; }

  double duration = 0.45;       // seconds, real time
  float scaleAmount = 0.22f;    // peak extra scale
  float shakeDistance = 10.f;   // peak sideways shake, reference pixels
  float shakeFrequency = 14.f;  // shakes per second

  void Play();
  bool isPlaying() const { return playing_; }
  // Seconds since the last Play while it runs.
  double elapsed() const { return elapsed_; }

  void Update() override;
  void OnDisable() override;

 private:
  void Apply();
  bool playing_ = false;
  double elapsed_ = 0;
};

}  // namespace freshstand
