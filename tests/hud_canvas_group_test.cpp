// Canvas groups: a whole panel fades, stops reacting and lets presses through
// at once, nested groups adding up.
#include <gtest/gtest.h>

#include <optional>

#include "platform/hud/canvas_group.hpp"
#include "platform/hud/hud.hpp"
#include "platform/hud/hud_batch.hpp"

namespace freshstand {
namespace {

class NoGlyphs final : public GlyphSource {
 public:
  FontInfo Font(int px) override { return {0.8f * px, float(px), 1.2f * px}; }
  std::optional<GlyphInfo> Glyph(char32_t, int, int) override { return std::nullopt; }
};

// A 1000×500 screen at reference scale: the joystick zone over all of it and
// a panel with a button in its middle, under a group.
class HudCanvasGroupTest : public ::testing::Test {
 protected:
  HudCanvasGroupTest() : hud(Hud::Of(world)) {
    Entity& root = world.CreateEntity("UI");
    root.AddComponent<Canvas>().referenceResolution = {1000, 500};
    world.CreateEntity("Stick", &root).AddComponent<HudJoystick>().Stretch();
    Entity& panelEntity = world.CreateEntity("Panel", &root);
    group = &panelEntity.AddComponent<HudCanvasGroup>();
    panel = &panelEntity.AddComponent<HudPanel>();
    panel->Place({0.5f, 0.5f}, {0, 0}, {400, 300});
    panel->colour = Rgb(0xFFFFFF, 0.8f);
    panel->shadow = false;
    button = &world.CreateEntity("Buy", &panelEntity).AddComponent<HudButton>();
    button->Place({0.5f, 0.5f}, {0, 0}, {200, 80});
    button->onClick.AddListener([this] { ++clicks; });
    hud.SetScreenSize({1000, 500});
    world.Frame(1.0 / 60);
  }
  // Presses and lets go on the button; whether the HUD took the press.
  bool TapButton() {
    const bool taken = hud.PointerDown(kMousePointer, {500, 250});
    hud.PointerUp(kMousePointer, {500, 250});
    world.Frame(1.0 / 60);
    return taken;
  }
  HudBatch Batch() {
    hud.Layout();
    HudBatch batch;
    HudBatchBuilder(glyphs, batch).Build(hud);
    return batch;
  }

  World world;
  Hud& hud;
  NoGlyphs glyphs;
  HudCanvasGroup* group = nullptr;
  HudPanel* panel = nullptr;
  HudButton* button = nullptr;
  int clicks = 0;
};

TEST_F(HudCanvasGroupTest, AHiddenGroupNeitherClicksNorBlocksAndAShownOneDoesBoth) {
  group->alpha = 0.f;
  group->interactable = false;
  group->blocksRaycasts = false;
  EXPECT_FALSE(TapButton()) << "the press reaches the joystick beneath";
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Batch().quads.empty()) << "nothing drawn at alpha 0";

  group->alpha = 1.f;
  group->interactable = true;
  group->blocksRaycasts = true;
  EXPECT_TRUE(TapButton());
  EXPECT_EQ(clicks, 1);
}

TEST_F(HudCanvasGroupTest, ANonInteractiveGroupStillTakesPressesButNothingReacts) {
  group->interactable = false;
  EXPECT_TRUE(TapButton());
  EXPECT_FALSE(button->pressed());
  button->Click();  // a click by code is held back too
  EXPECT_EQ(clicks, 0);
}

TEST_F(HudCanvasGroupTest, NestedGroupsMultiplyTheirOpacity) {
  group->alpha = 0.5f;
  button->entity().AddComponent<HudCanvasGroup>().alpha = 0.5f;
  const HudBatch batch = Batch();
  ASSERT_FALSE(batch.quads.empty());
  EXPECT_FLOAT_EQ(batch.quads.front().colour.w, 0.8f * 0.5f) << "the panel";
  EXPECT_FLOAT_EQ(button->groupAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(HudCanvasGroup::Resolve(button->entity()).alpha, 0.25f);
  for (const HudQuad& q : batch.quads) EXPECT_LE(q.colour.w, 0.8f * 0.5f + 1e-6f);
}

}  // namespace
}  // namespace freshstand
