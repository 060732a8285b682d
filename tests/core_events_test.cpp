// The event hub: subscription order and removal, map changes, failures inside
// handlers, and subscription changes from many threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/global_events.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// Records who was called, in order.
struct Listener {
  std::vector<std::string>* log = nullptr;
  std::string name;
  void Heard() { log->push_back(name); }
  void HeardOther() { log->push_back(name + "/other"); }
};

// A package-table stand-in: listens while it runs, as every subscriber must.
class TableProbe : public Component {
 public:
  explicit TableProbe(int& calls) : calls_(calls) {}
  void Start() override { GlobalEvents::OnUpdatePackageTable.Subscribe<&TableProbe::Check>(*this); }
  void OnDisable() override { GlobalEvents::OnUpdatePackageTable.Unsubscribe<&TableProbe::Check>(*this); }
  void Check() { ++calls_; }

 private:
  int& calls_;
};

// A subscriber that never removes its handler.
class ForgetfulProbe : public Component {
 public:
  explicit ForgetfulProbe(int& calls) : calls_(calls) {}
  void Awake() override { GlobalEvents::OnUpdatePlayerProfit.Subscribe<&ForgetfulProbe::Heard>(*this); }
  void Heard() { ++calls_; }

 private:
  int& calls_;
};

using Calls = std::vector<std::string>;

TEST(GlobalEventsTest, RaisingWithoutSubscribersDoesNothing) {
  ASSERT_EQ(GlobalEvents::OnUpdatePlayerProfit.HandlerCount(), 0u);
  GlobalEvents::InvokePlayerProfit();
  GlobalEvents::InvokeCoinsAddition(Helper::CurrencyTypes::Cash, 5);
  EXPECT_EQ(GlobalEvents::OnUpdatePlayerProfit.HandlerCount(), 0u);
}

TEST(GlobalEventsTest, SubscriptionOrderAndTheMostRecentEqualHandlerGoesFirst) {
  Calls log;
  Listener a{&log, "a"}, b{&log, "b"};
  auto& slot = GlobalEvents::OnEmployeeHire;
  slot.Subscribe<&Listener::Heard>(a);
  slot.Subscribe<&Listener::Heard>(b);
  slot.Subscribe<&Listener::HeardOther>(a);
  slot.Subscribe<&Listener::Heard>(a);  // subscribed twice: called twice
  GlobalEvents::InvokeEmployeeHire();
  EXPECT_EQ(log, (Calls{"a", "b", "a/other", "a"}));

  log.clear();
  slot.Unsubscribe<&Listener::Heard>(a);  // the later of the two
  GlobalEvents::InvokeEmployeeHire();
  EXPECT_EQ(log, (Calls{"a", "b", "a/other"}));

  log.clear();
  Listener stranger{&log, "x"};
  slot.Unsubscribe<&Listener::Heard>(stranger);  // never subscribed: nothing happens
  slot.Unsubscribe<&Listener::HeardOther>(b);    // same method on another object is another handler
  GlobalEvents::InvokeEmployeeHire();
  EXPECT_EQ(log, (Calls{"a", "b", "a/other"}));

  slot.Unsubscribe<&Listener::Heard>(a);
  slot.Unsubscribe<&Listener::Heard>(b);
  slot.Unsubscribe<&Listener::HeardOther>(a);
  EXPECT_EQ(slot.HandlerCount(), 0u);
}

TEST(GlobalEventsTest, AfterAMapChangeOnlyTheNewMapsTableIsReached) {
  World world;
  int oldCalls = 0, newCalls = 0;
  world.SetActiveScene(1);
  world.CreateEntity("PackageTable").AddComponent<TableProbe>(oldCalls);
  world.Frame(0.02);
  GlobalEvents::InvokePackageTable();

  world.DestroyScene(1);
  world.SetActiveScene(2);
  world.CreateEntity("PackageTable").AddComponent<TableProbe>(newCalls);
  world.Frame(0.02);
  GlobalEvents::InvokePackageTable();

  EXPECT_EQ(oldCalls, 1);
  EXPECT_EQ(newCalls, 1);
  EXPECT_EQ(GlobalEvents::OnUpdatePackageTable.HandlerCount(), 1u);
  world.DestroyScene(2);
  EXPECT_EQ(GlobalEvents::OnUpdatePackageTable.HandlerCount(), 0u);
}

TEST(GlobalEventsTest, ADestroyedSubscriberThatNeverLeftIsSkippedAndDropped) {
  World world;
  int calls = 0;
  Entity& e = world.CreateEntity("Forgetful");
  e.AddComponent<ForgetfulProbe>(calls);
  GlobalEvents::InvokePlayerProfit();
  world.Destroy(e);
  GlobalEvents::InvokePlayerProfit();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GlobalEvents::OnUpdatePlayerProfit.HandlerCount(), 0u);
}

struct Thrower {
  void Fail() { throw std::runtime_error("handler failed"); }
};

TEST(GlobalEventsTest, AFailingHandlerStopsTheRaiseAndReachesTheRaiser) {
  Calls log;
  Listener before{&log, "before"}, after{&log, "after"};
  Thrower thrower;
  auto& slot = GlobalEvents::OnUpdateEmployeeSpeed;
  slot.Subscribe<&Listener::Heard>(before);
  slot.Subscribe<&Thrower::Fail>(thrower);
  slot.Subscribe<&Listener::Heard>(after);
  EXPECT_THROW(GlobalEvents::InvokeUpdateEmployeeSpeed(), std::runtime_error);
  EXPECT_EQ(log, (Calls{"before"}));

  slot.Unsubscribe<&Thrower::Fail>(thrower);
  log.clear();
  GlobalEvents::InvokeUpdateEmployeeSpeed();
  EXPECT_EQ(log, (Calls{"before", "after"})) << "the slot works on after a failure";
  slot.Unsubscribe<&Listener::Heard>(before);
  slot.Unsubscribe<&Listener::Heard>(after);
}

TEST(GlobalEventsTest, TwoArgumentEventsPassTheirArguments) {
  struct Recorder {
    Helper::CurrencyTypes type{};
    int amount = 0;
    void Take(Helper::CurrencyTypes t, int a) {
      type = t;
      amount = a;
    }
  } r;
  GlobalEvents::OnCurrencyReduction.Subscribe<&Recorder::Take>(r);
  GlobalEvents::InvokeCoinReduction(Helper::CurrencyTypes::Diamonds, 40);
  GlobalEvents::OnCurrencyReduction.Unsubscribe<&Recorder::Take>(r);
  EXPECT_EQ(r.type, Helper::CurrencyTypes::Diamonds);
  EXPECT_EQ(r.amount, 40);
}

// Counts its calls from any thread.
struct Tally {
  std::atomic<int> calls{0};
  void Hit() { calls.fetch_add(1); }
};

TEST(GlobalEventsTest, ConcurrentSubscribeAndUnsubscribeLoseNothing) {
  constexpr int kThreads = 8;
  constexpr int kPairs = 1000;  // subscribe/unsubscribe pairs per thread
  constexpr int kKept = 125;    // distinct handlers each thread adds and keeps for a while
  auto& slot = GlobalEvents::OnUpdateEmployeeCapacity;
  std::vector<std::unique_ptr<Tally>> kept;
  for (int i = 0; i < kThreads * kKept; ++i) kept.push_back(std::make_unique<Tally>());

  // Runs `work(thread)` on every thread while the main thread keeps raising.
  // The helpers work in the main thread's session, as any thread joining one does.
  SessionContext& session = SessionContext::Current();
  const auto inParallel = [&](const std::function<void(int)>& work) {
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        const SessionContext::Scope scope(session);
        work(t);
        done.fetch_add(1);
      });
    }
    while (done.load() < kThreads) GlobalEvents::InvokeUpdateEmployeeCapacity();
    for (std::thread& th : threads) th.join();
  };

  // Everyone subscribes at once: every one of them is there afterwards, once.
  inParallel([&](int t) {
    for (int i = 0; i < kKept; ++i) slot.Subscribe<&Tally::Hit>(*kept[t * kKept + i]);
  });
  ASSERT_EQ(slot.HandlerCount(), static_cast<std::size_t>(kThreads * kKept));
  for (auto& tally : kept) tally->calls = 0;
  GlobalEvents::InvokeUpdateEmployeeCapacity();
  for (auto& tally : kept) ASSERT_EQ(tally->calls.load(), 1);

  // Pairs race with each other and with the removal of the kept ones.
  Tally stays;
  slot.Subscribe<&Tally::Hit>(stays);
  inParallel([&](int t) {
    Tally own;
    for (int i = 0; i < kPairs; ++i) {
      slot.Subscribe<&Tally::Hit>(own);
      if (i < kKept) slot.Unsubscribe<&Tally::Hit>(*kept[t * kKept + i]);
      slot.Unsubscribe<&Tally::Hit>(own);
    }
  });
  EXPECT_EQ(slot.HandlerCount(), 1u);
  stays.calls = 0;
  GlobalEvents::InvokeUpdateEmployeeCapacity();
  EXPECT_EQ(stays.calls.load(), 1);
  slot.Unsubscribe<&Tally::Hit>(stays);
  EXPECT_EQ(slot.HandlerCount(), 0u);
}

}  // namespace
}  // namespace freshstand
