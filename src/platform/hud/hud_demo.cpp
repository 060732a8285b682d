/*
 * Builds a sample HUD as a tree of entities under one canvas, then presses the joystick so that it
 * is held when the canvas is returned. Small helpers create a child entity with one element on it
 * and preset the common looks; the builder then adjusts the returned references. Creation order
 * matters throughout, because siblings created later are drawn on top. Positions and sizes are in
 * reference pixels, while the pointer calls at the end use screen pixels and need a finished
 * layout.
 */
#include "platform/hud/hud_demo.hpp"

#include <string>

#include "platform/hud/hud.hpp"

namespace freshstand {

namespace {

// The demo's palette: cheerful, saturated faces on soft dark or white cards.
const Colour kInk = Rgb(0x2B2B45);
const Colour kPill = Rgb(0x15182B, 0.55f);
const Colour kCard = Rgb(0xFFFFFF, 0.96f);
const Colour kGreen = Rgb(0x4CD964);
const Colour kBlue = Rgb(0x3FA9F5);
const Colour kOrange = Rgb(0xFFA928);
const Colour kCoral = Rgb(0xFF6B4A);

// Returns the concrete component rather than HudElement, since Place and Stretch return the base
// type and could not be chained into the widget's own fields.
template <class T>
T& Make(Entity& parent, std::string name) {
  Entity& e = parent.world().CreateEntity(std::move(name), &parent);
  return e.AddComponent<T>();
}

// The text box fills the parent, so `align` alone positions the text; callers that need margins
// call Stretch again, which overwrites every layout field set here.
HudText& Label(Entity& parent, std::string name, std::string text, float size, TextAlign align,
               Colour colour = Rgb(0xFFFFFF), float outline = 0.f) {
  HudText& t = Make<HudText>(parent, std::move(name));
  t.Stretch();
  t.text = std::move(text);
  t.fontSize = size;
  t.alignment = align;
  t.colour = colour;
  t.outlineWidth = outline;
  // The shadow pass draws in the outline's colour, so it is tied to having an outline.
  t.dropShadow = outline > 0.f;
  return t;
}

// A dark pill with an icon on the left and a bold outlined amount.
HudPanel& Counter(Entity& parent, std::string name, glm::vec2 position, float width, const char* sprite,
                  glm::vec2 iconSize, std::string amount) {
  HudPanel& pill = Make<HudPanel>(parent, std::move(name));
  pill.Place({0.f, 0.f}, position, {width, 96.f});
  pill.colour = kPill;
  pill.cornerRadius = 48.f;
  HudImage& icon = Make<HudImage>(pill.entity(), "Icon");
  // With anchors and pivot all at the left middle, the icon is centred vertically and its x offset
  // runs from the pill's left edge to its own.
  icon.anchorMin = icon.anchorMax = icon.pivot = {0.f, 0.5f};
  icon.anchoredPosition = {16.f, 0.f};
  icon.sizeDelta = iconSize;
  icon.sprite = sprite;
  HudText& text =
      Label(pill.entity(), "Amount", std::move(amount), 58.f, TextAlign::Left, Rgb(0xFFFFFF), 5.f);
  // The icon ends at its width plus 16, so 34 leaves a gap of 18. For the cash pill that is 330 -
  // 134 - 20 = 176 reference pixels for the amount, and longer amounts shrink.
  text.Stretch(iconSize.x + 34.f, 0.f, 20.f, 0.f);
  text.shrinkToFit = true;
  return pill;
}

HudButton& PriceButton(Entity& parent, std::string name, float y, Colour colour, std::string caption,
                       bool interactable) {
  HudButton& b = Make<HudButton>(parent, std::move(name));
  // The pivot is the top centre as well, so `y` is the distance from the parent's top to the
  // button's top.
  b.Place({0.5f, 0.f}, {0.f, y}, {340.f, 92.f});
  b.colour = colour;
  b.interactable = interactable;
  Label(b.entity(), "Caption", std::move(caption), 36.f, TextAlign::Center, Rgb(0xFFFFFF), 3.5f);
  return b;
}

}  // namespace

Canvas& BuildHudDemo(Hud& hud) {
  World& world = hud.world();
  Entity& root = world.CreateEntity("HudDemo");
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.referenceResolution = {1920.f, 1080.f};
  // The smaller ratio wins: a 2400x1080 screen gives min(1.25, 1) = 1, so the extra width only
  // spreads the edge-anchored groups apart.
  canvas.scaleMode = CanvasScaleMode::Expand;

  // First, so the stick is drawn beneath every panel.
  Make<HudJoystick>(root, "JoystickPanel");

  // Top row: money, coins, the tutorial progress bar and the settings button.
  HudPanel& cash = Counter(root, "Cash", {40.f, 36.f}, 330.f, "Cash", {100.f, 64.f}, "$1.25K");
  cash.entity().AddComponent<HudPunch>();
  Counter(root, "Coins", {390.f, 36.f}, 250.f, "Coin", {70.f, 70.f}, "$750");

  HudPanel& bar = Make<HudPanel>(root, "Progress");
  bar.Place({0.5f, 0.f}, {40.f, 52.f}, {520.f, 60.f});
  bar.colour = kPill;
  bar.cornerRadius = 32.f;
  HudImage& fill = Make<HudImage>(bar.entity(), "Fill");
  fill.Stretch(8.f, 8.f, 8.f, 8.f);
  fill.colour = kOrange;
  // Margins of 8 leave 60 - 16 = 44 of height, and half of that rounds the ends fully.
  fill.cornerRadius = 22.f;
  fill.fillMethod = FillMethod::Horizontal;
  fill.SetFillAmount(0.65f);
  Label(bar.entity(), "Label", "Unlock the juice stand", 30.f, TextAlign::Center, Rgb(0xFFFFFF), 2.5f);
  HudImage& star = Make<HudImage>(bar.entity(), "Star");
  star.anchorMin = star.anchorMax = star.pivot = {0.f, 0.5f};
  // Minus half the star's width, which centres it on the bar's left end.
  star.anchoredPosition = {-46.f, 0.f};
  star.sizeDelta = {92.f, 92.f};
  star.sprite = "Star";

  HudButton& settings = Make<HudButton>(root, "Settings");
  settings.Place({1.f, 0.f}, {-40.f, 36.f}, {96.f, 96.f});
  settings.colour = kBlue;
  settings.cornerRadius = 48.f;
  settings.depth = 7.f;
  HudImage& gear = Make<HudImage>(settings.entity(), "Gear");
  // The uneven top and bottom margins keep the gear 68 by 68 but lift its centre by 2.
  gear.Stretch(14.f, 12.f, 14.f, 16.f);
  gear.sprite = "Gear";

  // The tutorial line under the top row.
  HudText& dialog = Make<HudText>(root, "DialogText");
  dialog.Place({0.5f, 0.f}, {0.f, 150.f}, {1000.f, 70.f});
  dialog.text = "Pick <color=orange>oranges</color> from the tree!";
  dialog.fontSize = 46.f;
  dialog.outlineWidth = 5.f;
  dialog.dropShadow = true;
  dialog.shrinkToFit = true;

  // Special order: a radial timer and the rich-text count.
  HudPanel& order = Make<HudPanel>(root, "Order");
  order.Place({0.f, 0.f}, {40.f, 160.f}, {470.f, 120.f});
  order.colour = kCard;
  order.cornerRadius = 30.f;
  HudImage& ring = Make<HudImage>(order.entity(), "TimerBack");
  ring.anchorMin = ring.anchorMax = ring.pivot = {0.f, 0.5f};
  ring.anchoredPosition = {16.f, 0.f};
  ring.sizeDelta = {88.f, 88.f};
  ring.sprite = "Circle";
  ring.colour = Rgb(0xE7EAF3);
  HudImage& timer = Make<HudImage>(ring.entity(), "Timer");
  timer.Stretch(6.f, 6.f, 6.f, 6.f);
  timer.sprite = "Circle";
  timer.colour = kCoral;
  timer.fillMethod = FillMethod::Radial360;
  timer.fillOrigin = 2;  // from the top, clockwise, as a clock runs
  timer.SetFillAmount(0.7f);
  // A child of the ring created after the timer, so the number is drawn over both discs.
  Label(ring.entity(), "Seconds", "42", 30.f, TextAlign::Center, Rgb(0xFFFFFF), 3.f);
  HudText& title = Label(order.entity(), "Title", "Special order", 28.f, TextAlign::TopLeft, Rgb(0x7A7F99));
  // 124 clears the timer: 16 of offset, 88 of width and a gap of 20.
  title.Stretch(124.f, 18.f, 16.f, 0.f);
  HudText& count = Label(order.entity(), "OrderText", "<color=green>3</color> / 8 juices", 40.f,
                         TextAlign::BottomLeft, kInk);
  count.Stretch(124.f, 0.f, 16.f, 18.f);

  // Upgrade card on the right: a button, a greyed-out one and the music slider.
  HudPanel& card = Make<HudPanel>(root, "Upgrades");
  card.Place({1.f, 0.5f}, {-40.f, 40.f}, {420.f, 460.f});
  card.colour = kCard;
  card.cornerRadius = 34.f;
  HudText& heading = Label(card.entity(), "Title", "Upgrades", 42.f, TextAlign::Top, kInk);
  heading.Stretch(0.f, 22.f, 0.f, 0.f);
  PriceButton(card.entity(), "Speed", 92.f, kGreen, "SPEED  $250", true);
  PriceButton(card.entity(), "Hire", 210.f, kGreen, "HIRE  $1.50K", false);
  HudText& music = Label(card.entity(), "MusicLabel", "Music", 30.f, TextAlign::Left, kInk);
  music.anchorMin = {0.f, 1.f};
  music.anchorMax = {1.f, 1.f};
  music.pivot = {0.5f, 1.f};
  music.anchoredPosition = {0.f, -100.f};
  // The anchors span the card's width, so the negative x is a total margin: 420 - 80 = 340, as
  // wide as the buttons.
  music.sizeDelta = {-80.f, 40.f};
  HudSlider& slider = Make<HudSlider>(card.entity(), "MusicSlider");
  slider.anchorMin = {0.f, 1.f};
  slider.anchorMax = {1.f, 1.f};
  slider.pivot = {0.5f, 1.f};
  // The slider's top lies 40 + 48 = 88 above the card's bottom, 12 below the label's box.
  slider.anchoredPosition = {0.f, -40.f};
  slider.sizeDelta = {-80.f, 48.f};
  slider.fillColour = kBlue;
  slider.SetValueWithoutNotify(0.7f);

  // Hold the stick a little up and to the right, low on the left of the screen.
  hud.Layout();
  const glm::vec2 screen(hud.screenSize());
  const float scale = canvas.ScaleFor(screen);
  const glm::vec2 press{screen.x * 0.22f, screen.y * 0.74f};
  // Hit tests use the rectangles of the last layout, so the layout has to run before this press.
  hud.PointerDown(kMousePointer, press);
  // Scaling keeps the drag the same in reference pixels: at 1280x720 the scale is 2/3 and the
  // offset about (41, -32). Negative y is up, and no release follows, so the stick stays held.
  hud.PointerMove(kMousePointer, press + glm::vec2(62.f, -48.f) * scale);
  return canvas;
}

}  // namespace freshstand
