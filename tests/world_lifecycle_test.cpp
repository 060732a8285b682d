// The order in which the world calls components, written once and checked here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// Records every callback as "name:Hook".
class Probe : public Component {
 public:
  // The log is held by reference, so it must outlive the probe, which still writes to it from
  // OnDisable and OnDestroy. Probes that share one log give a single order across components,
  // which is what the tests compare.
  Probe(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationQuit() override { Note("Quit"); }

 private:
  void Note(const char* hook) { log_.push_back(name_ + ":" + hook); }
  std::vector<std::string>& log_;
  std::string name_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Hands back the lines gathered since the last call and leaves the log empty, so each
  // expectation covers only what happened in between. A bare call drops the lines of the setup.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  // Members are destroyed in reverse order of declaration, so this has to stay above the world.
  std::vector<std::string> log;  // outlives the world, whose teardown still reports
  World world{1};
};

using Calls = std::vector<std::string>;

// Each hook runs for both components before the next hook begins, in creation order. Start appears
// in the first frame only.
TEST_F(LifecycleTest, TwoFramesWithOnePhysicsStepEach) {
  Entity& a = world.CreateEntity("A");
  a.AddComponent<Probe>(log, "a");
  Entity& b = world.CreateEntity("B");
  b.AddComponent<Probe>(log, "b");
  // Awake and OnEnable have already run here, before any frame: "a" finishes both before "b" is
  // added.
  EXPECT_EQ(Take(), (Calls{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));

  world.Frame(0.02);
  EXPECT_EQ(Take(), (Calls{"a:Start", "b:Start", "a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update",
                           "a:LateUpdate", "b:LateUpdate"}));
  world.Frame(0.02);
  EXPECT_EQ(Take(), (Calls{"a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate",
                           "b:LateUpdate"}));
}

// The expectations fit a physics step of 0.02. The first 0.01 is too short, the second completes
// one step, and 0.05 holds two steps with 0.01 left over. Start does not wait for physics: it
// comes in the first frame, which has no step.
TEST_F(LifecycleTest, ShortFramesSkipThePhysicsStepUntilItIsDue) {
  world.CreateEntity("A").AddComponent<Probe>(log, "a");
  Take();
  world.Frame(0.01);
  EXPECT_EQ(Take(), (Calls{"a:Start", "a:Update", "a:LateUpdate"}));
  world.Frame(0.01);
  EXPECT_EQ(Take(), (Calls{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
  world.Frame(0.05);  // two steps are due, the rest carries over
  EXPECT_EQ(Take(), (Calls{"a:FixedUpdate", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

// The probe sits on the child, so a change to the parent has to reach down to be logged. A hook is
// expected only when the component's effective state flips, which needs both entities active and
// the component enabled.
TEST_F(LifecycleTest, ActivationChangesAndDestruction) {
  Entity& parent = world.CreateEntity("Parent");
  Entity& child = world.CreateEntity("Child", &parent);
  child.AddComponent<Probe>(log, "c");
  world.Frame(0.02);
  Take();

  // An empty expected list is a check too: the action must cause no callback at all.
  struct Step {
    const char* what;
    std::function<void()> act;
    Calls expected;
  };
  const std::vector<Step> steps = {
      {"parent off", [&] { parent.SetActive(false); }, {"c:OnDisable"}},
      {"child off under an inactive parent", [&] { child.SetActive(false); }, {}},
      {"parent on, child still off", [&] { parent.SetActive(true); }, {}},
      {"child on", [&] { child.SetActive(true); }, {"c:OnEnable"}},
      {"component disabled", [&] { child.GetComponent<Probe>()->SetEnabled(false); }, {"c:OnDisable"}},
      {"a frame while disabled", [&] { world.Frame(0.02); }, {}},
      {"component enabled", [&] { child.GetComponent<Probe>()->SetEnabled(true); }, {"c:OnEnable"}},
      {"destroyed outside a frame goes at once",
       [&] { world.Destroy(parent); },
       {"c:OnDisable", "c:OnDestroy"}},
  };
  // The steps share one world and each starts from the state the last one left, so their order
  // matters. Turning the parent on logs nothing, for example, because the child was switched off
  // one step earlier.
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(Take(), s.expected) << s.what;
  }
}

TEST_F(LifecycleTest, AnInactiveEntityAwakesOnlyWhenFirstActivated) {
  Entity& e = world.CreateEntity("E");
  // Deactivation has to come before AddComponent, since on an active entity Awake would run right
  // there.
  e.SetActive(false);
  e.AddComponent<Probe>(log, "e");
  world.Frame(0.02);
  EXPECT_EQ(Take(), Calls{});
  e.SetActive(true);
  world.Frame(0.02);
  EXPECT_EQ(Take(), (Calls{"e:Awake", "e:OnEnable", "e:Start", "e:FixedUpdate", "e:Update", "e:LateUpdate"}));
}

// Destroys another entity from its Update: the victim still finishes the frame.
class Destroyer : public Component {
 public:
  explicit Destroyer(Entity& victim) : victim_(victim) {}
  void Update() override {
    // The handle is asked again on each update, because this component can outlive its victim and
    // must not destroy it twice.
    if (Entity* v = victim_.get()) world().Destroy(*v);
  }

 private:
  Handle<Entity> victim_;
};

// The victim is created first, so its Update has already run when the killer acts. Its LateUpdate
// is the line that proves the delay, with OnDisable and OnDestroy after it.
TEST_F(LifecycleTest, DestructionInsideAFrameWaitsForItsEnd) {
  Entity& victim = world.CreateEntity("Victim");
  victim.AddComponent<Probe>(log, "v");
  world.CreateEntity("Killer").AddComponent<Destroyer>(victim);
  // A handle can still be tested after the frame, when the reference to the victim no longer
  // refers to a live entity.
  Handle<Entity> handle = victim;
  Take();
  world.Frame(0.02);
  EXPECT_EQ(Take(),
            (Calls{"v:Start", "v:FixedUpdate", "v:Update", "v:LateUpdate", "v:OnDisable", "v:OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(world.entityCount(), 1u);
}

// The probe on the inactive entity has not had its Awake, so none of the three calls may reach it.
TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryAwakenedComponent) {
  world.CreateEntity("A").AddComponent<Probe>(log, "a");
  Entity& off = world.CreateEntity("Off");
  off.SetActive(false);
  off.AddComponent<Probe>(log, "never");
  Take();
  world.Pause(true);
  world.Pause(false);
  world.Quit();
  EXPECT_EQ(Take(), (Calls{"a:Pause", "a:Resume", "a:Quit"}));
}

// A component added during Start of another begins before the first update.
class Spawner : public Component {
 public:
  explicit Spawner(std::vector<std::string>& log) : log_(log) {}
  void Start() override { world().CreateEntity("Spawned").AddComponent<Probe>(log_, "s"); }

 private:
  std::vector<std::string>& log_;
};

TEST_F(LifecycleTest, ComponentsCreatedDuringStartStartBeforeTheFirstUpdate) {
  world.CreateEntity("Spawner").AddComponent<Spawner>(log);
  world.Frame(0.02);
  const Calls calls = Take();
  // Stops the test here if lines are missing, as the indexing below would read past the end. Later
  // lines are left unchecked.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0], "s:Awake");
  EXPECT_EQ(calls[1], "s:OnEnable");
  EXPECT_EQ(calls[2], "s:Start");
}

// Runs a given action from one of its hooks.
class Actor : public Component {
 public:
  std::function<void()> onStart, onFixedUpdate, onUpdate;
  void Start() override { Run(onStart); }
  void FixedUpdate() override { Run(onFixedUpdate); }
  void Update() override { Run(onUpdate); }

 private:
  static void Run(std::function<void()>& action) {
    // The slot is emptied before the call, so an action runs once even though its hook comes again
    // in the next frame. The function being run lives in the temporary, not in the slot.
    if (action) std::exchange(action, nullptr)();
  }
};

// Only components not yet started are looked at by the start passes; these
// check that the order stays that of a walk over all of them.
TEST_F(LifecycleTest, ComponentsBecomingDueMidFrameStartBeforeTheirFirstUpdate) {
  struct Case {
    const char* what;
    std::function<void(Actor&)> arrange;
    Calls expected;  // over the actor's first two frames
  };
  const std::vector<Case> cases = {
      {"created in an update starts the next frame",
       [&](Actor& a) { a.onUpdate = [&] { world.CreateEntity("N").AddComponent<Probe>(log, "n"); }; },
       {"n:Awake", "n:OnEnable", "n:Start", "n:FixedUpdate", "n:Update", "n:LateUpdate"}},
      {"created in a physics step starts before the frame's updates",
       [&](Actor& a) { a.onFixedUpdate = [&] { world.CreateEntity("N").AddComponent<Probe>(log, "n"); }; },
       {"n:Awake", "n:OnEnable", "n:Start", "n:Update", "n:LateUpdate", "n:FixedUpdate", "n:Update",
        "n:LateUpdate"}},
      {"disabled before it started, enabled again: one Start",
       [&](Actor& a) {
         a.onUpdate = [&] {
           Probe& p = world.CreateEntity("N").AddComponent<Probe>(log, "n");
           // Both switches happen before the probe's first Start, so OnDisable and a second
           // OnEnable are logged while Start must still come just once.
           p.SetEnabled(false);
           p.SetEnabled(true);
         };
       },
       {"n:Awake", "n:OnEnable", "n:OnDisable", "n:OnEnable", "n:Start", "n:FixedUpdate", "n:Update",
        "n:LateUpdate"}},
  };
  for (const Case& c : cases) {
    // The actor logs nothing itself, so the expected lists hold only the probe's calls.
    Actor& actor = world.CreateEntity("Actor").AddComponent<Actor>();
    c.arrange(actor);
    world.Frame(0.02);  // the actor starts and acts
    world.Frame(0.02);
    EXPECT_EQ(Take(), c.expected) << c.what;
    // The cases share one world, so the actor and its probes are removed before the next case.
    // This is outside a frame, so they go at once, and the last Take drops their teardown lines.
    world.Destroy(actor.entity());
    for (Probe* p : world.FindComponents<Probe>(true)) world.Destroy(p->entity());
    Take();
  }
}

// Start order and update order differ here: "new" starts first, yet "old" updates first because it
// was created first. "old" has no FixedUpdate in this frame, since it starts only after the
// physics step.
TEST_F(LifecycleTest, AStartActivatingOlderAndNewerComponentsKeepsCreationOrder) {
  Entity& older = world.CreateEntity("Older");
  older.SetActive(false);
  older.AddComponent<Probe>(log, "old");
  Actor& actor = world.CreateEntity("Actor").AddComponent<Actor>();
  Entity& newer = world.CreateEntity("Newer");
  newer.SetActive(false);
  newer.AddComponent<Probe>(log, "new");
  actor.onStart = [&] {
    older.SetActive(true);
    newer.SetActive(true);
  };
  world.Frame(0.02);
  // The newer one joins the running pass; the older one, already passed, starts
  // in the pass after the physics step, still before any update.
  EXPECT_EQ(Take(),
            (Calls{"old:Awake", "old:OnEnable", "new:Awake", "new:OnEnable", "new:Start", "new:FixedUpdate",
                   "old:Start", "old:Update", "new:Update", "old:LateUpdate", "new:LateUpdate"}));
}

}  // namespace
}  // namespace freshstand
