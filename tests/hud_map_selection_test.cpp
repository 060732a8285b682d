// The map selection: the map panel's buttons, the enter panel, the change of
// map (the ice-cream parlour behind its loading screen after 5 s, any other at
// once, the loaded one not at all), the map tutorial that the juice map's step
// 30 opens, and the way back to a map with its progress.
#include <gtest/gtest.h>

#include <string>

#include "core/global_data.hpp"
#include "core/map/game_manager.hpp"
#include "core/map/map_hud.hpp"
#include "core/map/map_scenes.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/hud/hud_widgets.hpp"

namespace freshstand {
namespace {

using testing::MapRuntime;
using testing::MapText;

// Runs the map selection on small scripted maps through its own buttons and checks which panels
// show, which map is loaded and what was stored. A test enters a map by index, clicks from the map
// panel to the enter panel, then advances frames or seconds before it looks at the loaded map. The
// array's order is the order in which the rig holds the maps, so Map1 to Map3, CurrentMapToGo and
// MapScenes::MapIndex() share its numbers, with 1 for the juice map. A change of map replaces the
// entities, so the helpers look them up again by path on each call.
constexpr const char* kMapNames[] = {"Splash", "JuiceMap", "IceCreamMap", "FruitMap"};

// A map with its manager and the map selection's pieces.
std::string MapWithSelection(const char* name) {
  // The three selectable maps share this tree and differ in name alone, so a test can go on
  // choosing from whichever map it has reached. The order of MapsPanelData matters: its third
  // entry belongs to button Map3 and leads to map index 3.
  return MapText(name, R"(
    { "name": "MapManager", "components": {
        "InstanceManager": { "uIManager": ".", "storeManager": "." }, "StoreManager": {},
        "GameManager": { "AdsTimeInSec": 60 }, "DataHandler": {},
        "MapHud": {
          "MapPanel": "UI/MapPanel", "EnterMapPanel": "UI/Enter", "EnterButton": "UI/Enter/Go",
          "MapIconImage": "UI/Enter/Icon", "MapNameText": "UI/Enter/Name", "MapTutorialHand": "UI/MapPanel/Hand",
          "AnimatedScreen": "UI/Loading", "CloseButtonForMap": "UI/MapPanel/Close",
          "CloseButtonForMapEnter": "UI/Enter/Close", "TextNewMapForMapEnter": "UI/Enter/NewMap",
          "MapPanelButton": "UI/MapButton",
          "MapsPanelData": [
            { "MapName": "Juice Bar", "MapIconImage": "Circle", "MapButton": "UI/MapPanel/Map1" },
            { "MapName": "Ice-Cream Parlour", "MapIconImage": "Gem", "MapButton": "UI/MapPanel/Map2" },
            { "MapName": "Fruit Market", "MapIconImage": "Star", "MapButton": "UI/MapPanel/Map3" } ] } } },
    { "name": "UI", "components": { "Canvas": {} }, "children": [
        { "name": "MapButton", "components": { "HudButton": {} } },
        { "name": "MapPanel", "active": false, "children": [
            { "name": "Map1", "components": { "HudButton": {} } },
            { "name": "Map2", "components": { "HudButton": {} } },
            { "name": "Map3", "components": { "HudButton": {} } },
            { "name": "Hand", "active": false, "components": { "HudImage": {} } },
            { "name": "Close", "components": { "HudButton": {} } } ] },
        { "name": "Enter", "active": false, "children": [
            { "name": "NewMap", "components": { "HudText": {} } },
            { "name": "Icon", "components": { "HudImage": {} } },
            { "name": "Name", "components": { "HudText": {} } },
            { "name": "Go", "components": { "HudButton": {} } },
            { "name": "Close", "components": { "HudButton": {} } } ] },
        { "name": "Loading", "active": false, "children": [
            { "name": "Fill", "components": { "HudImage": { "fillMethod": "Horizontal" } } } ] } ] })");
}

class MapSelectionTest : public ::testing::Test {
 protected:
  // The step is stored before the load so that the map comes up with it. Leaving out the argument
  // stores 0, which resets progress an earlier entry left. A failed ASSERT returns from this
  // helper alone, and the test body carries on.
  void Enter(int index, int step = 0) {
    GlobalData::SetCurrentStepNumber(kMapNames[index], step);
    ASSERT_TRUE(rt.Load(index));
    rt.Frames(1);
  }
  // The path must name an entity of the map now loaded, since the result is dereferenced at once.
  Entity& At(const char* path) const { return *rt.world.FindPath(path); }
  HudButton& Button(const char* path) const { return *At(path).GetComponent<HudButton>(); }
  MapHud& Hud() const { return *At("MapManager").GetComponent<MapHud>(); }
  // Opens the map panel with the map button, picks map `index` and presses "Play".
  void Choose(int index) {
    Button("UI/MapButton").Click();
    // The joined string is a temporary that lives to the end of the whole expression, so its
    // pointer is still valid during the lookup.
    Button(("UI/MapPanel/Map" + std::to_string(index)).c_str()).Click();
    Button("UI/Enter/Go").Click();
  }

  // Position in this list is the map index. The splash entry fills 0 and has no selection, which
  // is why the tests start from 1 or higher.
  MapRuntime rt{{MapText("Splash", ""), MapWithSelection("JuiceMap"), MapWithSelection("IceCreamMap"),
                 MapWithSelection("FruitMap")}};
};

TEST_F(MapSelectionTest, ChoosingAMapOffersItOnTheEnterPanel) {
  Enter(1);
  Button("UI/MapButton").Click();
  EXPECT_TRUE(At("UI/MapPanel").activeSelf());
  Button("UI/MapPanel/Map3").Click();
  EXPECT_TRUE(At("UI/Enter").activeSelf());
  EXPECT_EQ(At("UI/Enter/Name").GetComponent<HudText>()->text, "Fruit Market");
  EXPECT_EQ(At("UI/Enter/Icon").GetComponent<HudImage>()->sprite, "Star");
  // Picking a map only records the target; the load waits for the enter panel's Go button.
  EXPECT_EQ(Hud().CurrentMapToGo, 3);
  EXPECT_TRUE(At("UI/Enter/NewMap").GetComponent<HudText>()->text.empty())
      << "the new-map text is the tutorial's";
  Button("UI/Enter/Close").Click();
  EXPECT_FALSE(At("UI/Enter").activeSelf());
  Button("UI/MapPanel/Close").Click();
  EXPECT_FALSE(At("UI/MapPanel").activeSelf());
}

TEST_F(MapSelectionTest, ChoosingTheLoadedMapClosesThePanelsAndLoadsNothing) {
  Enter(1);
  // The handle turns false when its component is destroyed. A reload of map 1 would leave
  // MapIndex() at 1, so the index alone could not reveal it.
  const Handle<MapHud> hud(&Hud());
  Choose(1);
  EXPECT_FALSE(At("UI/MapPanel").activeSelf());
  EXPECT_FALSE(At("UI/Enter").activeSelf());
  // Six seconds outlast the 5 s loading delay, so a load that was merely postponed would show up
  // too.
  rt.RunFor(6);
  EXPECT_TRUE(hud) << "the map was not loaded again";
  EXPECT_EQ(MapScenes::MapIndex(), 1);
}

TEST_F(MapSelectionTest, TheIceCreamMapLoadsAfterItsLoadingScreenAndAnyOtherAtOnce) {
  struct Case {
    int from;
    int to;
    double delay;
  };
  // The delay follows the destination, not the map being left: 1 to 2 and 3 to 2 wait, while 2 to
  // 1 is immediate. All rows share one rig, and Enter loads the starting map anew for each.
  for (const Case& c : {Case{1, 2, 5.0}, Case{2, 1, 0.0}, Case{1, 3, 0.0}, Case{3, 2, 5.0}}) {
    SCOPED_TRACE("map " + std::to_string(c.from) + " to map " + std::to_string(c.to));
    // The key carries the name of the map being left, for example MapTutorialFruitMap for the row
    // from 3 to 2.
    rt.store.SetInt(std::string("MapTutorial") + kMapNames[c.from], 1);  // the second map's button is open
    Enter(c.from);
    Choose(c.to);
    EXPECT_EQ(At("UI/Loading").activeSelf(), c.delay > 0)
        << "the loading screen shows for the ice-cream parlour";
    if (c.delay > 0) {
      // This stops at 4.9 s, with the old map still loaded and the bar nearly full; the 0.2 s
      // below reach 5.1 s, just past the change.
      rt.RunFor(c.delay - 0.1);
      EXPECT_EQ(MapScenes::MapIndex(), c.from);
      EXPECT_GT(At("UI/Loading/Fill").GetComponent<HudImage>()->fillAmount(), 0.9f);
      rt.RunFor(0.2);
    } else {
      rt.Frames(1);
    }
    EXPECT_EQ(MapScenes::MapIndex(), c.to);
  }
}

TEST_F(MapSelectionTest, AMapChosenAgainComesBackWithItsProgress) {
  Enter(1, 22);
  GlobalData::SetCash(345);
  Choose(3);
  rt.Frames(1);
  ASSERT_EQ(MapScenes::MapIndex(), 3);
  // The return goes through the buttons rather than Enter, which would store the step again and
  // make the check on 22 meaningless.
  Choose(1);
  rt.Frames(1);
  ASSERT_EQ(MapScenes::MapIndex(), 1);
  EXPECT_EQ(GlobalData::GetCurrentStepNumber("JuiceMap"), 22);
  EXPECT_EQ(GlobalData::Cash(), 345);
}

TEST_F(MapSelectionTest, InTheMapTutorialOnlyTheSecondMapsButtonIsEnabled) {
  Enter(1);
  // Called directly, so the mode is tested apart from the step that normally triggers it.
  GameManager::instance->OpenMapTurorial();
  EXPECT_TRUE(At("UI/MapPanel").activeSelf());
  EXPECT_FALSE(Button("UI/MapPanel/Map1").interactable);
  EXPECT_TRUE(Button("UI/MapPanel/Map2").interactable);
  EXPECT_FALSE(Button("UI/MapPanel/Map3").interactable);
  EXPECT_TRUE(At("UI/MapPanel/Hand").activeSelf());
  EXPECT_FALSE(Hud().isMapTutorial) << "the mode lasts one opening";

  Button("UI/MapPanel/Map1").Click();
  EXPECT_FALSE(At("UI/Enter").activeSelf()) << "a disabled button does nothing";
  Button("UI/MapPanel/Map2").Click();
  EXPECT_FALSE(At("UI/MapPanel/Hand").activeSelf());
  HudText& text = *At("UI/Enter/NewMap").GetComponent<HudText>();
  // Half a second falls in the middle of the typing, so the text is neither empty nor complete;
  // 0.6 s more make 1.1 s, past the end.
  rt.RunFor(0.5);
  EXPECT_FALSE(text.text.empty());
  EXPECT_LT(text.text.size(), std::string(MapHud::kNewMapText).size()) << "typed out over a second";
  rt.RunFor(0.6);
  EXPECT_EQ(text.text, MapHud::kNewMapText);
}

TEST_F(MapSelectionTest, OutsideTheTutorialTheSecondMapOpensOnceTheJuiceMapReachedTheMapStep) {
  for (const bool reached : {false, true}) {
    SCOPED_TRACE(reached ? "map step reached" : "map step not reached");
    rt.store.SetInt("MapTutorialJuiceMap", reached ? 1 : 0);
    Enter(1);
    // Map3 is disabled before the panel opens. Opening outside the tutorial must change the second
    // button alone, so Map3 stays disabled and Map1 stays enabled.
    Button("UI/MapPanel/Map3").interactable = false;  // a button's own state stays
    Button("UI/MapButton").Click();
    EXPECT_EQ(Button("UI/MapPanel/Map2").interactable, reached);
    EXPECT_TRUE(Button("UI/MapPanel/Map1").interactable);
    EXPECT_FALSE(Button("UI/MapPanel/Map3").interactable);
  }
}

TEST_F(MapSelectionTest, TheJuiceMapsStepThirtyOpensTheMapTutorialOnce) {
  Enter(1, 29);
  rt.Frames(2);
  EXPECT_FALSE(At("UI/MapPanel").activeSelf());
  // The step changes while the map is running, with no reload, and one frame is enough for the map
  // to notice it.
  GlobalData::SetCurrentStepNumber("JuiceMap", 30);
  rt.Frames(1);
  EXPECT_TRUE(At("UI/MapPanel").activeSelf());
  EXPECT_TRUE(At("UI/MapPanel/Hand").activeSelf());
  EXPECT_FALSE(Button("UI/MapPanel/Map1").interactable);
  EXPECT_EQ(rt.store.GetInt("MapTutorialJuiceMap"), 1);

  // Loaded at step 30 again, but the flag stored by the first opening now holds the panel back.
  Enter(1, 30);
  rt.Frames(2);
  EXPECT_FALSE(At("UI/MapPanel").activeSelf()) << "once per map";

  // This test never stores the ice-cream map's own flag, so it is the choice of map that keeps the
  // panel closed here.
  Enter(2, 30);
  rt.Frames(2);
  EXPECT_FALSE(At("UI/MapPanel").activeSelf()) << "only the juice map leads on";
}

TEST_F(MapSelectionTest, QuittingEndsTheRun) {
  Enter(1);
  EXPECT_FALSE(rt.world.quitRequested());
  Hud().OnQuitYes();
  EXPECT_TRUE(rt.world.quitRequested());
}

}  // namespace
}  // namespace freshstand
