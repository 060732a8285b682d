#pragma once
// Inside the tween engine: the record of one tween or sequence, and the
// operations on records shared by the engine's source files. Not for game code.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/tween_engine.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

// Frame times summed in doubles fall a few ulps short of round durations
// (25 frames of 0.02 s are not quite 0.5 s); this much slack counts as there.
inline constexpr double kTweenTimeEpsilon = 1e-9;

enum class TweenKind : std::uint8_t {
  Jump,
  Move,
  MoveAxis,
  Rotate,
  LookAt,
  Scale,
  ScaleAxis,
  Shake,
  Float,
  Vector,
  Text,
  Call,
  Sequence,
};

enum class TimelinePlacement : std::uint8_t { Append, Join, Interval, Callback };

// A slot and the generation a handle expects in it.
struct TweenSlotRef {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

// One entry of a sequence's timeline.
struct TimelineItem {
  TimelinePlacement placement = TimelinePlacement::Append;
  std::uint32_t slot = 0;  // the child tween (Append, Join)
  std::uint32_t generation = 0;
  double at = 0;       // start on the timeline, set by the layout
  double length = 0;   // the child's full length (delay and loops), or the interval
  bool fired = false;  // the callback ran in the current pass
  std::function<void()> call;
};

struct TweenEngine::Record {
  std::uint32_t generation = 1;
  bool inUse = false;
  bool dead = false;        // killed or ended; the slot is reclaimed after the tick
  bool started = false;     // start values read (sequences: laid out)
  bool completing = false;  // Kill(true) in progress: further kills are no-ops
  bool doneInPass = false;  // in a sequence: its end was reached in the current pass
  bool inSequence = false;
  bool unscaled = false;
  bool hasOwner = false;
  TweenKind kind = TweenKind::Call;
  Space space = Space::Local;
  int axis = 0;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  int loops = 1;  // -1 for ever, else at least 1
  double duration = 0;
  double delay = 0;
  double position = 0;  // seconds since placed, delay included (in a sequence: set by it)
  std::uint32_t parentSlot = 0;
  std::uint32_t parentGeneration = 0;

  Handle<Entity> target;  // entity tweens
  Handle<Object> owner;   // value tweens, text and calls, when hasOwner
  std::string id;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;

  // Values: positions, scales and vectors in from/to; floats and single axes in .x.
  glm::vec3 from{0.f};
  glm::vec3 to{0.f};
  glm::quat fromRotation{1.f, 0.f, 0.f, 0.f};
  glm::quat toRotation{1.f, 0.f, 0.f, 0.f};
  float height = 0;  // jumps
  int jumps = 1;

  // Shakes: offsets from the start, the first and last zero.
  float strength = 0;
  int vibrato = 0;
  float randomness = 0;
  bool snapping = false;
  bool fadeOut = false;
  std::vector<glm::vec3> shakePoints;

  std::function<void(float)> applyFloat;
  std::function<void(glm::vec3)> applyVector;
  std::function<void(const std::string&)> applyText;
  std::function<void()> call;
  std::string text;
  std::string shown;           // the prefix last handed out, its buffer reused
  std::size_t textLength = 0;  // in code points
  std::size_t shownLength = static_cast<std::size_t>(-1);

  // Sequences.
  std::vector<TimelineItem> items;
  int pass = 0;      // loop being played
  double local = 0;  // timeline position within the pass
};

struct TweenEngine::Ops {
  // Records and handles.
  // A fresh record in a free slot (or a new one), last in the running order.
  static std::uint32_t Allocate(TweenEngine& e, TweenKind kind, double seconds, Entity* target = nullptr);
  // The live record a handle names, or nullptr once it ended or its slot was reused.
  static Record* Resolve(const TweenEngine& e, std::uint32_t slot, std::uint32_t generation);
  static Record* Resolve(const TweenEngine* e, std::uint32_t slot, std::uint32_t generation) {
    return e ? Resolve(*e, slot, generation) : nullptr;
  }
  static Record* Parent(const TweenEngine& e, const Record& r);
  static void Reclaim(TweenEngine& e);

  // Life.
  static bool TargetLost(const Record& r);
  static void MarkDead(TweenEngine& e, Record& r);
  static void Complete(TweenEngine& e, Record& r);
  static void RunCompletion(Record& r);
  static void CallUpdate(Record& r);

  // Time.
  static double TotalLength(TweenEngine& e, Record& r);
  static bool Goto(TweenEngine& e, Record& r, double position);
  static bool GotoSequence(TweenEngine& e, Record& r, double position);
  // Plays a sequence's timeline from where it is to `target`, forwards (running
  // callbacks and completions) or backwards (a Yoyo pass: values only).
  static void PlayTo(TweenEngine& e, Record& seq, double target, bool forward);
  static bool PassForward(const Record& seq);
  static void NextPass(TweenEngine& e, Record& seq);
  // Callbacks and child completions run once per forward sweep: clears their marks.
  static void ResetPassMarks(TweenEngine& e, Record& seq);
  static void Rewind(TweenEngine& e, Record& r);
  static void Layout(TweenEngine& e, Record& seq);
  static void RelayoutParents(TweenEngine& e, Record& r);
  // Places a child tween (childSlot set) or an interval or callback on a sequence's timeline.
  static void Add(TweenEngine& e, TweenSlotRef seq, TimelinePlacement placement,
                  std::optional<TweenSlotRef> child, double seconds, std::function<void()> call);

  // Values.
  static void ReadStart(TweenEngine& e, Record& r);
  static void Apply(Record& r, double progress);
};

}  // namespace freshstand
