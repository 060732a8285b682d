// HUD layout: anchors, pivots and canvas scaling put every element where it
// belongs at any window size and aspect ratio; hidden elements are not laid
// out; the attention punch moves an element and its children, then settles.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/hud/canvas_group.hpp"
#include "platform/hud/hud.hpp"
#include "platform/hud/hud_demo.hpp"
#include "platform/hud/hud_layout_check.hpp"
#include "platform/hud/hud_map_types.hpp"
#include "platform/maps/map_loader.hpp"

namespace freshstand {
namespace {

std::string Describe(const ScreenRect& r) {
  return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ")-(" + std::to_string(r.max.x) +
         ", " + std::to_string(r.max.y) + ")";
}

TEST(HudLayout, DemoFitsOnScreenAtEverySize) {
  struct Case {
    const char* name;
    glm::ivec2 screen;
  };
  const Case cases[] = {
      {"full HD landscape", {1920, 1080}},
      {"phone portrait", {1080, 2340}},
      {"4:3 window", {1024, 768}},
  };
  for (const Case& c : cases) {
    // Each size gets its own world, since there is one Hud per world and a second demo would join
    // the first.
    World world;
    Hud& hud = Hud::Of(world);
    hud.SetScreenSize(c.screen);
    BuildHudDemo(hud);
    hud.Layout();
    const ScreenRect screen{{0.f, 0.f}, glm::vec2(c.screen)};
    // Guards the loop below, which would pass without checking anything on an empty list.
    ASSERT_GT(hud.drawList().size(), 20u) << c.name;
    for (const HudElement* e : hud.drawList()) {
      const std::string path = e->entity().Path();
      EXPECT_TRUE(e->screenRect().Inside(screen))
          << c.name << ": " << path << " at " << Describe(e->screenRect());
      // A rectangle shrunk to nothing could still lie inside the screen, so the size is checked
      // separately.
      EXPECT_GT(e->screenRect().size().x, 0.f) << c.name << ": " << path;
      EXPECT_GT(e->screenRect().size().y, 0.f) << c.name << ": " << path;
    }
    // The corners stay the corners whatever the aspect ratio.
    const ScreenRect cash = hud.Find("HudDemo/Cash")->screenRect();
    const ScreenRect settings = hud.Find("HudDemo/Settings")->screenRect();
    EXPECT_LT(cash.max.x, screen.size().x * 0.5f) << c.name;
    EXPECT_GT(settings.min.x, screen.size().x * 0.5f) << c.name;
    EXPECT_LT(cash.max.y, screen.size().y * 0.25f) << c.name;
    // The 40 is a margin in reference pixels, so the canvas scale turns it into screen pixels
    // before it's taken off the right edge; one pixel of slack is allowed.
    EXPECT_NEAR(settings.max.x, screen.size().x - 40.f * hud.Find<Canvas>("HudDemo")->ScaleFor(screen.size()),
                1.f)
        << c.name;
  }
}

// Each expected scale but the constant one comes from two ratios, screen width and height over the
// reference. Expand takes the smaller, Shrink the larger: 1080x2340 gives 1080/1920 = 0.5625 and
// 2340/1080 = 2.1667. Halfway matching takes sqrt(0.5 * 2) = 1, where a plain average would give
// 1.25. Turned, the same portrait screen gives 1080/1080 = 1 and 2340/1920 = 1.21875.
TEST(HudLayout, CanvasScaleModes) {
  struct Case {
    const char* name;
    CanvasScaleMode mode;
    float match;
    glm::vec2 screen;
    float scale;
    bool followOrientation = false;
  };
  const Case cases[] = {
      {"expand, wide screen", CanvasScaleMode::Expand, 0, {3840, 1080}, 1.f},
      {"expand, portrait", CanvasScaleMode::Expand, 0, {1080, 2340}, 0.5625f},
      {"shrink, portrait", CanvasScaleMode::Shrink, 0, {1080, 2340}, 2.1667f},
      {"match width", CanvasScaleMode::MatchWidthOrHeight, 0, {960, 2000}, 0.5f},
      {"match height", CanvasScaleMode::MatchWidthOrHeight, 1, {960, 2160}, 2.f},
      {"match halfway is the geometric mean", CanvasScaleMode::MatchWidthOrHeight, 0.5f, {960, 2160}, 1.f},
      {"constant", CanvasScaleMode::ConstantPixelSize, 0, {640, 480}, 1.f},
      // Held upright, the screen reads the reference turned: 1080x1920.
      {"expand, portrait, turned", CanvasScaleMode::Expand, 0, {1080, 2340}, 1.f, true},
      {"expand, phone, turned", CanvasScaleMode::Expand, 0, {720, 1280}, 0.6667f, true},
      {"shrink, portrait, turned", CanvasScaleMode::Shrink, 0, {1080, 2340}, 1.21875f, true},
      {"match width, turned", CanvasScaleMode::MatchWidthOrHeight, 0, {960, 2000}, 0.8889f, true},
      {"landscape is not turned", CanvasScaleMode::Expand, 0, {1024, 768}, 0.5333f, true},
      {"a square screen is not turned", CanvasScaleMode::Expand, 0, {1000, 1000}, 0.5208f, true},
  };
  World world;
  Canvas& canvas = world.CreateEntity("C").AddComponent<Canvas>();
  canvas.referenceResolution = {1920, 1080};
  for (const Case& c : cases) {
    // Every row sets all three fields, as the canvas is shared and would keep the values of the
    // row before.
    canvas.scaleMode = c.mode;
    canvas.matchWidthOrHeight = c.match;
    canvas.followOrientation = c.followOrientation;
    EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-3f) << c.name;
  }
}

class HudTree : public ::testing::Test {
 protected:
  // Lays nothing out itself, so a test can place the panel and the label first and then call
  // Layout with the size it wants.
  HudTree() : hud(Hud::Of(world)) {
    Entity& root = world.CreateEntity("UI");
    canvas = &root.AddComponent<Canvas>();
    canvas->referenceResolution = {1000, 500};
    panelEntity = &world.CreateEntity("Panel", &root);
    panel = &panelEntity->AddComponent<HudPanel>();
    label = &world.CreateEntity("Label", panelEntity).AddComponent<HudText>();
  }
  World world;
  Hud& hud;
  Canvas* canvas = nullptr;
  Entity* panelEntity = nullptr;
  HudPanel* panel = nullptr;
  HudText* label = nullptr;
};

TEST_F(HudTree, AnchorsPivotAndMarginsScaleWithTheCanvas) {
  // Bottom-right corner, 20 px in from both edges; the label fills it less 10 px margins.
  panel->Place({1.f, 1.f}, {-20.f, -20.f}, {200.f, 100.f});
  label->Stretch(10.f, 10.f, 10.f, 10.f);
  // Scale 2: the panel's far corner is (2000 - 40, 1000 - 40) = (1960, 960), and its size of
  // 400x200 puts the near one at (1560, 760). The label's margins of 20 then give (1580, 780) to
  // (1940, 940).
  hud.Layout({2000, 1000});  // twice the reference resolution
  EXPECT_EQ(panel->screenRect().min, glm::vec2(1560, 760));
  EXPECT_EQ(panel->screenRect().max, glm::vec2(1960, 960));
  EXPECT_EQ(label->screenRect().min, glm::vec2(1580, 780));
  EXPECT_EQ(label->screenRect().max, glm::vec2(1940, 940));
  EXPECT_FLOAT_EQ(label->drawScale().y, 2.f);
}

TEST_F(HudTree, HiddenElementsAreNotLaidOutOrHit) {
  panel->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
  HudButton& button = world.CreateEntity("Button", panelEntity).AddComponent<HudButton>();
  button.Stretch();
  hud.Layout({1000, 500});
  ASSERT_EQ(hud.PointerTargetAt({500, 250}), &button);
  EXPECT_TRUE(label->shown());

  panelEntity->SetActive(false);
  // Without a size, Layout keeps the one given last, here 1000x500.
  hud.Layout();
  EXPECT_FALSE(panel->shown());
  EXPECT_FALSE(label->shown());
  EXPECT_EQ(hud.PointerTargetAt({500, 250}), nullptr);
  EXPECT_EQ(hud.drawList().size(), 1u);  // only the canvas

  panelEntity->SetActive(true);
  // Only the component is switched off while its entity stays active; that is enough to take the
  // canvas and all below it off the list.
  canvas->SetEnabled(false);
  hud.Layout();
  EXPECT_TRUE(hud.drawList().empty());
}

// The layout keeps its walk of a tree until the tree changes: every kind of
// change after a first layout shows in the next one.
TEST(HudLayout, EveryChangeToTheTreeShowsInTheNextLayout) {
  // Members are built in this order: the world first, then the HUD and the entities, each parent
  // ahead of its children. The components come in the constructor body, which leaves `group`
  // without one.
  struct Tree {
    World world;
    Hud& hud = Hud::Of(world);
    Entity& root = world.CreateEntity("UI");
    Entity& panel = world.CreateEntity("Panel", &root);
    Entity& label = world.CreateEntity("Label", &panel);
    Entity& group = world.CreateEntity("Group", &panel);  // no element of its own
    Tree() {
      root.AddComponent<Canvas>().referenceResolution = {1000, 500};
      panel.AddComponent<HudPanel>().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
      label.AddComponent<HudText>().Place({0.f, 0.f}, {10, 10}, {50, 20});
    }
    // Paths in drawing order, so comparing the lists checks the order as well as who is drawn.
    std::vector<std::string> Drawn() const {
      std::vector<std::string> paths;
      for (const HudElement* e : hud.drawList()) paths.push_back(e->entity().Path());
      return paths;
    }
  };
  struct Case {
    const char* name;
    std::function<void(Tree&)> before;  // ahead of the first layout
    std::function<void(Tree&)> change;
    std::vector<std::string> drawn;
    std::function<void(Tree&)> check;
  };
  const auto nothing = [](Tree&) {};
  // Moving the label to the root puts it at (10, 10), where under the panel, whose corner is (400,
  // 200), it stood at (410, 210); it also comes last among its new siblings. The label turned
  // canvas is expected to reach (1000, 500): a canvas covers the screen, whatever size its parent
  // has.
  const Case cases[] = {
      {"a child added under a laid-out element",
       nothing,
       [](Tree& t) { t.world.CreateEntity("Badge", &t.label).AddComponent<HudImage>(); },
       {"UI", "UI/Panel", "UI/Panel/Label", "UI/Panel/Label/Badge"},
       nothing},
      {"an element added to a laid-out entity",
       nothing,
       [](Tree& t) { t.group.AddComponent<HudPanel>(); },
       {"UI", "UI/Panel", "UI/Panel/Label", "UI/Panel/Group"},
       nothing},
      {"a hidden child shown",
       [](Tree& t) { t.label.SetActive(false); },
       [](Tree& t) { t.label.SetActive(true); },
       {"UI", "UI/Panel", "UI/Panel/Label"},
       nothing},
      {"an element hidden with its parent",
       nothing,
       [](Tree& t) { t.panel.SetActive(false); },
       {"UI"},
       nothing},
      {"an element moved to another parent",
       nothing,
       [](Tree& t) { t.label.SetParent(&t.root, false); },
       {"UI", "UI/Panel", "UI/Label"},
       [](Tree& t) { EXPECT_EQ(t.label.GetComponent<HudText>()->screenRect().min, glm::vec2(10, 10)); }},
      {"an element's component destroyed",
       nothing,
       [](Tree& t) { t.world.Destroy(*t.label.GetComponent<HudText>()); },
       {"UI", "UI/Panel"},
       nothing},
      {"an entity destroyed", nothing, [](Tree& t) { t.world.Destroy(t.panel); }, {"UI"}, nothing},
      {"a canvas group added above",
       nothing,
       [](Tree& t) { t.panel.AddComponent<HudCanvasGroup>().alpha = 0.5f; },
       {"UI", "UI/Panel", "UI/Panel/Label"},
       [](Tree& t) { EXPECT_FLOAT_EQ(t.label.GetComponent<HudText>()->groupAlpha(), 0.5f); }},
      {"a child made a canvas of its own",
       nothing,
       [](Tree& t) { t.label.AddComponent<Canvas>(); },
       {"UI", "UI/Panel", "UI/Panel/Label"},
       [](Tree& t) {
         EXPECT_EQ(t.label.GetComponent<HudElement>()->screenRect().max, glm::vec2(1000, 500));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tree tree;
    c.before(tree);
    // This first layout makes the walk that could go stale; the change has to come after it, or
    // the second layout would have nothing old to replace.
    tree.hud.Layout({1000, 500});
    c.change(tree);
    tree.hud.Layout();
    EXPECT_EQ(tree.Drawn(), c.drawn);
    c.check(tree);
  }
}

TEST_F(HudTree, LaterSiblingsAreOnTop) {
  HudButton& below = world.CreateEntity("Below", panelEntity).AddComponent<HudButton>();
  HudButton& above = world.CreateEntity("Above", panelEntity).AddComponent<HudButton>();
  panel->Stretch();
  below.Stretch();
  above.Stretch();
  hud.Layout({1000, 500});
  // Both buttons cover the panel, and so the point; the one created later wins, and hiding it
  // uncovers the other.
  EXPECT_EQ(hud.PointerTargetAt({10, 10}), &above);
  above.entity().SetActive(false);
  hud.Layout();
  EXPECT_EQ(hud.PointerTargetAt({10, 10}), &below);
}

TEST_F(HudTree, PunchSwellsAndShakesThenSettlesAndRestarts) {
  panel->Place({0.f, 0.f}, {100, 100}, {200, 100});
  // With the pivot in the middle, the anchored point (100, 100) is the panel's centre and its rest
  // rectangle is (0, 50) to (200, 150).
  panel->pivot = {0.5f, 0.5f};
  label->Stretch();
  HudPunch& punch = panelEntity->AddComponent<HudPunch>();
  hud.Layout({1000, 500});
  const ScreenRect rest = label->screenRect();

  punch.Play();
  world.Frame(0.05);
  hud.Layout();
  EXPECT_TRUE(punch.isPlaying());
  // The child moves with its parent: the layout rectangle stays, the drawn one changes.
  EXPECT_EQ(label->layoutRect().min, rest.min);
  EXPECT_NE(label->screenRect().min, rest.min);
  EXPECT_GT(label->screenRect().size().x, rest.size().x);

  // The result isn't checked: whether the punch is still playing or not, the next Play has to set
  // its clock back to 0.
  world.RunUntil([&] { return !punch.isPlaying(); }, 0.3);
  punch.Play();  // restarting mid-way begins again
  EXPECT_EQ(punch.elapsed(), 0);
  ASSERT_TRUE(world.RunUntil([&] { return !punch.isPlaying(); }, 1.0));
  hud.Layout();
  // Exact equality, so the settled punch may leave no remainder of its swelling or shaking behind.
  EXPECT_EQ(label->screenRect().min, rest.min);
  EXPECT_EQ(label->screenRect().max, rest.max);
}

TEST_F(HudTree, APanelTooLargeForItsScreenShrinksWithWhatItHoldsAndStaysWhole) {
  // Made for the landscape reference, 800 of its 1000 wide; the label fills it less 10 px margins.
  panel->Place({0.5f, 0.5f}, {0.f, 0.f}, {800.f, 200.f});
  label->Stretch(10.f, 10.f, 10.f, 10.f);
  label->fontSize = 40.f;
  // Upright 400x800 reads the reference turned (500x1000): 0.8 screen pixels each, so the
  // panel would be 640 wide on 400 and shrinks by 0.625 around its anchor.
  hud.Layout({400, 800});
  // At 0.8 the panel is 640x160; times 0.625 that is 400x100, centred on (200, 400), hence y from
  // 350 to 450.
  EXPECT_EQ(panel->layoutRect().min, glm::vec2(0, 350)) << Describe(panel->layoutRect());
  EXPECT_EQ(panel->layoutRect().max, glm::vec2(400, 450)) << Describe(panel->layoutRect());
  EXPECT_FLOAT_EQ(panel->fitScale(), 0.625f);
  // 10 reference pixels times 0.8 times 0.625 make 5, and the same product without the margin,
  // 0.5, is the label's scale.
  EXPECT_EQ(label->layoutRect().min, glm::vec2(5, 355)) << "its margins shrink with it";
  EXPECT_FLOAT_EQ(label->canvasScale(), 0.5f) << "and so does its text";
  // On the landscape screen it was made for it keeps its size.
  hud.Layout({1000, 500});
  // The same tree is laid out again, so a shrink left over from the upright screen would show
  // here.
  EXPECT_EQ(panel->layoutRect().size(), glm::vec2(800, 200));
  EXPECT_FLOAT_EQ(panel->fitScale(), 1.f);
}

TEST_F(HudTree, AnElementPushedPastItsParentsEdgeIsMovedBackUnlessPinnedToTheWorld) {
  // Top-right corner, 100 past the right edge and 50 above the top.
  panel->Place({1.f, 0.f}, {100.f, -50.f}, {200.f, 100.f});
  label->Stretch(-30.f, 0.f, -30.f, 0.f);  // a glow wider than its panel stays as drawn
  hud.Layout({1000, 500});
  // Unmoved, the panel would be (900, -50) to (1100, 50); it slides left by 100 and down by 50 and
  // keeps its size. The label then starts 30 further left, at 770, and reaches past the right edge
  // of the screen without being moved.
  EXPECT_EQ(panel->layoutRect().min, glm::vec2(800, 0)) << Describe(panel->layoutRect());
  EXPECT_EQ(label->layoutRect().min, glm::vec2(770, 0)) << "stretched axes keep their margins";
  panel->keepInside = false;
  hud.Layout();
  EXPECT_EQ(panel->layoutRect().min, glm::vec2(900, -50)) << Describe(panel->layoutRect());
}

TEST_F(HudTree, LayoutProblemsNameTheCutTheOverlappingAndTheUnreadable) {
  // Joins every problem into one text, so an empty string means none were found and a failure
  // prints all of them.
  const auto names = [&] {
    std::string all;
    for (const std::string& p : FindLayoutProblems(hud)) all += p + "\n";
    return all;
  };
  label->Stretch();
  label->text = "Hello";
  panel->Place({0.f, 0.f}, {20.f, 20.f}, {300.f, 100.f});
  HudPanel& backdrop = world.CreateEntity("Backdrop", &canvas->entity()).AddComponent<HudPanel>();
  backdrop.Stretch();
  HudPanel& other = world.CreateEntity("Other", &canvas->entity()).AddComponent<HudPanel>();
  other.Place({1.f, 1.f}, {-20.f, -20.f}, {300.f, 100.f});
  hud.Layout({1000, 500});
  EXPECT_EQ(names(), "") << "apart, inside, readable; the backdrop over all of them is no overlap";

  other.Place({0.f, 0.f}, {200.f, 60.f}, {300.f, 100.f});
  hud.Layout();
  // The two share x 200 to 320 and y 60 to 120, neither holding the other, which is what makes it
  // an overlap.
  EXPECT_NE(names().find("UI/Panel (20,20)-(320,120) overlaps UI/Other (200,60)-(500,160)"),
            std::string::npos)
      << names();

  // Now (40, 40) to (140, 90), entirely inside the panel: one element holding another is accepted.
  other.Place({0.f, 0.f}, {40.f, 40.f}, {100.f, 50.f});
  hud.Layout();
  EXPECT_EQ(names(), "") << "wholly on the panel: a label laid on its sibling";

  other.Place({0.f, 0.f}, {200.f, 60.f}, {300.f, 100.f});
  other.keepInside = false;  // pinned to a point of the world: it moves over the HUD by design
  // Spans (-50, 60) to (250, 160), so it both crosses the panel and leaves the screen; with
  // keepInside off neither is reported.
  other.anchoredPosition = {-50.f, 60.f};
  hud.Layout();
  EXPECT_EQ(names(), "");

  label->fontSize = 20.f;  // 20 reference pixels on a screen a fifth of the reference
  // 200/1000 = 0.2, so the text is 20 * 0.2 = 4 pixels high.
  hud.Layout({200, 100});
  EXPECT_NE(names().find("UI/Panel/Label draws its text 4 pixels high"), std::string::npos) << names();
  // No new layout is run: the check reads the text at the time it's called.
  label->text.clear();
  EXPECT_EQ(names(), "") << "an empty text shows nothing to read";
}

TEST_F(HudTree, ElementsAreFoundByPathAndKind) {
  EXPECT_EQ(hud.Find<HudText>("UI/Panel/Label"), label);
  EXPECT_EQ(hud.Find<HudButton>("UI/Panel/Label"), nullptr);
  EXPECT_EQ(hud.Find("UI/Nowhere"), nullptr);
  EXPECT_EQ(&Hud::Of(world), &hud);  // one per world
}

TEST(HudLayout, CanvasesComeFromMapData) {
  TypeRegistry types;
  RegisterHudTypes(types);
  const std::string map = R"({
    "format": "freshstand-map", "version": 1, "name": "Hud",
    "entities": [{
      "name": "CanvasUI",
      "components": { "Canvas": { "referenceResolution": [1000, 500], "scaleMode": "Expand" } },
      "children": [{
        "name": "CashText",
        "components": {
          "HudText": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [20, 10],
                       "sizeDelta": [200, 50], "text": "$1.25K", "alignment": "ALIGN", "colour": "#FFD54A" },
          "HudPunch": { "duration": 0.3 }
        }
      }]
    }]
  })";
  // Each call works on a copy, so `map` keeps its mark for the next one. The search minds case, so
  // it passes over the key "alignment", and 5 is the length of the mark.
  const auto withAlignment = [&](const std::string& align) {
    std::string text = map;
    text.replace(text.find("ALIGN"), 5, align);
    return text;
  };
  World world;
  const LoadResult loaded = LoadMapFromString(withAlignment("Left"), "hud.json", world, types);
  ASSERT_TRUE(loaded) << loaded.error;
  Hud& hud = Hud::Of(world);
  hud.Layout({2000, 1000});
  const HudText* cash = hud.Find<HudText>("CanvasUI/CashText");
  ASSERT_NE(cash, nullptr);
  // Scale 2 doubles the position (20, 10) to (40, 20) and the size 200x50 to 400x100, which ends
  // at (440, 120).
  EXPECT_EQ(cash->screenRect().min, glm::vec2(40, 20));
  EXPECT_EQ(cash->screenRect().max, glm::vec2(440, 120));
  EXPECT_EQ(cash->alignment, TextAlign::Left);
  EXPECT_EQ(cash->colour, Rgb(0xFFD54A));

  World other;
  const LoadResult bad = LoadMapFromString(withAlignment("Middle"), "hud.json", other, types);
  EXPECT_FALSE(bad);
  // An unknown value has to fail the load, with an error naming the file, the entity's path and
  // the field, so a map's author can find the place.
  EXPECT_NE(bad.error.find("hud.json"), std::string::npos) << bad.error;
  EXPECT_NE(bad.error.find("CanvasUI/CashText"), std::string::npos) << bad.error;
  EXPECT_NE(bad.error.find("alignment"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace freshstand
