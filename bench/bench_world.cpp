// One whole frame of a synthetic world: a physics step with bodies and trigger
// volumes, updates, routines, tweens and late updates. Scale 1 is 1,000
// entities in a four-level tree, 100 moving bodies, 200 trigger volumes, 300
// running routines and 300 live tweens; scale 4 and 8 are four and eight of
// those side by side, so the cost per block shows whether a frame grows linearly.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/routine/routine_awaiters.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

constexpr float kArena = 60.f;  // metres each side of one block of the synthetic world

// Keeps a body bouncing inside its block.
class Bouncer : public Component {
 public:
  void Update() override {
    Rigidbody* body = entity().GetComponent<Rigidbody>();
    const glm::vec3 p = entity().transform().position();
    if (p.x < origin.x || p.x > origin.x + kArena) body->velocity.x = -body->velocity.x;
    if (p.z < origin.z || p.z > origin.z + kArena) body->velocity.z = -body->velocity.z;
  }
  glm::vec3 origin{0.f};
};

// Counts who passes through, as a station's volume would.
class Volume : public Component {
 public:
  void OnTriggerEnter(Entity&) override { ++entries; }
  void OnTriggerExit(Entity&) override { ++exits; }
  int entries = 0;
  int exits = 0;
};

class Ticker : public Component {
 public:
  Routine Loop(double seconds) {
    for (;;) {
      co_await WaitForSeconds{seconds};
      ++ticks;
    }
  }
  int ticks = 0;
};

void BuildBlock(World& world, Random& random, glm::vec3 origin) {
  // 1,000 entities: 10 roots, 30 children, 240 grandchildren, 720 great-grandchildren.
  std::vector<Entity*> level;
  std::vector<Entity*> all;
  for (int i = 0; i < 10; ++i) {
    Entity& root = world.CreateEntity("Root");
    root.transform().SetLocalPosition(origin +
                                      glm::vec3(random.Range(0.f, kArena), 0, random.Range(0.f, kArena)));
    level.push_back(&root);
  }
  all = level;
  const int branching[] = {3, 8, 3};
  for (int b : branching) {
    std::vector<Entity*> next;
    for (Entity* parent : level) {
      for (int i = 0; i < b; ++i) {
        Entity& child = world.CreateEntity("Node", parent);
        child.transform().SetLocalPosition({random.Range(-1.f, 1.f), 0.5f, random.Range(-1.f, 1.f)});
        next.push_back(&child);
      }
    }
    all.insert(all.end(), next.begin(), next.end());
    level = std::move(next);
  }

  for (int i = 0; i < 100; ++i) {
    Entity& e = world.CreateEntity("Body");
    e.SetTag("Customer");
    e.transform().SetLocalPosition(origin +
                                   glm::vec3(random.Range(0.f, kArena), 0, random.Range(0.f, kArena)));
    e.AddComponent<Collider>().radius = 0.4f;
    e.AddComponent<Rigidbody>().velocity = {random.Range(-3.f, 3.f), 0, random.Range(-3.f, 3.f)};
    e.AddComponent<Bouncer>().origin = origin;
  }
  for (int i = 0; i < 200; ++i) {
    Entity& e = world.CreateEntity("Volume");
    e.transform().SetLocalPosition(origin +
                                   glm::vec3(random.Range(0.f, kArena), 0, random.Range(0.f, kArena)));
    Collider& c = e.AddComponent<Collider>();
    c.shape = ShapeKind::Box;
    c.size = {2.f, 2.f};
    c.isTrigger = true;
    e.AddComponent<Volume>();
  }
  for (int i = 0; i < 300; ++i) {
    Entity& host = *all[static_cast<std::size_t>(i) * 3 % all.size()];
    Ticker& t = host.AddComponent<Ticker>();
    t.StartRoutine(t.Loop(random.Range(0.05f, 0.5f)));
  }
  for (int i = 0; i < 300; ++i) {
    Entity& target = *all[all.size() - 1 - static_cast<std::size_t>(i)];
    const glm::vec3 p = target.transform().localPosition();
    world.tweens()
        .Move(target, p + glm::vec3(0, 1, 0), random.Range(0.5f, 2.f), Space::Local)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine);
  }
}

void BM_WorldFrame(benchmark::State& state) {
  World world(7);
  const int blocks = static_cast<int>(state.range(0));
  for (int b = 0; b < blocks; ++b) BuildBlock(world, world.random(), glm::vec3(b * (kArena + 10.f), 0, 0));
  for (int i = 0; i < 50; ++i) world.Frame(Time::kFixedDeltaTime);  // settle: starts, first contacts
  for (auto _ : state) world.Frame(Time::kFixedDeltaTime);
  state.counters["entities"] = static_cast<double>(world.entityCount());
  state.counters["tweens"] = static_cast<double>(world.tweens().activeCount());
}
BENCHMARK(BM_WorldFrame)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace freshstand
