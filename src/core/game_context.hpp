#pragma once
// The game's part of a session context (platform/world/session_context.hpp):
// the registered instances, the progress store binding, the event hub, the
// scene list binding and the item transfers of one game session. Static
// accessors (`InstanceManager::instance`, `GlobalData::Cash()`,
// `GlobalEvents::InvokeCoinsAddition`, `StackManager::Instance()`) all read
// through `GameContext::Current()`; nothing else holds shared game state.

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/credit_ledger.hpp"
#include "core/global_event_hub.hpp"
#include "core/item_ledger.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/world/handle.hpp"
#include "platform/world/session_context.hpp"

namespace freshstand {

enum class RemoteConfigState { Absent, Pending, Completed, Failed };
enum class RemoteConfigResult { Completed, Failed };

class SceneManager;
class StackManager;

// One weak handle per class that keeps an `instance` (see instance_slot.hpp).
class InstanceRegistry {
 public:
  template <class T>
  Handle<Object>& Slot() {
    const std::size_t index = SlotIndex<T>();
    if (index >= slots_.size()) slots_.resize(index + 1);
    return slots_[index];
  }

 private:
  static std::size_t NextSlotIndex();
  template <class T>
  static std::size_t SlotIndex() {
    static const std::size_t index = NextSlotIndex();
    return index;
  }

  std::vector<Handle<Object>> slots_;
};

// Where GlobalData reads and writes (see global_data.hpp).
struct StoreBinding {
  PrefStore* store = nullptr;
  std::function<std::string()> mapName;
  std::set<std::string, std::less<>> warnedKeys;  // damaged keys already reported for this store
  std::unique_ptr<PrefStore> unbound;             // used while nothing is bound
  // Held in memory only, filled from remote configuration.
  std::string interstitialAdUnit;
  int interstitialAdTime = 0;
  int orangeMapColorTheme = 0;
  int icecreamMapColorTheme = 0;
  bool isShortMap = false;
};

class GameContext {
 public:
  GameContext();
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  // The game state of the session current on this thread.
  static GameContext& Current() { return Of(SessionContext::Current()); }
  static GameContext& Of(SessionContext& session) { return session.Part<GameContext>(); }

  InstanceRegistry registries;
  StoreBinding store;
  GlobalEventHub events;
  SceneManager* scenes = nullptr;                              // the scene list MapScenes reads
  RemoteConfigState remoteConfig = RemoteConfigState::Absent;  // RemoteConfigGate
  int legacyCash = 0;                                          // GameManager's legacy cash counter
  ItemLedger items;                                            // goods made and ended (item_ledger.hpp)
  CreditLedger credits;  // cash credited at once, by source (credit_ledger.hpp)
  // The workers on active entities (each Worker joins when enabled), so that
  // a worker's claims are checked against the others without a world scan.
  std::vector<Handle<Object>> activeWorkers;

  // The session's item transfers (StackManager::Instance()).
  StackManager& stackManager();

 private:
  std::unique_ptr<StackManager> stackManager_;
};

}  // namespace freshstand
