// The tween engine under a shop's load: 300 live tweens of mixed kinds ticked
// once per frame (the frame budget is 150 us for everything), and the churn of
// short tweens created and ended every frame. Reports heap allocations per tick,
// which stay at zero once every tween runs.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// Counts every heap allocation of the program. GCC takes the free() in the
// replaced delete for a mismatch with new; they are a matching pair here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace freshstand {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kLiveTweens = 300;  // the busiest shop floor the world benchmark plays

// Stalls with items and a camera, every tween looping so all stay live.
void Populate(World& world, std::vector<Entity*>& entities) {
  TweenEngine& tweens = world.tweens();
  Entity& stall = world.CreateEntity("Stall");
  stall.transform().SetLocalPosition({3, 0, -2});
  stall.transform().SetLocalEulerAngles({0, 30, 0});
  for (int i = 0; i < kLiveTweens; ++i) {
    Entity& e = world.CreateEntity("Item", i % 2 ? &stall : nullptr);
    entities.push_back(&e);
    const float f = static_cast<float>(i);
    const double seconds = 0.5 + 0.01 * (i % 50);
    switch (i % 6) {
      case 0: tweens.Move(e, {f, 1, 0}, seconds, Space::Local).SetLoops(-1, LoopType::Yoyo); break;
      case 1: tweens.Jump(e, {0, 0, f}, 2.f, 1, seconds, Space::World).SetLoops(-1, LoopType::Yoyo); break;
      case 2:
        tweens.RotateEuler(e, {0, 170, 0}, seconds, Space::Local).SetLoops(-1, LoopType::Restart);
        break;
      case 3: tweens.MoveAxis(e, Axis::Y, 3.f, seconds).SetLoops(-1, LoopType::Yoyo).OnUpdate([] {}); break;
      case 4: tweens.Scale(e, 1.5f, seconds).SetEase(Ease::OutElastic).SetLoops(-1, LoopType::Yoyo); break;
      default:
        tweens
            .Value(
                0.f, 1.f, seconds, [&e](float v) { e.transform().SetLocalScale(glm::vec3(v)); }, e)
            .SetLoops(-1, LoopType::Yoyo);
        break;
    }
  }
}

void BM_TweenTick300(benchmark::State& state) {
  World world(1);
  std::vector<Entity*> entities;
  Populate(world, entities);
  world.tweens().Tick(kFrame, kFrame);  // every tween reads its start values
  const long before = gAllocations.load();
  for (auto _ : state) world.tweens().Tick(kFrame, kFrame);
  state.counters["allocs_per_tick"] = benchmark::Counter(static_cast<double>(gAllocations.load() - before),
                                                         benchmark::Counter::kAvgIterations);
  state.counters["live"] = static_cast<double>(world.tweens().activeCount());
}
BENCHMARK(BM_TweenTick300);

void BM_WorldFrame300(benchmark::State& state) {
  World world(1);
  std::vector<Entity*> entities;
  Populate(world, entities);
  world.Frame(kFrame);
  for (auto _ : state) world.Frame(kFrame);
}
BENCHMARK(BM_WorldFrame300);

// A station popping items: 20 short jumps started and ended every frame.
void BM_TweenChurn(benchmark::State& state) {
  World world(1);
  std::vector<Entity*> entities;
  Populate(world, entities);
  for (auto _ : state) {
    for (int i = 0; i < 20; ++i) {
      world.tweens().Jump(*entities[static_cast<std::size_t>(i)], {1, 0, 1}, 1.f, 1, 0.0, Space::Local);
    }
    world.tweens().Tick(kFrame, kFrame);
  }
}
BENCHMARK(BM_TweenChurn);

}  // namespace
}  // namespace freshstand
