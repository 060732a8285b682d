/*
 * Turns raw stored values into int, float or bool for the session current on this thread. A read
 * looks up its composed key with Find in whichever store Store() picks, and the typed reader
 * checks the held type before converting. A bad value does not stop a read: it becomes a default
 * or the nearest limit, and type or range damage is logged through WarnOnce. Bind swaps the store
 * and the map name source together, because map-specific keys depend on both.
 */
#include "core/global_data.hpp"

#include <limits>
#include <variant>

#include "core/game_context.hpp"
#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

namespace {

StoreBinding& State() { return GameContext::Current().store; }

// One line per damaged key and store, not one per read: some values are read every frame.
void WarnOnce(std::string_view key, const std::string& message) {
  auto& warned = State().warnedKeys;
  if (warned.contains(key)) return;
  warned.emplace(key);
  Log::Warning(message);
}

const char* TypeNameOf(const PrefStore::Value& v) {
  if (std::holds_alternative<std::int64_t>(v)) return "an integer";
  if (std::holds_alternative<double>(v)) return "a float";
  return "a string";
}

// The stored value of a key, when present.
const PrefStore::Value* Find(std::string_view key) {
  // The returned pointer goes into the store's own map, so the readers use it at once, before a
  // write could replace the value.
  const auto& values = GlobalData::Store().values();
  const auto it = values.find(key);
  return it == values.end() ? nullptr : &it->second;
}

}  // namespace

void GlobalData::Bind(PrefStore* store, MapNameSource mapName) {
  State().store = store;
  State().mapName = std::move(mapName);
  // The next store may be damaged under the same key, and that needs its own log line.
  State().warnedKeys.clear();
}

// Both members copy the old binding before Bind overwrites it, so scopes can nest.
GlobalData::Binding::Binding(PrefStore& store, MapNameSource mapName)
    : previousStore_(State().store), previousMapName_(State().mapName) {
  Bind(&store, std::move(mapName));
}

// Rebinds whichever session is current now, so the scope must end in the session it began in. A
// null previous store brings back the in-memory one.
GlobalData::Binding::~Binding() { Bind(previousStore_, std::move(previousMapName_)); }

PrefStore& GlobalData::Store() {
  StoreBinding& state = State();
  if (state.store) return *state.store;
  // Created once per session and kept, so the warning appears once and values written while
  // unbound are found again if the binding is later removed.
  if (!state.unbound) {
    state.unbound = std::make_unique<PrefStore>();
    Log::Warning("GlobalData: no progress store is bound; progress is kept in memory only");
  }
  return *state.unbound;
}

std::string GlobalData::MapName() { return State().mapName ? State().mapName() : std::string(); }

std::string GlobalData::Join(std::string_view text, std::string_view suffix) {
  std::string key;
  key.reserve(text.size() + suffix.size());
  key.append(text).append(suffix);
  return key;
}

std::string GlobalData::OnMap(std::string_view text) { return Join(text, MapName()); }

std::string GlobalData::Named(std::string_view text, std::string_view name) {
  return Join(Join(text, name), MapName());
}

// The id follows the name with no separator, so "Counter1" with id 2 and "Counter" with id 12
// compose the same key.
int GlobalData::GetCounterData(std::string_view CounterName, int CounterID) {
  return ReadInt(Named(GlobalDataKeys::kCounterData, Join(CounterName, std::to_string(CounterID))));
}

void GlobalData::SetCounterData(std::string_view CounterName, int CounterID, int value) {
  WriteInt(Named(GlobalDataKeys::kCounterData, Join(CounterName, std::to_string(CounterID))), value);
}

void GlobalData::SetWorkerPosition(const Entity& Worker) {
  const glm::vec3 p = Worker.transform().localPosition();
  WriteFloat(Join(GlobalDataKeys::kWorkerX, Worker.name()), p.x);
  WriteFloat(Join(GlobalDataKeys::kWorkerY, Worker.name()), p.y);
  WriteFloat(Join(GlobalDataKeys::kWorkerZ, Worker.name()), p.z);
}

// A worker that was never saved reads as (0, 0, 0), the same as one saved at that point.
glm::vec3 GlobalData::GetWorkerPosition(const Entity& Worker) {
  return {ReadFloat(Join(GlobalDataKeys::kWorkerX, Worker.name())),
          ReadFloat(Join(GlobalDataKeys::kWorkerY, Worker.name())),
          ReadFloat(Join(GlobalDataKeys::kWorkerZ, Worker.name()))};
}

int GlobalData::ReadInt(std::string_view key) {
  const PrefStore::Value* v = Find(key);
  if (!v) return 0;
  const auto* stored = std::get_if<std::int64_t>(v);
  if (!stored) {
    WarnOnce(key, "progress store: key \"" + std::string(key) + "\" holds " + TypeNameOf(*v) +
                      ", expected an integer; it reads as 0");
    return 0;
  }
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  // Checked in 64 bits before the cast: with a 32-bit int, a stored 3000000000 becomes 2147483647
  // instead of wrapping to a negative number.
  if (*stored < kMin || *stored > kMax) {
    WarnOnce(key, "progress store: key \"" + std::string(key) + "\" holds " + std::to_string(*stored) +
                      ", outside the integer range; it reads as the nearest limit");
    return static_cast<int>(*stored < kMin ? kMin : kMax);
  }
  return static_cast<int>(*stored);
}

void GlobalData::WriteInt(std::string_view key, int value) { Store().SetInt(key, value); }

float GlobalData::ReadFloat(std::string_view key) {
  const PrefStore::Value* v = Find(key);
  if (!v) return 0.f;
  if (const auto* d = std::get_if<double>(v)) return static_cast<float>(*d);
  // A whole number written where a float is kept is the same value.
  if (const auto* i = std::get_if<std::int64_t>(v)) return static_cast<float>(*i);
  WarnOnce(key, "progress store: key \"" + std::string(key) +
                    "\" holds a string, expected a float; it reads as 0");
  return 0.f;
}

void GlobalData::WriteFloat(std::string_view key, float value) { Store().SetFloat(key, value); }

bool GlobalData::ReadBool(std::string_view key) {
  const PrefStore::Value* v = Find(key);
  if (!v) return false;
  // Compared before any narrowing: only exactly 1 is true.
  const auto* stored = std::get_if<std::int64_t>(v);
  if (!stored) {
    WarnOnce(key, "progress store: key \"" + std::string(key) + "\" holds " + TypeNameOf(*v) +
                      ", expected 0 or 1; it reads as false");
    return false;
  }
  // A stored 4294967297 would narrow to 1 in 32 bits, but compared whole it is false. An integer
  // such as 2 is also false, without a log line.
  return *stored == 1;
}

}  // namespace freshstand
