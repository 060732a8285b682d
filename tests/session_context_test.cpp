// Shared game state per session: the registered instances, the store binding,
// the wallet and the event hub of one session are invisible to another, on
// one thread or on two at once; the registry fields the higher layers fill;
// and the item-transfer haptic the session connects.

#include <gtest/gtest.h>

#include <barrier>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/coins_manager.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/lerp_manager.hpp"
#include "core/map/data_handler.hpp"
#include "core/map/instance_manager.hpp"
#include "core/stack_manager.hpp"
#include "map_runtime_scenes.hpp"
#include "platform/world/world.hpp"
#include "player/player_movement.hpp"
#include "player/stack_controller.hpp"
#include "services/game_services.hpp"
#include "services/vibration_example.hpp"
#include "sim/game_session.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

using Helper::CurrencyTypes;

// ---------------------------------------------------------------- instance rules

struct SlotCase {
  const char* name;
  std::function<Component&(Entity&)> add;
  std::function<Component*()> registered;
  bool lastCreatedWins;
};

template <class T>
SlotCase Case(const char* name, bool lastCreatedWins) {
  return {name, [](Entity& e) -> Component& { return e.AddComponent<T>(); },
          [] { return static_cast<Component*>(T::instance.get()); }, lastCreatedWins};
}
// The classes whose slot is spelled `Instance`.
template <class T>
SlotCase CaseOfInstance(const char* name, bool lastCreatedWins) {
  return {name, [](Entity& e) -> Component& { return e.AddComponent<T>(); },
          [] { return static_cast<Component*>(T::Instance.get()); }, lastCreatedWins};
}

// Two sessions, each with a world of its own, on this thread.
class InstanceRulesTest : public ::testing::TestWithParam<SlotCase> {
 protected:
  // Runs `work` with session `s` current.
  void In(SessionContext& s, const std::function<void()>& work) {
    const SessionContext::Scope scope(s);
    work();
  }
  // Made under the scope of its session, a world belongs to it.
  static std::unique_ptr<World> WorldOf(SessionContext& s) {
    const SessionContext::Scope scope(s);
    return std::make_unique<World>();
  }

  SessionContext first, second;
  std::unique_ptr<World> firstWorld = WorldOf(first), secondWorld = WorldOf(second);
};

TEST_P(InstanceRulesTest, HoldWithinEachSessionAndNeverAcrossThem) {
  const SlotCase& c = GetParam();
  Component* a1 = &c.add(firstWorld->CreateEntity("A1"));
  In(first, [&] { EXPECT_EQ(c.registered(), a1); });
  In(second, [&] { EXPECT_EQ(c.registered(), nullptr) << "another session's instance is invisible"; });

  Component* b1 = &c.add(secondWorld->CreateEntity("B1"));
  In(second, [&] { EXPECT_EQ(c.registered(), b1); });
  In(first, [&] { EXPECT_EQ(c.registered(), a1) << "a second session does not take the first one's slot"; });

  Component* a2 = &c.add(firstWorld->CreateEntity("A2"));
  In(first, [&] { EXPECT_EQ(c.registered(), c.lastCreatedWins ? a2 : a1); });

  // A destroyed one counts as none; the next one made takes the slot.
  firstWorld->Destroy(c.lastCreatedWins ? a2->entity() : a1->entity());
  In(first, [&] { EXPECT_EQ(c.registered(), nullptr); });
  Component* a3 = &c.add(firstWorld->CreateEntity("A3"));
  In(first, [&] { EXPECT_EQ(c.registered(), a3); });

  // One of an unloaded map counts as none.
  secondWorld->DestroyScene(b1->entity().scene());
  In(second, [&] { EXPECT_EQ(c.registered(), nullptr); });
  In(first, [&] { EXPECT_EQ(c.registered(), a3); });
}

INSTANTIATE_TEST_SUITE_P(Slots, InstanceRulesTest,
                         ::testing::Values(Case<InstanceManager>("InstanceManager", false),
                                           CaseOfInstance<DataHandler>("DataHandler", false),
                                           CaseOfInstance<_CoinsManager>("Wallet", false),
                                           Case<Stack_Controller>("Stack_Controller", true),
                                           Case<LerpManager>("LerpManager", true)),
                         [](const ::testing::TestParamInfo<SlotCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- two sessions at once

struct HubTally {
  int additions = 0;
  void Count(CurrencyTypes, int) { ++additions; }
};

// What one session saw by the end of its run.
struct SessionRun {
  std::string error;
  int storedCash = -1;
  int tallied = -1;
  bool ownWallet = false;
};

// Opens a session on its own data folder (map 1 has a wallet), and pays
// `amount` into it `times` times, one payment per frame, in step with the
// other session through `step`.
SessionRun PlaySession(const std::filesystem::path& data, int amount, int times, std::barrier<>& step) {
  SessionRun run;
  SessionConfig config;
  config.dataDir = data;
  config.mapsDir = FRESHSTAND_MAPS_DIR;
  std::unique_ptr<GameSession> session = GameSession::Open(config, run.error);
  bool ready = session && session->Start("1", run.error);
  HubTally tally;
  _CoinsManager* wallet = nullptr;
  if (ready) {
    const SessionContext::Scope scope(session->context());
    wallet = _CoinsManager::Instance.get();
    GlobalEvents::OnCurrencyAddition.Subscribe<&HubTally::Count>(tally);
  }
  if (ready) session->Frame(1.0 / 60.0);  // the wallet starts listening
  step.arrive_and_wait();                 // both sessions are open before either pays
  for (int i = 0; i < times; ++i) {
    if (ready) {
      const SessionContext::Scope scope(session->context());
      GlobalEvents::InvokeCoinsAddition(CurrencyTypes::Cash, amount);
    }
    if (ready) session->Frame(1.0 / 60.0);
    step.arrive_and_wait();
  }
  if (!ready) return run;
  const SessionContext::Scope scope(session->context());
  run.storedCash = session->store().GetInt("Cash");
  run.tallied = tally.additions;
  run.ownWallet = wallet && _CoinsManager::Instance.get() == wallet && &wallet->world() == &session->world();
  GlobalEvents::OnCurrencyAddition.Unsubscribe<&HubTally::Count>(tally);
  return run;
}

TEST(SessionContextTest, TwoSessionsOnTwoThreadsKeepTheirStoresWalletsAndEventsApart) {
  const testing::TempFolder dataA("session-a");
  const testing::TempFolder dataB("session-b");
  constexpr int kTimesA = 40, kTimesB = 40;
  std::barrier<> step(2);
  SessionRun a, b;
  std::thread threadA([&] { a = PlaySession(dataA, 7, kTimesA, step); });
  std::thread threadB([&] { b = PlaySession(dataB, 1000, kTimesB, step); });
  threadA.join();
  threadB.join();
  ASSERT_TRUE(a.error.empty()) << a.error;
  ASSERT_TRUE(b.error.empty()) << b.error;
  EXPECT_EQ(a.storedCash, 7 * kTimesA);
  EXPECT_EQ(b.storedCash, 1000 * kTimesB);
  EXPECT_EQ(a.tallied, kTimesA) << "events raised in the other session reached this one";
  EXPECT_EQ(b.tallied, kTimesB);
  EXPECT_TRUE(a.ownWallet);
  EXPECT_TRUE(b.ownWallet);
}

// ---------------------------------------------------------------- registry fields and the haptic

TEST(SessionContextTest, WakingComponentsFillTheRegistryFieldsTheMapLeftEmpty) {
  World world;
  InstanceManager& registry = world.CreateEntity("MapManager").AddComponent<InstanceManager>();
  Entity& player = world.CreateEntity("Player");
  Stack_Controller& stack = player.AddComponent<Stack_Controller>();
  Quenholt::PlayerMovement& movement = player.AddComponent<Quenholt::PlayerMovement>();
  VibrationExample& named = world.CreateEntity("Named").AddComponent<VibrationExample>();
  EXPECT_EQ(registry.playerStack.get(), &stack);
  EXPECT_EQ(registry.playerMovement.get(), &movement);
  EXPECT_EQ(registry.vibrationManager.get(), &named);
  // A field already set (as a map sets it) stays.
  world.CreateEntity("Another").AddComponent<VibrationExample>();
  EXPECT_EQ(registry.vibrationManager.get(), &named);
  EXPECT_EQ(VibrationExample::Find(world), &named);
}

TEST(SessionContextTest, EveryItemTransferPulsesTheMapsSelectionHapticOnEveryMap) {
  const testing::TempFolder data("session-haptic");
  SessionConfig config;
  config.dataDir = data;
  config.mapsDir = FRESHSTAND_MAPS_DIR;
  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Open(config, error);
  ASSERT_TRUE(session) << error;
  ASSERT_TRUE(session->Start("1", error)) << error;
  {
    const SessionContext::Scope scope(session->context());
    const Haptics& haptics = GameServices(session->world()).haptics();
    ASSERT_TRUE(StackManager::Instance().VibrateSelection);
    GlobalData::SetVibration(1);
    StackManager::Instance().VibrateSelection();
    EXPECT_EQ(haptics.count(HapticKind::Selection), 1);
    GlobalData::SetVibration(0);
    StackManager::Instance().VibrateSelection();
    EXPECT_EQ(haptics.count(HapticKind::Selection), 1) << "the vibration switch is off";

    GlobalData::SetVibration(1);
    ASSERT_TRUE(session->scenes().LoadScene(2));
    StackManager::Instance().VibrateSelection();
    EXPECT_EQ(haptics.count(HapticKind::Selection), 2) << "the next map pulses too";
  }
  session.reset();
}

}  // namespace
}  // namespace freshstand
