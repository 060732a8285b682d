// Routines: waits on the scaled and real clocks, frames, physics steps and
// conditions; stopping one by handle and all of them with their host.
#include <gtest/gtest.h>

#include <vector>

#include "platform/routine/routine_awaiters.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// Runs coroutines on a component and steps the world by hand, so each wait can be checked against
// a known count of frames. The host's routines report through vectors, counters and flags that the
// test body owns and passes by reference, so those variables must outlive the routine. A test
// starts a routine on the host, advances frames, then compares what was written. The later tests
// also stop routines by handle, by deactivating or destroying the host, and cancel named calls.
class Host : public Component {
 public:
  Routine Waits(double seconds, bool real, std::vector<double>& at) {
    for (int i = 0; i < 3; ++i) {
      if (real) {
        co_await WaitForSecondsRealtime{seconds};
      } else {
        co_await WaitForSeconds{seconds};
      }
      at.push_back(real ? world().time().unscaledTime : world().time().time);
    }
  }
  Routine Counter(int& ticks) {
    // Never returns by itself: it ends only when its handle is stopped or its host stops it.
    for (;;) {
      co_await WaitForNextFrame{};
      ++ticks;
    }
  }
  Routine Nested(std::vector<std::string>& log) {
    log.push_back("outer start");
    // The outer routine resumes only after the inner one has finished, wait included.
    co_await Inner(log);
    log.push_back("outer end");
  }
  Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await WaitForSeconds{0.1};
    log.push_back("inner end");
  }
  Routine Until(const bool& flag, bool& done) {
    // The lambda refers to the caller's flag, so a later change in the test is seen.
    co_await WaitUntil{[&flag] { return flag; }};
    done = true;
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  World world{3};
  Host& host = world.CreateEntity("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, ScaledAndRealWaits) {
  struct Case {
    const char* what;
    bool real;
    double timeScale;
  };
  for (const Case c : {Case{"scaled at 1", false, 1.0}, Case{"real while the game is frozen", true, 0.0},
                       Case{"scaled at 2", false, 2.0}}) {
    World w;
    Host& h = w.CreateEntity("H").AddComponent<Host>();
    w.time().timeScale = c.timeScale;
    std::vector<double> at;
    h.StartRoutine(h.Waits(0.5, c.real, at));
    // These frames make 2 s of real time, enough for three waits of 0.5 s on either clock; at
    // scale 0 only the unscaled clock moves.
    for (int i = 0; i < 200; ++i) w.Frame(0.01);
    ASSERT_EQ(at.size(), 3u) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], 0.5 * (i + 1), 0.0101) << c.what;
  }
}

TEST_F(RoutineTest, StopByHandleAndWithTheHost) {
  int a = 0, b = 0;
  RoutineHandle ha = host.StartRoutine(host.Counter(a));
  host.StartRoutine(host.Counter(b));
  world.Frame(0.02);
  world.Frame(0.02);
  // Starting runs a counter just up to its first wait, so two frames give two ticks.
  EXPECT_EQ(a, 2);
  host.StopRoutine(ha);
  world.Frame(0.02);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 3);

  host.entity().SetActive(false);  // deactivation stops them too
  host.entity().SetActive(true);
  world.Frame(0.02);
  EXPECT_EQ(b, 3);

  host.StartRoutine(host.Counter(b));
  world.Destroy(host.entity());
  world.Frame(0.02);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(world.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, NestedRoutinesAndConditions) {
  std::vector<std::string> log;
  host.StartRoutine(host.Nested(log));
  // No frame has run yet: starting executes the body at once, through the nested call, up to the
  // first timed wait.
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  world.RunUntil([&] { return log.size() == 4; }, 1.0);
  EXPECT_EQ(log.back(), "outer end");

  bool flag = false, done = false;
  host.StartRoutine(host.Until(flag, done));
  world.Frame(0.02);
  EXPECT_FALSE(done);
  flag = true;
  world.Frame(0.02);
  EXPECT_TRUE(done);
}

TEST_F(RoutineTest, NamedCallsRepeatAndCancelByName) {
  int once = 0, repeat = 0, other = 0;
  host.Invoke("Once", 0.1, [&] { ++once; });
  host.InvokeRepeating("Tick", 0.0, 0.1, [&] { ++repeat; });
  host.InvokeRepeating("Tick", 0.0, 0.1, [&] { ++repeat; });  // a second one of the same name
  host.InvokeRepeating("Other", 0.0, 0.1, [&] { ++other; });
  world.RunUntil([] { return false; }, 0.35, 0.01);
  EXPECT_EQ(once, 1);
  // Calls at about 0, 0.1, 0.2 and 0.3 s give four per timer, so six needs both.
  EXPECT_GE(repeat, 6);
  EXPECT_TRUE(host.IsInvoking("Tick"));
  host.CancelInvoke("Tick");  // cancels both of that name, leaves the other
  EXPECT_FALSE(host.IsInvoking("Tick"));
  const int before = repeat;
  world.RunUntil([] { return false; }, 0.3, 0.01);
  EXPECT_EQ(repeat, before);
  EXPECT_TRUE(host.IsInvoking("Other"));
}

}  // namespace
}  // namespace freshstand
