// The component kit's screen layer: elements that fade as a whole, the
// settings, shop and upgrades panels, the panel opener, link and animated
// buttons, and the progress bars.
#include "ui/kit/kit_panels.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/startup/save_system.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/services/offline_services.hpp"
#include "platform/world/world.hpp"
#include "ui/kit/kit_buttons.hpp"
#include "ui/kit/progress_bar.hpp"

namespace freshstand {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace Quenholt;

// Fixture shared by the tests below. It holds a store, a data binding that names the map, a world
// and a save system, and each test adds the components it needs to that world. Tests wire a
// component's fields first and, where it has start-up work, run one short frame before they click
// or call it. Members are built in declaration order and destroyed in reverse, so the store and
// the binding outlive the world whose components use them.
class KitPanelsTest : public ::testing::Test {
 protected:
  // The body runs after every member is built, so the save system already exists here and is
  // initialized before a test adds its first panel.
  KitPanelsTest() { save.Initialize(); }

  // A button whose first image shows its state.
  HudButton& Button(const char* name) {
    Entity& e = world.CreateEntity(name);
    HudButton& button = e.AddComponent<HudButton>();
    // The image sits on a child, so SpriteOf has to search below the button to find it.
    world.CreateEntity("Icon").SetParent(&e, false);
    e.children().front()->AddComponent<HudImage>();
    return button;
  }
  static const std::string& SpriteOf(const HudButton& button) {
    return button.entity().GetComponentInChildren<HudImage>(true)->sprite;
  }
  // Builds a panel with its canvas group already assigned. No frame runs here, so the caller can
  // still set the remaining fields before the panel starts.
  template <class Panel>
  Panel& Faded(const char* name) {
    Entity& e = world.CreateEntity(name);
    HudCanvasGroup& group = e.AddComponent<HudCanvasGroup>();
    Panel& panel = e.AddComponent<Panel>();
    panel._canvasGroup = &group;
    return panel;
  }
  float Volume() { return AudioSystem::Of(world).listenerVolume(); }

  PrefStore store;
  GlobalData::Binding data{store, [] { return std::string("KitMap"); }};
  World world;
  SaveSystem& save = world.CreateEntity("Save").AddComponent<SaveSystem>();
};

// The listener samples the flag and the alpha while the event is firing. Hiding records "shown
// alpha 0": the group has already faded, but IsShowed flips only after the listeners return. A
// listener therefore reads the old state and must invert it to know the new one.
TEST_F(KitPanelsTest, ShowingAndHidingSwitchTheGroupFirstAndTellListenersTheStateBeforeTheChange) {
  UIElement& element = Faded<UIElement>("Panel");
  HudCanvasGroup& group = *element._canvasGroup;
  std::vector<std::string> seen;
  element.OnElementStateChanged.AddListener([&] {
    seen.push_back(std::string(element.IsShowed ? "shown" : "hidden") + " alpha " +
                   std::to_string(static_cast<int>(group.alpha)));
  });
  element.ShowElement();
  EXPECT_TRUE(element.IsShowed);
  EXPECT_TRUE(group.interactable);
  EXPECT_TRUE(group.blocksRaycasts);
  element.HideElement();
  EXPECT_FALSE(element.IsShowed);
  EXPECT_FALSE(group.interactable);
  EXPECT_FALSE(group.blocksRaycasts);
  EXPECT_THAT(seen, ElementsAre("hidden alpha 1", "shown alpha 0"));
}

TEST_F(KitPanelsTest, TogglingSoundTwiceRestoresTheVolumeAndSavesBothTimes) {
  SettingsPanel& panel = Faded<SettingsPanel>("Settings");
  HudButton& sounds = Button("Sounds");
  HudButton& vibration = Button("Vibration");
  // The buttons and sprite names go in before the first frame, because that frame already puts the
  // "Music" sprite on the sound button without a click.
  panel._sounds = &sounds;
  panel._vibration = &vibration;
  panel._soundsOn = "Music";
  panel._soundsOff = "Cross";
  panel._vibrationOn = "Check";
  panel._vibrationOff = "Cross";
  world.Frame(0.01);
  EXPECT_FLOAT_EQ(Volume(), 1.f);
  EXPECT_EQ(SpriteOf(sounds), "Music");

  sounds.Click();
  EXPECT_FLOAT_EQ(Volume(), 0.f);
  EXPECT_EQ(SpriteOf(sounds), "Cross");
  EXPECT_THAT(store.GetString("data_key"), HasSubstr(R"("Sounds":false)"));
  // With the record deleted, the check after the second click can pass only if that click writes
  // it again.
  store.DeleteKey("data_key");

  sounds.Click();
  EXPECT_FLOAT_EQ(Volume(), 1.f);
  EXPECT_EQ(SpriteOf(sounds), "Music");
  EXPECT_THAT(store.GetString("data_key"), HasSubstr(R"("Sounds":true)")) << "saved again";

  vibration.Click();
  EXPECT_FALSE(save.Data.Vibration);
  EXPECT_EQ(SpriteOf(vibration), "Cross");
  EXPECT_THAT(store.GetString("data_key"), HasSubstr(R"("Vibration":false)"));
  EXPECT_FLOAT_EQ(Volume(), 1.f) << "vibration leaves the sound alone";
}

// The setting is changed before the panel's first frame, which is when it is applied. No buttons
// are assigned, so the panel must also start without them.
TEST_F(KitPanelsTest, AStoredSoundOffSilencesTheGameWhenThePanelStarts) {
  save.Data.Sounds = false;
  Faded<SettingsPanel>("Settings");
  world.Frame(0.01);
  EXPECT_FLOAT_EQ(Volume(), 0.f);
}

// Each panel kind closes with its close button.
template <class Panel>
class KitClosingPanel : public KitPanelsTest {};
using PanelKinds = ::testing::Types<SettingsPanel, ShopPanel, UpgradesPanel>;
TYPED_TEST_SUITE(KitClosingPanel, PanelKinds);

TYPED_TEST(KitClosingPanel, ItsCloseButtonHidesIt) {
  // The fixture is a dependent base here, so its members need "this->", and "template" makes the
  // compiler read the following "<" as an argument list.
  TypeParam& panel = this->template Faded<TypeParam>("Panel");
  HudButton& close = this->Button("Close");
  panel._close = &close;
  this->world.Frame(0.01);
  panel.ShowElement();
  close.Click();
  EXPECT_FALSE(panel.IsShowed);
  // No frame runs between the click and this check, so the alpha has to drop within the click
  // itself.
  EXPECT_FLOAT_EQ(panel._canvasGroup->alpha, 0.f);
}

class KitOpenerTest : public KitPanelsTest {
 protected:
  // The panel's member initializer runs before this body, so its address is ready to hand to the
  // opener. The hide trigger name is left unset, which the first test below relies on.
  KitOpenerTest() {
    Entity& e = world.CreateEntity("Opener");
    button = &e.AddComponent<HudButton>();
    animator = &e.AddComponent<Animator>();
    opener = &e.AddComponent<PanelOpener>();
    opener->_panel = &panel;
    opener->_useButtonAnimations = true;
    opener->_showPanelTriggerName = "Open";
    world.Frame(0.01);
  }
  ShopPanel& panel = Faded<ShopPanel>("Shop");
  HudButton* button = nullptr;
  Animator* animator = nullptr;
  PanelOpener* opener = nullptr;
};

TEST_F(KitOpenerTest, AnEmptyHideTriggerFiresNothingOnClosingButTheShowTriggerFiresOnOpening) {
  button->Click();
  EXPECT_TRUE(panel.IsShowed);
  // Consuming also clears the trigger. Left pending, it would make the check after the second
  // click see "Open" again.
  EXPECT_TRUE(animator->ConsumeTrigger("Open"));
  button->Click();
  EXPECT_FALSE(panel.IsShowed);
  EXPECT_FALSE(animator->ConsumeTrigger("Open")) << "a hide under way fires the (empty) hide trigger";
}

// The first click leaves "Open" pending and the second fires "Close". With animations off the
// third click still shows the panel, so the flag governs the triggers and not the toggle.
TEST_F(KitOpenerTest, TheHideTriggerFiresWhileThePanelCloses) {
  opener->_hidePanelTriggerName = "Close";
  button->Click();
  button->Click();
  EXPECT_TRUE(animator->ConsumeTrigger("Close"));
  opener->_useButtonAnimations = false;
  button->Click();
  EXPECT_TRUE(panel.IsShowed);
  EXPECT_TRUE(animator->ConsumeTrigger("Open")) << "only the first opening fired it";
  EXPECT_FALSE(animator->ConsumeTrigger("Open"));
}

// Stands in for a browser: it notes the address and reports success. It keeps a reference to the
// caller's list, so that list must outlive every Open call.
class RecordingOpener final : public UrlOpener {
 public:
  explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
  bool Open(const std::string& url, std::string&) override {
    opened_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string>& opened_;
};

TEST_F(KitPanelsTest, LinkAndAnimatedButtonsActOnClick) {
  std::vector<std::string> opened;
  // The recorder is installed before the click, and ownership of it passes to the web pages
  // service.
  OfflineServices::Of(world).webPages().SetOpener(std::make_unique<RecordingOpener>(opened));
  Entity& linkEntity = world.CreateEntity("Link");
  HudButton& link = linkEntity.AddComponent<HudButton>();
  linkEntity.AddComponent<ButtonLink>()._url = "https://freshstand.example/help";
  Entity& animated = world.CreateEntity("Animated");
  HudButton& bounce = animated.AddComponent<HudButton>();
  Animator& animator = animated.AddComponent<Animator>();
  animated.AddComponent<ButtonAnimations>()._triggerName = "Bounce";
  world.Frame(0.01);
  link.Click();
  bounce.Click();
  EXPECT_THAT(opened, ElementsAre("https://freshstand.example/help"));
  EXPECT_TRUE(animator.ConsumeTrigger("Bounce"));
}

// ---------------------------------------------------------------- progress bars

struct BarTextCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // or underscores.
  const char* name;
  const char* format;
  bool healthBar;
  bool useText;
  float value;
  float max;
  const char* text;
};

class KitBarText : public KitPanelsTest, public ::testing::WithParamInterface<BarTextCase> {};

TEST_P(KitBarText, ShowsTheWholeValueInItsFormat) {
  const BarTextCase& c = GetParam();
  Entity& e = world.CreateEntity("Bar");
  // A fill method is set before the bar's first frame.
  e.AddComponent<HudImage>().fillMethod = FillMethod::Horizontal;
  ProgressBar& bar = e.AddComponent<ProgressBar>();
  bar._useText = c.useText;
  bar._text = &world.CreateEntity("Text").AddComponent<HudText>();
  bar._textFormat = c.format;
  bar._isHealthBar = c.healthBar;
  world.Frame(0.01);
  bar.SetProgress(c.value, c.max);
  EXPECT_EQ(bar._text->text, c.text);
}

// 3.7 gives "3", so the value is cut to a whole number and not rounded. 250 of 100 shows "100",
// held to the max, and with text off the label stays empty.
INSTANTIATE_TEST_SUITE_P(
    Formats, KitBarText,
    ::testing::Values(BarTextCase{"DefaultFormat", "{0}text", false, true, 3.7f, 10, "3text"},
                      BarTextCase{"HealthBarShowsTheMax", "{0}/{1}", true, true, 42, 100, "42/100"},
                      BarTextCase{"ValueKeptWithinTheMax", "{0}", false, true, 250, 100, "100"},
                      BarTextCase{"NoTextWhenItIsOff", "{0}", false, false, 5, 10, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The plain bar starts 200 wide at x 10 with a centred pivot, so its left edge is at 10 - 100 =
// -90. At 1 of 4 it is 50 wide, and its position must move to -65 to keep that edge, as -65 - 25 =
// -90.
TEST_F(KitPanelsTest, AFilledBarFillsAndAPlainOneIsCutFromTheRight) {
  Entity& filled = world.CreateEntity("Filled");
  HudImage& fill = filled.AddComponent<HudImage>();
  fill.fillMethod = FillMethod::Vertical;
  ProgressBar& filledBar = filled.AddComponent<ProgressBar>();
  Entity& plain = world.CreateEntity("Plain");
  HudImage& line = plain.AddComponent<HudImage>();
  line.sizeDelta = {200.f, 20.f};
  line.anchoredPosition = {10.f, 0.f};
  ProgressBar& plainBar = plain.AddComponent<ProgressBar>();
  world.Frame(0.01);
  // The full width is taken from the image on the first frame, so the size has to be set before
  // then.
  EXPECT_FLOAT_EQ(plainBar._width, 200.f);

  filledBar.SetProgress(1, 4);
  plainBar.SetProgress(1, 4);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(line.sizeDelta.x, 50.f);
  EXPECT_FLOAT_EQ(line.anchoredPosition.x - line.sizeDelta.x * line.pivot.x, 10.f - 100.f)
      << "left edge stays";

  // A negative value is held at zero, which leaves the line with no width.
  plainBar.SetProgress(-3, 4);
  EXPECT_FLOAT_EQ(plainBar._value, 0.f);
  EXPECT_FLOAT_EQ(line.sizeDelta.x, 0.f);
  plainBar.SetProgress(1, 0);
  EXPECT_FLOAT_EQ(plainBar._value, 0.f) << "the value follows a smaller max";

  // Showing the bar empties the fill that stood at 0.25, so progress has to be set after showing,
  // not before.
  filledBar.ShowElement();
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.f) << "showing resets the look";
}

// The first _value items get the unlocked icon and the others the locked one: 1 of 3 gives Star,
// Ring, Ring. A progress of 7 is held to the max and unlocks all three, and a reset locks them all
// again.
TEST_F(KitPanelsTest, ABarOfItemsShowsTheFirstOnesUnlocked) {
  ProgressBarWithItems& bar = world.CreateEntity("Pips").AddComponent<ProgressBarWithItems>();
  for (int i = 0; i < 3; ++i) bar._items.emplace_back(&world.CreateEntity("Pip").AddComponent<HudImage>());
  bar._unlockedItemIcon = "Star";
  bar._lockedItemIcon = "Ring";
  bar._value = 1;
  world.Frame(0.01);
  // Reads the sprites afresh at each call, so one helper serves the checks before and after every
  // change.
  const auto sprites = [&] {
    std::vector<std::string> s;
    for (const Handle<HudImage>& item : bar._items) s.push_back(item->sprite);
    return s;
  };
  EXPECT_THAT(sprites(), ElementsAre("Star", "Ring", "Ring"));
  bar.SetProgress(7);
  EXPECT_EQ(bar._value, bar.GetMaxValue());
  EXPECT_THAT(sprites(), ElementsAre("Star", "Star", "Star"));
  bar.ResetValues();
  EXPECT_THAT(sprites(), ElementsAre("Ring", "Ring", "Ring"));
}

}  // namespace
}  // namespace freshstand
