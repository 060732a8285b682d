#pragma once
// A handle to one live tween or sequence of a TweenEngine. Handles are cheap
// values; once the tween ends or is killed, every setter is a no-op and
// IsActive() reads false. Setters return the handle so they can be chained:
//
//   world.tweens().Jump(item, end, 4, 1, 0.5, Space::Local).SetEase(Ease::Linear)
//       .OnComplete([] { ... });

#include <cstdint>
#include <functional>
#include <string>

#include "platform/tween/ease.hpp"

namespace freshstand {

class TweenEngine;

enum class LoopType { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Seconds before the tween starts moving (its start values are read then).
  Tween& SetDelay(double seconds);
  // count -1 loops for ever; Yoyo plays every second loop backwards.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Ids group tweens for KillById; several tweens may share one.
  Tween& SetId(std::string id);
  // Runs on real time, unaffected by the time scale.
  Tween& SetUnscaled(bool unscaled = true);
  Tween& OnUpdate(std::function<void()> call);
  Tween& OnComplete(std::function<void()> call);

  bool IsActive() const;
  // Stops it where it is; with complete, jumps to the end and runs OnComplete.
  void Kill(bool complete = false);
  // Total seconds of one loop, delay excluded.
  double Duration() const;

  bool operator==(const Tween&) const = default;

 private:
  friend class TweenEngine;
  friend class Sequence;
  Tween(TweenEngine* engine, std::uint32_t slot, std::uint32_t generation)
      : engine_(engine), slot_(slot), generation_(generation) {}
  TweenEngine* engine_ = nullptr;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// A timeline of tweens. Append places a tween after everything so far; Join
// runs it together with the last appended one; intervals and callbacks take
// their place on the timeline. Tweens added to a sequence are driven by it
// (their own delays shift them within it). A sequence is itself a Tween.
// Its time is linear (SetEase does not apply to it); a child set to loop for
// ever plays once; items are added before it starts, later ones are ignored.
class Sequence {
 public:
  Sequence& Append(Tween tween);
  Sequence& Join(Tween tween);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> call);
  Tween& tween() { return self_; }
  operator Tween() const { return self_; }  // NOLINT: a sequence is used as its tween

 private:
  friend class TweenEngine;
  explicit Sequence(Tween self) : self_(self) {}
  Tween self_;
};

}  // namespace freshstand
