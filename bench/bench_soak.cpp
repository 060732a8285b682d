// The soak: the juice map with everything open (busy_juice.hpp) played
// headless for two simulated hours (FRESHSTAND_SOAK_SECONDS overrides) by its
// four workers and the hired cashier, with no help from outside: the fruit
// comes from the trees. It checks, and reports as counters:
//   - every hired worker completes a task (unloads what it carried at a
//     station) within 60 simulated seconds of being on one: time free with
//     nothing to do (deciding again every half second) does not count, since
//     six customers do not keep four workers busy all the time; the longest
//     stretch between two completions, idle time included, is reported;
//   - no item is lost or duplicated: every live fruit, crate and drink is on
//     exactly one stack (a station's, a carrier's, a table's), growing on a
//     tree, being filled at a machine, resting at the washer's outlet, being
//     eaten at a table, or in flight,
//     no stack holds a destroyed item, and what the stations made minus what
//     ended (washed, into a machine, eaten, left with a customer, sold,
//     trashed) is what is alive, kind by kind;
//   - the entity count stays bounded: the last half hour's peak is within 2%
//     of the first half hour's.
// Any failure ends the run with an error naming it. scripts/soak builds and
// runs it. Goods of stations still to come (the drive-thru's cars) join the
// accounting by adding their kinds to kGoods and their stacks to CollectStacks.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "busy_juice.hpp"
#include "core/item_ledger.hpp"
#include "core/pickup_items.hpp"
#include "customers/car_movement.hpp"
#include "customers/counter.hpp"
#include "customers/customer_movement.hpp"
#include "platform/tween/tween_engine.hpp"
#include "player/stack_controller.hpp"
#include "staff/worker.hpp"
#include "stations/fruit_washing_machine.hpp"
#include "stations/package_pickup.hpp"
#include "stations/package_table.hpp"
#include "stations/tree.hpp"

namespace freshstand::bench {
namespace {

using Helper::ItemType;

constexpr double kDefaultSeconds = 2 * 3600.0;
constexpr double kTaskWindow = 60.0;  // longest a hired worker may go without completing a task
constexpr double kAuditEvery = 30.0;  // seconds between two item audits
constexpr double kEntityPhase = 1800.0;
constexpr double kEntityGrowth = 1.02;
constexpr std::array kGoods = {ItemType::Fruit, ItemType::FruitCrate, ItemType::Item, ItemType::ItemPackage};

double SoakSeconds() {
  if (const char* text = std::getenv("FRESHSTAND_SOAK_SECONDS")) {
    const double s = std::atof(text);
    if (s > 0) return s;
  }
  return kDefaultSeconds;
}

std::string KindName(ItemType kind) {
  switch (kind) {
    case ItemType::Fruit: return "fruit";
    case ItemType::FruitCrate: return "crate";
    case ItemType::Item: return "drink";
    case ItemType::ItemPackage: return "box";
    default: return "kind " + std::to_string(static_cast<int>(kind));
  }
}

bool IsGood(const Entity& e, ItemType& kind) {
  const auto* marker = e.GetComponent<PickupItems>();
  if (!marker) return false;
  kind = marker->ItemType;
  return std::find(kGoods.begin(), kGoods.end(), kind) != kGoods.end();
}

// Every stack goods can stand on or be carried in.
std::vector<const StackData*> CollectStacks(const World& world) {
  std::vector<const StackData*> out;
  auto all = [&out](const std::vector<StackData>& stacks) {
    for (const StackData& s : stacks) out.push_back(&s);
  };
  for (const Machine* m : world.FindComponents<Machine>(true)) {
    all(m->stackData);
    all(m->stackDataFruitCrate);
  }
  for (const Counter* c : world.FindComponents<Counter>(true)) all(c->stackData);
  for (const Tree* t : world.FindComponents<Tree>(true)) all(t->stackData);
  for (const FruitWashingMachine* w : world.FindComponents<FruitWashingMachine>(true)) all(w->stackData);
  for (const Stack_Controller* p : world.FindComponents<Stack_Controller>(true)) all(p->stackData);
  for (const Worker* w : world.FindComponents<Worker>(true)) out.push_back(&w->Data);
  for (const CustomerMovement* c : world.FindComponents<CustomerMovement>(true)) all(c->Data);
  for (const Table* t : world.FindComponents<Table>(true)) all(t->TableItemsStack);
  for (const PackagePickup* p : world.FindComponents<PackagePickup>(true)) all(p->stackData);
  return out;
}

// Off any stack but still held: a drink being filled at a machine's spout, a
// fruit growing on a tree before it joins the tree's stack, a new crate resting
// at the washing machine's outlet, a drink being eaten at a table, the open
// box at the package table and the drinks landing in it.
bool Held(const World& world, const Entity& item) {
  for (const Machine* m : world.FindComponents<Machine>(true)) {
    if (m->ItemInProduction() == &item) return true;
  }
  for (const Tree* t : world.FindComponents<Tree>(true)) {
    for (const StackData& s : t->stackData) {
      for (const Handle<Entity>& place : s.CustomPlace) {
        if (place.get() == item.parent()) return true;
      }
    }
  }
  for (const FruitWashingMachine* w : world.FindComponents<FruitWashingMachine>(true)) {
    if (w->FruitCrate.get() == &item) return true;
  }
  for (const Table* t : world.FindComponents<Table>(true)) {
    if (t->Poper.get() == &item) return true;
  }
  for (const PackageTable* p : world.FindComponents<PackageTable>(true)) {
    if (p->Box.get() == &item || item.parent() == p->Box.get()) return true;
  }
  return false;
}

struct Audit {
  std::map<ItemType, int> alive;
  std::vector<std::string> problems;
};

Audit AuditItems(World& world, const ItemLedger& ledger) {
  Audit audit;
  std::unordered_map<const Entity*, int> onStacks;
  for (const StackData* stack : CollectStacks(world)) {
    for (const Handle<Entity>& item : stack->items) {
      const Entity* e = item.get();
      if (!e) {
        audit.problems.push_back("a stack holds a destroyed item");
        continue;
      }
      ItemType kind{};
      if (IsGood(*e, kind)) onStacks[e] += 1;
    }
  }
  // A car keeps the handles of the goods it was handed until it leaves; each
  // good is sold (and destroyed) shortly after the hand-over.
  for (const CarMovement* car : world.FindComponents<CarMovement>(true)) {
    for (const StackData& stack : car->Data) {
      for (const Handle<Entity>& item : stack.items) {
        ItemType kind{};
        if (const Entity* e = item.get(); e && IsGood(*e, kind)) onStacks[e] += 1;
      }
    }
  }
  for (const PickupItems* marker : world.FindComponents<PickupItems>(true)) {
    const Entity& e = marker->entity();
    ItemType kind{};
    if (e.pendingDestroy() || !IsGood(e, kind)) continue;
    audit.alive[kind] += 1;
    const auto at = onStacks.find(&e);
    const int times = at == onStacks.end() ? 0 : at->second;
    if (times > 1) {
      audit.problems.push_back("a " + KindName(kind) + " is on " + std::to_string(times) +
                               " stacks: " + e.Path());
    } else if (times == 0 && !world.tweens().IsTweening(e) && e.activeInHierarchy() && !Held(world, e)) {
      audit.problems.push_back("a " + KindName(kind) + " is on no stack and not in flight: " + e.Path());
    }
  }
  for (ItemType kind : kGoods) {
    const std::int64_t expected = ledger.Made(kind) - ledger.Ended(kind);
    if (expected != audit.alive[kind]) {
      audit.problems.push_back(std::to_string(ledger.Made(kind)) + " " + KindName(kind) + " made, " +
                               std::to_string(ledger.Ended(kind)) + " ended, but " +
                               std::to_string(audit.alive[kind]) + " in the world");
    }
  }
  return audit;
}

// One worker's record: tasks completed, and the time spent on a task since
// the last completion (a free worker that finds nothing to do is not on a
// task; its clock stands still).
struct WorkerWatch {
  std::string name;
  int carried = 0;
  int completed = 0;
  double onTaskSince = 0;  // seconds on a task since the last completion
  double longestOnTask = 0;
  double lastCompleted = 0;
  double longestBetween = 0;  // between two completions, idle time included
  double idle = 0;
};

void BM_JuiceShopSoak(benchmark::State& state) {
  const double seconds = SoakSeconds();
  for (auto _ : state) {
    BusyJuice shop(11, "soak", false);
    if (!shop.problem.empty()) {
      state.SkipWithError(shop.problem.c_str());
      return;
    }
    SessionContext::Scope scope(shop.session->context());
    World& world = shop.session->world();
    const WorkerManager* workforce = WorkerManager::Instance.get();
    std::vector<WorkerWatch> watches;
    for (int i = 0; workforce && i < workforce->HiredCount(); ++i) {
      if (const Worker* w = workforce->WorkerAt(i)) watches.push_back({w->entity().name()});
    }
    if (watches.empty()) {
      state.SkipWithError("no hired workers on the juice map");
      return;
    }
    const double start = world.time().time;
    for (WorkerWatch& w : watches) w.lastCompleted = start;
    std::vector<std::string> problems;
    std::size_t firstPhasePeak = 0, lastPhasePeak = 0, peak = 0;
    double nextAudit = start + kAuditEvery;
    int audits = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    while (world.time().time < start + seconds && problems.empty()) {
      shop.session->Frame(kFrame);
      const double now = world.time().time;
      for (std::size_t i = 0; i < watches.size(); ++i) {
        const Worker* w = workforce->WorkerAt(static_cast<int>(i));
        WorkerWatch& watch = watches[i];
        const int carried = w ? static_cast<int>(w->Data.items.size()) : 0;
        const bool onTask = w && (w->isWorking || w->State != Helper::WorkerState::Free || carried > 0);
        if (onTask) {
          watch.onTaskSince += kFrame;
        } else {
          watch.idle += kFrame;
        }
        if (watch.carried > 0 && carried == 0) {
          watch.completed += 1;
          watch.longestOnTask = std::max(watch.longestOnTask, watch.onTaskSince);
          watch.longestBetween = std::max(watch.longestBetween, now - watch.lastCompleted);
          watch.onTaskSince = 0;
          watch.lastCompleted = now;
        }
        watch.carried = carried;
        if (watch.onTaskSince > kTaskWindow) {
          const glm::vec3 at = w ? w->entity().transform().position() : glm::vec3(0.f);
          problems.push_back(watch.name + " was on a task for " + std::to_string(kTaskWindow) +
                             " s without completing one, up to " + std::to_string(now - start) +
                             " s (assignment " + std::to_string(w ? static_cast<int>(w->State) : -1) +
                             ", carrying " + std::to_string(carried) + ", at " + std::to_string(at.x) + ", " +
                             std::to_string(at.z) + ")");
        }
      }
      const std::size_t entities = world.entityCount();
      peak = std::max(peak, entities);
      if (now - start < kEntityPhase) firstPhasePeak = std::max(firstPhasePeak, entities);
      if (now - start >= seconds - kEntityPhase) lastPhasePeak = std::max(lastPhasePeak, entities);
      if (now >= nextAudit) {
        nextAudit += kAuditEvery;
        audits += 1;
        Audit audit = AuditItems(world, ItemLedger::Current());
        for (std::string& p : audit.problems)
          problems.push_back("at " + std::to_string(now - start) + " s: " + p);
      }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double played = world.time().time - start;
    if (problems.empty() && seconds >= 2 * kEntityPhase &&
        static_cast<double>(lastPhasePeak) > static_cast<double>(firstPhasePeak) * kEntityGrowth) {
      problems.push_back("the entity count grew: " + std::to_string(firstPhasePeak) +
                         " at most in the first half hour, " + std::to_string(lastPhasePeak) +
                         " in the last");
    }

    const ItemLedger& ledger = ItemLedger::Current();
    std::printf("juice shop soak: %.0f simulated s in %.1f wall s (%.0f s per s), %d item audits\n", played,
                wall, played / wall, audits);
    for (const WorkerWatch& w : watches) {
      std::printf(
          "  %s: %d tasks completed; longest on a task before completing it %.1f s; longest between "
          "two completions %.1f s; idle with nothing to do %.0f%% of the time\n",
          w.name.c_str(), w.completed, std::max(w.longestOnTask, w.onTaskSince),
          std::max(w.longestBetween, world.time().time - w.lastCompleted), 100.0 * w.idle / played);
    }
    for (ItemType kind : kGoods) {
      std::printf("  %s: %lld made", KindName(kind).c_str(), static_cast<long long>(ledger.Made(kind)));
      for (std::size_t how = 0; how < ItemLedger::kEnds; ++how) {
        const auto end = static_cast<ItemLedger::End>(how);
        if (const std::int64_t n = ledger.Ended(kind, end)) {
          std::printf(", %lld %s", static_cast<long long>(n), std::string(ItemLedger::Name(end)).c_str());
        }
      }
      std::printf(", %lld in the world\n", static_cast<long long>(ledger.Made(kind) - ledger.Ended(kind)));
    }
    std::printf("  entities: peak %zu; first half hour %zu, last half hour %zu\n", peak, firstPhasePeak,
                lastPhasePeak);
    state.counters["sim_s"] = played;
    state.counters["sim_s_per_s"] = played / wall;
    state.counters["entities_peak"] = static_cast<double>(peak);
    state.counters["drinks_made"] = static_cast<double>(ledger.Made(ItemType::Item));
    double longest = 0;
    for (const WorkerWatch& w : watches) longest = std::max(longest, w.longestOnTask);
    state.counters["longest_on_task_s"] = longest;
    if (!problems.empty()) {
      for (const std::string& p : problems) std::printf("  FAILED: %s\n", p.c_str());
      state.SkipWithError(problems.front().c_str());
      return;
    }
  }
}
BENCHMARK(BM_JuiceShopSoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace freshstand::bench
