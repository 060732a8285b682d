// Navigation on a 40 x 30 m shop floor with 60 pieces of furniture: the whole
// navmesh build a map load does, the patch when one piece moves, and one
// crowd step of 30 agents walking between random spots.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/navigation/nav_agent.hpp"
#include "platform/navigation/nav_surface.hpp"
#include "platform/navigation/navigation.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

constexpr float kWidth = 40.f;
constexpr float kDepth = 30.f;
constexpr int kFurniture = 60;
constexpr int kAgents = 30;

struct Shop {
  World world{7};
  std::vector<Entity*> furniture;
  std::vector<NavAgent*> agents;

  Shop() {
    world.CreateEntity("Floor").AddComponent<NavSurface>().size = {kWidth, kDepth};
    // Walls round the floor, then tables, shelves and pillars on a loose grid.
    const glm::vec4 walls[4] = {{0, kDepth / 2, kWidth, 0.4f},
                                {0, -kDepth / 2, kWidth, 0.4f},
                                {kWidth / 2, 0, 0.4f, kDepth},
                                {-kWidth / 2, 0, 0.4f, kDepth}};
    for (const glm::vec4& w : walls) Solid(ShapeKind::Box, {w.x, w.y}, {w.z, w.w}, 0.f);
    for (int i = 0; i < kFurniture - 4; ++i) {
      const glm::vec2 cell{-17.f + 4.5f * static_cast<float>(i % 8),
                           -12.f + 3.6f * static_cast<float>(i / 8)};
      const glm::vec2 jitter{world.random().Range(-0.8f, 0.8f), world.random().Range(-0.6f, 0.6f)};
      const bool pillar = i % 5 == 4;
      Solid(pillar ? ShapeKind::Circle : ShapeKind::Box, cell + jitter,
            {world.random().Range(1.f, 2.5f), world.random().Range(0.6f, 1.2f)},
            world.random().Range(0.f, 90.f));
    }
  }

  void Solid(ShapeKind kind, glm::vec2 at, glm::vec2 size, float yaw) {
    Entity& e = world.CreateEntity("Furniture");
    e.transform().SetPosition({at.x, 0, at.y});
    e.transform().SetLocalEulerAngles({0, yaw, 0});
    Collider& c = e.AddComponent<Collider>();
    c.shape = kind;
    c.size = size;
    c.radius = 0.4f;
    furniture.push_back(&e);
  }

  glm::vec3 RandomSpot() {
    return {world.random().Range(-kWidth / 2 + 1, kWidth / 2 - 1), 0,
            world.random().Range(-kDepth / 2 + 1, kDepth / 2 - 1)};
  }

  void AddAgents() {
    for (int i = 0; i < kAgents; ++i) {
      Entity& e = world.CreateEntity("Walker" + std::to_string(i));
      glm::vec3 at;
      world.navigation().SamplePosition(RandomSpot(), 100.f, at);
      e.transform().SetPosition(at);
      e.AddComponent<Rigidbody>().isKinematic = true;
      NavAgent& agent = e.AddComponent<NavAgent>();
      agent.SetDestination(RandomSpot());
      agents.push_back(&agent);
    }
  }
};

void BM_NavMeshBuild(benchmark::State& state) {
  Shop shop;
  for (auto _ : state) {
    benchmark::DoNotOptimize(shop.world.navigation().Rebuild());
  }
  state.counters["tiles"] = shop.world.navigation().mesh().tileCount();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// One table moves: the tiles under its old and new place are rebuilt.
void BM_NavMeshPatchOneSolid(benchmark::State& state) {
  Shop shop;
  Navigation& nav = shop.world.navigation();
  nav.Rebuild();
  Entity& table = *shop.furniture[20];
  const glm::vec3 home = table.transform().position();
  int flip = 0;
  for (auto _ : state) {
    table.transform().SetPosition(home + glm::vec3((flip ^= 1) ? 1.5f : 0.f, 0, 0));
    for (int i = 0; i < Navigation::kSolidCheckSteps; ++i) nav.Step(0.02f);  // the check comes round once
  }
}
BENCHMARK(BM_NavMeshPatchOneSolid)->Unit(benchmark::kMillisecond);

void BM_CrowdStep(benchmark::State& state) {
  Shop shop;
  shop.world.navigation().Rebuild();
  shop.AddAgents();
  Navigation& nav = shop.world.navigation();
  for (int i = 0; i < 50; ++i) nav.Step(0.02f);  // paths planned, everyone walking
  for (auto _ : state) {
    nav.Step(0.02f);
    for (NavAgent* agent : shop.agents) {
      if (agent->arrived()) agent->SetDestination(shop.RandomSpot());  // a few flags, no planning
    }
  }
  state.counters["agents"] = static_cast<double>(nav.agentCount());
}
BENCHMARK(BM_CrowdStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace freshstand
