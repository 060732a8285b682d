#pragma once
// Remote configuration at start-up. When it wakes it fetches the remote values
// (no cache), activates them and hands them on:
//
//   "Intersitial_AdUnit"      -> GlobalData::InterstitialAdUnit (memory), and an interstitial
//                                load with it (AdsManager::RequestInterstitialAd(unit))
//   "Ad_Time"                 -> GlobalData::InterstitialAdTime (memory): seconds between
//                                interstitials, 0 = not received (the map keeps its own interval)
//   "Color_Theme_Orange_Map"  -> the stored "OrangeMapTheme" (kept for later runs)
//
// then lets the start-up continue. A failed fetch lets the start-up continue
// at once with last run's theme and no remote unit or interval. A fetch task
// that ends without completing stops here: the start-up is not continued.
//
// The splash waits on RemoteConfigGate, which this reports to: Begin when it
// wakes, Finish(Completed) once the values are handed on, Finish(Failed) when
// the fetch failed. Other waiters may ask status() / done(), or register with
// OnFetched, which runs the call once when the gate finishes (at once when it
// already has):
//
//   config->OnFetched([self = Handle<Waiter>(this)] { if (self) self->Go(); });
//
// One per run: it survives map changes, on a root entity of its own (its whole
// entity is kept); a second one removes itself.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/instance_slot.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class RemoteConfiguration : public Component {
 public:
  std::string_view TypeName() const override { return "RemoteConfiguration"; }

  static constexpr std::string_view kInterstitialAdUnitKey = "Intersitial_AdUnit";
  static constexpr std::string_view kAdTimeKey = "Ad_Time";
  static constexpr std::string_view kOrangeMapThemeKey = "Color_Theme_Orange_Map";

  enum class Status {
    Fetching,    // waiting for the service
    Applied,     // values received and handed on; the start-up continued
    Failed,      // the fetch failed; the start-up continued without remote values
    Unfinished,  // the fetch task ended without completing; the start-up was not continued
  };

  inline static InstanceSlot<RemoteConfiguration> Instance;

  void Awake() override;
  void Start() override;

  Status status() const { return status_; }
  // The start-up may continue: Applied or Failed.
  bool done() const { return status_ == Status::Applied || status_ == Status::Failed; }
  // Runs `call` once when done (at once when already done). Calls never run
  // for an Unfinished fetch.
  void OnFetched(std::function<void()> call);

 private:
  void FetchEnded(bool completed);
  void ApplyValues();
  void ContinueStartUp();

  Status status_ = Status::Fetching;
  bool duplicate_ = false;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace freshstand
