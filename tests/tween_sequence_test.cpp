// Sequences: timeline placement (append, join, intervals, callbacks), children
// reading their start values when reached, loops, kills, lost targets and
// callbacks that end the sequence from inside.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// Drives a World in fixed steps of 0.02 s and checks what a Sequence does with the tweens,
// intervals and callbacks placed in it. The tests build a timeline, step a counted number of
// frames, then compare transforms and a log in which "x@10" means that event x fired in frame 10.
// Expected frames follow by division: something due at 0.3 s fires in frame 15. The timeline has
// to be complete before the first step, since a sequence that has begun to play ignores later
// additions.
constexpr double kFrame = 0.02;

class TweenSequenceTest : public ::testing::Test {
 protected:
  // Runs frames, noting the frame number with each event logged meanwhile.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Counted before the step, so whatever fires in the first step is stamped 1 and an event due
      // at 0.2 s is stamped 10.
      ++frame;
      world.Frame(kFrame);
    }
  }
  // The closure reads `frame` when the event fires, not when the note is made. It holds `this`, so
  // it must not run after the fixture is gone.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what + "@" + std::to_string(frame)); };
  }
  World world{5};
  // Bound to a member of `world`, so `world` has to stay declared above it.
  TweenEngine& tweens = world.tweens();
  int frame = 0;
  std::vector<std::string> log;
};

TEST_F(TweenSequenceTest, PlacesAppendJoinIntervalAndCallbackOnOneTimeline) {
  Entity& box = world.CreateEntity("Box");
  Sequence seq = tweens.CreateSequence();
  // Appended parts run one after the other: the move fills 0 to 0.2 s, the interval reaches 0.3 s,
  // where the callback sits, and the second move waits out its delay until 0.4 s and ends at 0.6
  // s. The joined scale starts at 0 with the move and ends at 0.1 s.
  seq.Append(tweens.MoveAxis(box, Axis::X, 1.f, 0.2).SetEase(Ease::Linear).OnComplete(Note("x")))
      .Join(tweens.ScaleAxis(box, Axis::Y, 2.f, 0.1).OnComplete(Note("scale")))
      .AppendInterval(0.1)
      .AppendCallback(Note("callback"))
      .Join(tweens.DelayedCall(0.04, Note("joined call")))  // joins the last tween: starts at 0
      .Append(
          tweens.MoveAxis(box, Axis::X, 5.f, 0.2).SetEase(Ease::Linear).SetDelay(0.1).OnComplete(Note("x2")));
  seq.tween().OnComplete(Note("sequence"));
  // Move, interval, delay and second move add up to 0.6 s. The joined parts end inside that span
  // and the callback takes no time, so they add nothing.
  EXPECT_DOUBLE_EQ(seq.tween().Duration(), 0.2 + 0.1 + 0.1 + 0.2);

  Frames(10);
  EXPECT_EQ(box.transform().localPosition().x, 1.f);
  box.transform().SetLocalPosition({3, 0, 0});  // the second move has not started: it reads x = 3
  Frames(10);
  EXPECT_EQ(box.transform().localPosition().x, 3.f);
  // Frame 25 is 0.5 s, half of the way from 3 to 5.
  Frames(5);
  EXPECT_NEAR(box.transform().localPosition().x, 4.f, 1e-5f);
  Frames(10);
  EXPECT_EQ(box.transform().localPosition().x, 5.f);
  EXPECT_EQ(log, (std::vector<std::string>{"joined call@2", "scale@5", "x@10", "callback@15", "x2@30",
                                           "sequence@30"}));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenSequenceTest, ChildrenFollowOneAnotherOnTheSameValue) {
  Entity& lift = world.CreateEntity("Lift");
  Sequence seq = tweens.CreateSequence();
  seq.Append(tweens.MoveAxis(lift, Axis::Y, 2.f, 0.1).SetEase(Ease::Linear))
      .Append(tweens.MoveAxis(lift, Axis::Y, 6.f, 0.1).SetEase(Ease::Linear));
  Frames(7);  // 0.04 s into the second: it started from the first one's end
  // From 2 towards 6, 0.04 s of 0.1 s: 2 + 4 * 0.4 = 3.6. Had the second move read its start when
  // it was created, it would run from 0 and give 2.4.
  EXPECT_NEAR(lift.transform().localPosition().y, 3.6f, 1e-5f);
  // A frame longer than a child: the first ends exactly before the second reads it.
  Sequence jumpy = tweens.CreateSequence();
  Entity& door = world.CreateEntity("Door");
  jumpy.Append(tweens.MoveAxis(door, Axis::Z, 1.f, 0.01)).Append(tweens.MoveAxis(door, Axis::Z, 3.f, 0.1));
  world.Frame(0.06);
  // The step of 0.06 s uses 0.01 s for the first child and leaves 0.05 s, half of the second. With
  // the default OutQuad that is 0.75 of the way from 1 to 3, so 2.5.
  EXPECT_NEAR(door.transform().localPosition().z, 1.f + 2.f * (1.f - 0.5f * 0.5f), 1e-5f);
}

TEST_F(TweenSequenceTest, KillingTheSequenceKillsItsChildren) {
  for (const bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    log.clear();
    Entity& box = world.CreateEntity("Box");
    Sequence seq = tweens.CreateSequence();
    Tween first = tweens.MoveAxis(box, Axis::X, 2.f, 0.2).OnComplete(Note("first"));
    Tween second = tweens.MoveAxis(box, Axis::Z, 4.f, 0.2).OnComplete(Note("second"));
    seq.Append(first).AppendCallback(Note("between")).Append(second);
    seq.tween().OnComplete(Note("sequence")).SetId("intro");
    Frames(3);
    // The sequence and its two children count; the callback between them does not.
    EXPECT_EQ(tweens.activeCount(), 3u);
    // The count is 1 because just the sequence carries the id, yet its children go with it.
    EXPECT_EQ(tweens.KillById("intro", complete), 1);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
    const glm::vec3 at = box.transform().localPosition();
    Frames(30);
    EXPECT_EQ(box.transform().localPosition(), at);
    // Completing plays the rest of the timeline in order at the moment of the kill, including the
    // child that had not started. `frame` has moved on by 30 since then, hence the subtraction; it
    // also keeps counting from one pass to the next.
    if (complete) {
      EXPECT_EQ(at, glm::vec3(2, 0, 4));
      EXPECT_EQ(log, (std::vector<std::string>{
                         "first@" + std::to_string(frame - 30), "between@" + std::to_string(frame - 30),
                         "second@" + std::to_string(frame - 30), "sequence@" + std::to_string(frame - 30)}));
    } else {
      EXPECT_TRUE(log.empty());
    }
  }
}

TEST_F(TweenSequenceTest, AChildWhoseTargetDiesIsSkipped) {
  Entity& a = world.CreateEntity("A");
  Entity& b = world.CreateEntity("B");
  Sequence seq = tweens.CreateSequence();
  seq.Append(tweens.MoveAxis(a, Axis::X, 1.f, 0.2).OnComplete(Note("a")))
      .Join(tweens.MoveAxis(b, Axis::X, 1.f, 0.1).OnComplete(Note("b")))
      .Append(tweens.MoveAxis(b, Axis::Y, 1.f, 0.1).OnComplete(Note("b up")))
      .AppendCallback(Note("end"));
  seq.tween().OnComplete(Note("sequence"));
  Frames(2);
  world.Destroy(a);
  Frames(20);
  // The dead child keeps its place on the timeline: the next move still starts at 0.2 s and ends
  // at 0.3 s, frame 15. "a" is missing because a lost target means no completion.
  EXPECT_EQ(log, (std::vector<std::string>{"b@5", "b up@15", "end@15", "sequence@15"}));
  EXPECT_EQ(b.transform().localPosition(), glm::vec3(1, 1, 0));
}

TEST_F(TweenSequenceTest, LoopsReplayTheTimeline) {
  struct Case {
    LoopType type;
    float endX;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {LoopType::Restart, 1.f, {"half", "half", "half", "sequence"}},
      // Yoyo plays every second pass backwards, where callbacks stay silent.
      {LoopType::Yoyo, 1.f, {"half", "half", "sequence"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    std::vector<std::string> events;
    std::vector<float> xs;
    Entity& box = world.CreateEntity("Box");
    box.transform().SetLocalPosition({-1, 0, 0});
    Sequence seq = tweens.CreateSequence();
    // One pass lasts 0.04 + 0.1 + 0.06 = 0.2 s, ten frames, so three passes end in frame 30 of the
    // 40 run below.
    seq.AppendInterval(0.04)
        .Append(tweens.MoveAxis(box, Axis::X, 1.f, 0.1).SetEase(Ease::Linear))
        .AppendCallback([&] { events.push_back("half"); })
        .AppendInterval(0.06);
    seq.tween().SetLoops(3, c.type).OnComplete([&] { events.push_back("sequence"); });
    for (int f = 0; f < 40; ++f) {
      world.Frame(kFrame);
      // Index n holds the state after frame n + 1, so xs[10] belongs to frame 11.
      xs.push_back(box.transform().localPosition().x);
    }
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(box.transform().localPosition().x, c.endX);
    // Second pass (frames 11..20): Restart snaps back to the start and moves again;
    // Yoyo holds, runs back over the move and holds at the start.
    if (c.type == LoopType::Restart) {
      EXPECT_EQ(xs[10], -1.f);            // 0.22 s: rewound, the interval is playing
      EXPECT_NEAR(xs[13], -0.2f, 1e-5f);  // 0.28 s: 0.04 s into the move
    } else {
      EXPECT_EQ(xs[10], 1.f);
      EXPECT_NEAR(xs[13], 0.6f, 1e-5f);  // 0.28 s: 0.08 s back from the end, 0.08 s into the move
      EXPECT_EQ(xs[19], -1.f);
    }
  }
}

TEST_F(TweenSequenceTest, CallbacksMayEndTheirOwnSequence) {
  Entity& box = world.CreateEntity("Box");
  Sequence stop = tweens.CreateSequence();
  // Sits at time 0, ahead of the move, so the plain kill ends the sequence before the child runs:
  // x stays 0 and neither completion is logged.
  stop.AppendCallback([&] { stop.tween().Kill(); })
      .Append(tweens.MoveAxis(box, Axis::X, 1.f, 0.1).OnComplete(Note("stopped child")));
  stop.tween().OnComplete(Note("stopped sequence"));

  Sequence finish = tweens.CreateSequence();
  Tween first = tweens.MoveAxis(box, Axis::Y, 1.f, 0.1).OnComplete([&] {
    log.push_back("first");
    // Completing from inside a child's own completion runs what is left in the same frame. "first"
    // is logged before this call and is not logged again.
    finish.tween().Kill(true);
  });
  finish.Append(first)
      .Append(tweens.MoveAxis(box, Axis::Z, 1.f, 0.1).OnComplete(Note("second")))
      .AppendCallback(Note("end"));
  finish.tween().OnComplete(Note("finished sequence"));
  Frames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second@5", "end@5", "finished sequence@5"}));
  EXPECT_EQ(box.transform().localPosition(), glm::vec3(0, 1, 1));
  EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenSequenceTest, UnscaledSequencesAndNestedSequencesKeepTheirTime) {
  Entity& sign = world.CreateEntity("Sign");
  Sequence inner = tweens.CreateSequence();
  inner.Append(tweens.MoveAxis(sign, Axis::X, 1.f, 0.1)).Append(tweens.MoveAxis(sign, Axis::X, 2.f, 0.1));
  Sequence outer = tweens.CreateSequence();
  outer.Append(inner).Append(tweens.ScaleAxis(sign, Axis::Y, 3.f, 0.1).OnComplete(Note("scaled")));
  // Set on the outer sequence alone; the inner one and all children follow its clock, so they
  // advance although timeScale is 0.
  outer.tween().SetUnscaled().OnComplete(Note("outer"));
  EXPECT_DOUBLE_EQ(outer.tween().Duration(), 0.3);
  world.time().timeScale = 0;
  Frames(15);
  EXPECT_EQ(log, (std::vector<std::string>{"scaled@15", "outer@15"}));
  EXPECT_EQ(sign.transform().localPosition().x, 2.f);
  EXPECT_EQ(sign.transform().localScale().y, 3.f);
}

TEST_F(TweenSequenceTest, RunningTweensAndRunningSequencesTakeNoNewPlaces) {
  Entity& box = world.CreateEntity("Box");
  Tween running = tweens.MoveAxis(box, Axis::X, 1.f, 0.1);
  Sequence seq = tweens.CreateSequence();
  seq.Append(tweens.MoveAxis(box, Axis::Y, 1.f, 0.1));
  Frames(1);
  // Both reasons for refusal meet here: `running` has played on its own, and `seq` has begun. The
  // interval of 5 s would show in the duration if it were taken.
  seq.Append(running).AppendInterval(5).AppendCallback(Note("late"));
  EXPECT_DOUBLE_EQ(seq.tween().Duration(), 0.1);
  Frames(5);
  EXPECT_EQ(box.transform().localPosition(), glm::vec3(1, 1, 0));  // each ran to its own end
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(seq.tween().IsActive());
}

}  // namespace
}  // namespace freshstand
