// The animator's parameter store, as the game writes it and the pose code reads it.
#include "platform/animation/animator.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// GoogleTest builds a new fixture for each test, so no parameter carries over. The world must stay
// declared before the animator, because members are initialised in that order and the animator is
// created in the world.
class AnimatorTest : public ::testing::Test {
 protected:
  World world{1};
  Animator& animator = world.CreateEntity("Worker").AddComponent<Animator>();
};

// Separates the two ways to read a trigger: IsTriggerSet only looks, while ConsumeTrigger returns
// the state and clears it. That is why the look between setting and consuming does not use the
// trigger up.
TEST_F(AnimatorTest, ATriggerIsSeenOnceUntilSetAgainOrReset) {
  EXPECT_FALSE(animator.ConsumeTrigger("Work"));
  animator.SetTrigger("Work");
  animator.SetTrigger("Work");  // setting twice before a read still counts once
  EXPECT_TRUE(animator.IsTriggerSet("Work"));
  EXPECT_TRUE(animator.ConsumeTrigger("Work"));
  EXPECT_FALSE(animator.ConsumeTrigger("Work"));
  EXPECT_FALSE(animator.IsTriggerSet("Work"));

  animator.SetTrigger("Work");
  animator.ResetTrigger("Work");
  EXPECT_FALSE(animator.ConsumeTrigger("Work"));
  animator.ResetTrigger("Unroll");  // never set: nothing to clear
  EXPECT_FALSE(animator.IsTriggerSet("Unroll"));
}

// Reading a name that was never written gives a neutral value, not an error, so a misspelt name
// goes unnoticed. The second write to MoveSpeed shows that the latest value replaces the earlier
// one.
TEST_F(AnimatorTest, UnsetNamesReadAsFalseOrZeroAndNamesAreExact) {
  EXPECT_FALSE(animator.GetBool("Run"));
  EXPECT_EQ(animator.GetFloat("MoveSpeed"), 0.f);
  EXPECT_EQ(animator.GetInteger("IdleType"), 0);
  EXPECT_EQ(animator.currentState(), "");
  EXPECT_EQ(animator.PlayCount("CloseBox"), 0);

  animator.SetBool("Carry", true);
  animator.SetFloat("MoveSpeed", 1.5f);
  animator.SetFloat("MoveSpeed", 3.25f);
  animator.SetInteger("IdleType", 2);
  EXPECT_TRUE(animator.GetBool("Carry"));
  EXPECT_EQ(animator.GetFloat("MoveSpeed"), 3.25f);
  EXPECT_EQ(animator.GetInteger("IdleType"), 2);

  EXPECT_FALSE(animator.GetBool("carry")) << "case matters";
  EXPECT_FALSE(animator.GetBool("Carry "));
  animator.SetBool("Carry", false);
  EXPECT_FALSE(animator.GetBool("Carry"));
}

TEST_F(AnimatorTest, ANameHoldsOneValueThatEveryGetterReads) {
  // The pose code may read a parameter as another kind than the game wrote it.
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*set)(Animator&);
    bool asBool;
    float asFloat;
    int asInteger;
  };
  // Truth is judged on the stored value, not on its integer form: 0.25 is true although it reads
  // as integer 0. Truncation goes towards zero, so -2.75 gives -2 and not -3. Converting 1e20
  // straight to int would be undefined in C++, so the expected result is a fixed 0.
  const std::vector<Case> cases = {
      {"a bool set", [](Animator& a) { a.SetBool("Carry", true); }, true, 1.f, 1},
      {"a bool cleared", [](Animator& a) { a.SetBool("Carry", false); }, false, 0.f, 0},
      {"an integer", [](Animator& a) { a.SetInteger("Carry", 3); }, true, 3.f, 3},
      {"a fraction truncates", [](Animator& a) { a.SetFloat("Carry", -2.75f); }, true, -2.75f, -2},
      {"a small fraction is still true", [](Animator& a) { a.SetFloat("Carry", 0.25f); }, true, 0.25f, 0},
      {"a float too big for an integer", [](Animator& a) { a.SetFloat("Carry", 1e20f); }, true, 1e20f, 0},
      {"a trigger", [](Animator& a) { a.SetTrigger("Carry"); }, true, 1.f, 1},
      {"a bool then a float",
       [](Animator& a) {
         a.SetBool("Carry", true);
         a.SetFloat("Carry", 0.f);
       },
       false, 0.f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own animator, so a value from the case before cannot make a check pass.
    Animator& fresh = world.CreateEntity("Customer").AddComponent<Animator>();
    c.set(fresh);
    EXPECT_EQ(fresh.GetBool("Carry"), c.asBool);
    EXPECT_EQ(fresh.GetFloat("Carry"), c.asFloat);
    EXPECT_EQ(fresh.GetInteger("Carry"), c.asInteger);
    // A trigger shares the slot with the other kinds, so a true bool or a nonzero number also
    // reads as a set trigger.
    EXPECT_EQ(fresh.IsTriggerSet("Carry"), c.asBool);
  }
}

// Counts are kept per state name: starting Unroll changes the current state but leaves the count
// of CloseBox at 2.
TEST_F(AnimatorTest, PlayCountsEveryStartAndSpeedDefaultsToOne) {
  EXPECT_EQ(animator.speed, 1.f);
  EXPECT_EQ(animator.TypeName(), "Animator");

  animator.Play("CloseBox");
  animator.Play("CloseBox");  // replaying the current state still restarts it
  animator.Play("Unroll");
  EXPECT_EQ(animator.currentState(), "Unroll");
  EXPECT_EQ(animator.PlayCount("CloseBox"), 2);
  EXPECT_EQ(animator.PlayCount("Unroll"), 1);
}

}  // namespace
}  // namespace freshstand
