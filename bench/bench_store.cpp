// The persisted store at the size of a long game: 5,000 keys of mixed types.
// Targets: a flush under 20 ms, a load under 10 ms (real time: the flush
// waits for the disk).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/pref_store.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 5000;

// Keys and values shaped like the game's: counters per product, station and
// map, unlock flags, settings and a few longer strings.
void Fill(PrefStore& store) {
  static const char* const kProducts[] = {"Lemonade", "OrangeJuice", "Smoothie", "IcedTea", "Coconut"};
  static const char* const kMaps[] = {"Beach", "Park", "Station", "Market"};
  for (int i = 0; i < kKeys; ++i) {
    const std::string product = kProducts[i % 5], map = kMaps[(i / 5) % 4], id = std::to_string(i);
    switch (i % 4) {
      case 0: store.SetInt("CounterData" + product + id + map, i * 37); break;
      case 1: store.SetInt("Unlocked" + product + "Station" + id, i % 2); break;
      case 2: store.SetFloat("Upgrade" + product + id + map + "Speed", 1.0 + i / 7.0); break;
      default: store.SetString("Staff" + id + map + "Name", "Helper " + id + " of the " + map + " stand");
    }
  }
}

fs::path BenchFolder(const char* name) {
  const fs::path folder =
      fs::temp_directory_path() / ("freshstand-bench-" + std::to_string(::getpid()) + name);
  fs::remove_all(folder);
  return folder;
}

void BM_StoreFlush(benchmark::State& state) {
  const fs::path folder = BenchFolder("flush");
  {
    PrefStore store(folder);
    Fill(store);
    store.Flush();
    std::int64_t coins = 0;
    for (auto _ : state) {
      store.SetInt("Coins", ++coins);
      if (!store.Flush()) state.SkipWithError("flush failed");
    }
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreLoad(benchmark::State& state) {
  const fs::path folder = BenchFolder("load");
  {
    PrefStore store(folder);
    Fill(store);
    store.Flush();
  }
  for (auto _ : state) {
    PrefStore store(folder);
    if (store.values().size() != kKeys) state.SkipWithError("load lost keys");
    benchmark::DoNotOptimize(store.values().size());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The two halves of a flush and a load without the disk.
void BM_StoreSerialize(benchmark::State& state) {
  PrefStore store;
  Fill(store);
  for (auto _ : state) benchmark::DoNotOptimize(PrefStore::Serialize(store.values()));
}
BENCHMARK(BM_StoreSerialize)->Unit(benchmark::kMillisecond);

void BM_StoreParse(benchmark::State& state) {
  PrefStore store;
  Fill(store);
  const std::string text = PrefStore::Serialize(store.values());
  for (auto _ : state) {
    PrefStore::ValueMap values;
    std::string problem;
    benchmark::DoNotOptimize(PrefStore::Parse(text, values, problem));
  }
}
BENCHMARK(BM_StoreParse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace freshstand
