// HUD cost per frame: layout of every canvas and building the quad batch,
// for a HUD of 100 elements, alone and in a world busy with other components
// (the layout looks its canvases up among all of them).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/hud/hud.hpp"
#include "platform/hud/hud_batch.hpp"

namespace freshstand {
namespace {

// Glyphs of fixed size, standing in for the font atlas (its cost is the GPU upload, cached).
class FixedGlyphs : public GlyphSource {
 public:
  FontInfo Font(int px) override { return {0.8f * px, 1.17f * px, 1.17f * px}; }
  std::optional<GlyphInfo> Glyph(char32_t, int px, int outline) override {
    const float s = 0.6f * static_cast<float>(px) + 2.f * static_cast<float>(outline);
    return GlyphInfo{{0.f, 0.f}, {s, s}, {0.f, 0.f}, {0.01f, 0.01f}, 0.6f * static_cast<float>(px)};
  }
};

class Idle : public Component {};

// 20 cards of five elements: panel, outlined text, filled image, button, slider.
void BuildCards(World& world, int elements) {
  Entity& root = world.CreateEntity("UI");
  root.AddComponent<Canvas>();
  for (int i = 0; i * 5 < elements; ++i) {
    Entity& card = world.CreateEntity("Card" + std::to_string(i), &root);
    card.AddComponent<HudPanel>().Place({0.f, 0.f}, {40.f + (i % 5) * 360.f, 40.f + (i / 5) * 250.f},
                                        {340, 230});
    HudText& text = world.CreateEntity("Text", &card).AddComponent<HudText>();
    text.Stretch(10, 10, 10, 150);
    text.text = "Card <color=green>" + std::to_string(i) + "</color> of twenty";
    text.outlineWidth = 3;
    HudImage& fill = world.CreateEntity("Fill", &card).AddComponent<HudImage>();
    fill.Stretch(10, 90, 10, 110);
    fill.fillMethod = FillMethod::Horizontal;
    fill.SetFillAmount(0.5f);
    HudButton& button = world.CreateEntity("Button", &card).AddComponent<HudButton>();
    button.Place({0.5f, 1.f}, {0, -60}, {200, 50});
    HudSlider& slider = world.CreateEntity("Slider", &card).AddComponent<HudSlider>();
    slider.Place({0.5f, 1.f}, {0, -10}, {300, 30});
  }
}

void BM_HudLayoutAndBatch(benchmark::State& state) {
  World world;
  Hud& hud = Hud::Of(world);
  BuildCards(world, static_cast<int>(state.range(0)));
  for (int i = 0; i < state.range(1); ++i)
    world.CreateEntity("Busy" + std::to_string(i)).AddComponent<Idle>();
  FixedGlyphs glyphs;
  HudBatch batch;
  for (auto _ : state) {
    hud.Layout({1920, 1080});
    batch.Clear();
    HudBatchBuilder(glyphs, batch).Build(hud);
    benchmark::DoNotOptimize(batch.quads.data());
  }
  state.counters["elements"] = static_cast<double>(hud.drawList().size());
  state.counters["quads"] = static_cast<double>(batch.quadCount());
}
BENCHMARK(BM_HudLayoutAndBatch)->Args({100, 0})->Args({100, 5000})->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freshstand
