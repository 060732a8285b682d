// The renderer's frame cost. The showroom plus money piles make 2,000 model
// instances; the CPU work of building the frame is timed alone, then with the
// GL submission, and whole frames (submission, resolve, swap, finished by the
// GPU) give frames per second. Under Mesa's software renderer the submission
// includes the vertex shading it does on the calling thread, so only the
// build case measures the renderer's own CPU cost there. The GL cases need a
// display: run under Xvfb,
//   Xvfb :99 -screen 0 1280x720x24 &  DISPLAY=:99 build/release/bench/bench_render
// Targets: building and submitting a frame under 1.5 ms median (room is left
// for about 100 HUD elements in the frame), at most 64 draw calls.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>

#include "platform/visual/model.hpp"
#include "platform/world/world.hpp"
#include "render/atlas/atlas.hpp"
#include "render/game_window.hpp"
#include "render/models/model_library.hpp"
#include "render/scene/frame_builder.hpp"
#include "render/showroom.hpp"

namespace freshstand::render {
namespace {

constexpr int kInstances = 2000;
constexpr glm::ivec2 kViewport{1280, 720};

// The showroom topped up with bank notes on cash piles to 2,000 models.
std::unique_ptr<World> ShowroomWorld() {
  auto world = std::make_unique<World>(1);
  std::string error;
  if (!BuildShowroom(*world, error, std::filesystem::path(FRESHSTAND_MAPS_DIR) / "showroom.json"))
    return nullptr;
  const int have = static_cast<int>(Model::Active(*world).size());
  Entity& piles = world->CreateEntity("Piles");
  for (int i = have; i < kInstances; ++i) {
    Entity& note = world->CreateEntity("Note", &piles);
    const int pile = i % 24, layer = i / 24;
    note.transform().SetLocalPosition({-13.f + 1.2f * static_cast<float>(pile),
                                       0.075f * static_cast<float>(layer % 20),
                                       -4.f - 0.4f * static_cast<float>(layer / 20)});
    note.AddComponent<Model>().mesh = "Money";
  }
  world->Frame(1.0 / 60);
  return world;
}

void BuildFrameOnly(benchmark::State& state) {
  auto world = ShowroomWorld();
  if (!world) {
    state.SkipWithError("maps/showroom.json does not load");
    return;
  }
  const ModelLibrary library;
  Atlas atlas;
  PaintSprites(atlas);
  FrameBuilder builder(library, atlas);
  FrameData frame;
  for (auto _ : state) {
    builder.Build(*world, kViewport, frame);
    benchmark::DoNotOptimize(frame.instances.data());
  }
  state.counters["models"] = frame.stats.models;
  state.counters["instances"] = frame.stats.instances;
  state.counters["batches"] = frame.stats.batches;
}
BENCHMARK(BuildFrameOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One window for the GL cases.
GameWindow* Window(std::string& error) {
  static std::unique_ptr<GameWindow> window;
  static std::string openError;
  if (!window && openError.empty()) {
    WindowOptions o;
    o.width = kViewport.x;
    o.height = kViewport.y;
    o.vsync = false;
    window = GameWindow::Open(o, openError);
  }
  error = openError;
  return window.get();
}

void BuildAndSubmit(benchmark::State& state) {
  std::string error;
  GameWindow* window = Window(error);
  auto world = ShowroomWorld();
  if (!window || !world) {
    state.SkipWithError(window ? "maps/showroom.json does not load" : error.c_str());
    return;
  }
  window->Render(*world);  // sizes the buffers, warms the driver
  Renderer& r = window->renderer();
  for (auto _ : state) {
    r.BuildFrame(*world, window->drawableSize());
    r.Submit(window->drawableSize());
    // Let the GPU catch up outside the timed part, so each frame starts alike.
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["drawCalls"] = r.stats().drawCalls;
  state.counters["instances"] = r.stats().instances;
}
BENCHMARK(BuildAndSubmit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void WholeFrames(benchmark::State& state) {
  std::string error;
  GameWindow* window = Window(error);
  auto world = ShowroomWorld();
  if (!window || !world) {
    state.SkipWithError(window ? "maps/showroom.json does not load" : error.c_str());
    return;
  }
  window->SetMsaaSamples(static_cast<int>(state.range(0)));
  window->Render(*world);
  for (auto _ : state) {
    world->Frame(1.0 / 60);
    window->Render(*world);
    glFinish();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["msaa"] = window->msaaSamples();
  state.counters["triangles"] = static_cast<double>(window->stats().triangles);
}
// Multisampling 4x (the default) and off.
BENCHMARK(WholeFrames)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace freshstand::render
