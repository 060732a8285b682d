// The physics step with a busy shop's load: 100 moving bodies, 200 trigger
// volumes and 40 counters and walls. Reports the heap allocations per step,
// which should be zero once the step's storage has grown to fit.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/world.hpp"

// Counting replacement of the global allocator. GCC sees malloc behind the
// replaced operator new and free behind delete and takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace freshstand {
namespace {

constexpr int kBodies = 100;
constexpr int kVolumes = 200;
constexpr int kSolids = 40;
constexpr float kShopWidth = 60.f;  // metres: a large shop floor
constexpr float kShopDepth = 40.f;
constexpr float kWalkSpeed = 3.f;  // metres per second, a brisk walk

// Counts the callbacks so that the delivery cost is part of the measure.
class Listener : public Component {
 public:
  void OnTriggerEnter(Entity&) override { ++heard; }
  void OnTriggerStay(Entity&) override { ++heard; }
  void OnTriggerExit(Entity&) override { ++heard; }
  long heard = 0;
};

struct Shop {
  World world{7};
  std::vector<Rigidbody*> bodies;
  std::vector<float> phase;

  Shop() {
    for (int i = 0; i < kVolumes; ++i) {
      Entity& e = world.CreateEntity("Station");
      e.transform().SetPosition({kShopWidth * float(i % 20) / 20.f, 0, kShopDepth * float(i / 20) / 10.f});
      e.AddComponent<Listener>();
      Collider& c = e.AddComponent<Collider>();
      c.isTrigger = true;
      c.shape = i % 2 ? ShapeKind::Circle : ShapeKind::Box;
      c.radius = 1.f;
      c.size = {2.f, 1.5f};
    }
    for (int i = 0; i < kSolids; ++i) {
      Entity& e = world.CreateEntity("Counter");
      e.transform().SetPosition(
          {kShopWidth * float(i % 8) / 8.f + 1.5f, 0, kShopDepth * float(i / 8) / 5.f + 2.f});
      Collider& c = e.AddComponent<Collider>();
      c.shape = ShapeKind::Box;
      c.size = {3.f, 0.8f};
    }
    for (int i = 0; i < kBodies; ++i) {
      Entity& e = world.CreateEntity("Customer");
      e.transform().SetPosition({kShopWidth * float(i % 10) / 10.f, 0, kShopDepth * float(i / 10) / 10.f});
      e.AddComponent<Listener>();
      e.AddComponent<Collider>().radius = 0.35f;
      bodies.push_back(&e.AddComponent<Rigidbody>());
      phase.push_back(float(i) * 0.7f);
    }
  }

  // Everyone walks in slowly turning circles, so contacts keep beginning and ending.
  void Steer(int step) {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const float heading = phase[i] + float(step) * 0.02f;
      bodies[i]->velocity = {std::cos(heading) * kWalkSpeed, 0, std::sin(heading) * kWalkSpeed};
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Shop shop;
  int step = 0;
  for (; step < 200; ++step) {  // warm up: storage grows to fit
    shop.Steer(step);
    shop.world.physics().Step(0.02);
  }
  const long before = gAllocations.load();
  long steps = 0;
  for (auto _ : state) {
    shop.Steer(step++);
    shop.world.physics().Step(0.02);
    ++steps;
  }
  state.counters["allocs_per_step"] = double(gAllocations.load() - before) / double(steps);
  state.counters["contacts"] = double(shop.world.physics().contactCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_OverlapCircle(benchmark::State& state) {
  Shop shop;
  shop.world.physics().Step(0.02);
  std::vector<Entity*> out;
  out.reserve(64);
  float x = 0;
  for (auto _ : state) {
    out.clear();
    shop.world.physics().OverlapCircle({x, 0, 20}, 2.f, out, true);
    benchmark::DoNotOptimize(out.data());
    x = x > kShopWidth ? 0 : x + 0.5f;
  }
}
BENCHMARK(BM_OverlapCircle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freshstand
