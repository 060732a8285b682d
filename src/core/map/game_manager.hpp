#pragma once
// The map manager's schedule: one-time events tied to the map's tutorial step
// and the regular interstitial countdown. One per map, on the map manager
// object next to InstanceManager; the first created while no live one is
// registered becomes `instance`.
//
// Every frame, with S the active map's stored tutorial step:
//   1. first interstitial and countdown: on the juice map once S > 17, on the
//      ice-cream map once S > 12. The first time ("FirstAd" + map) an
//      interstitial follows 5 s later; from then on the countdown runs.
//   2. free boost offer: on any map once S > 25, once per map ("FreeRider" +
//      map), the HUD's free moving-item panel 15 s later.
//   3. juice map only: once S > 17 the rating prompt, once per map
//      ("AppRating" + map); once S >= 30 the map-selection tutorial flag
//      ("MapTutorial" + map), and the HUD's map panel opens in tutorial mode.
// The flags are stored and survive restarts; the delayed calls are not: they
// die with the map, their flags stay set.
//
// Countdown: `TempAdsTimeInSec` falls by the frame's game time. From
// `TimeForIndicateInterAds` seconds on, the HUD's timer text shows the seconds
// left (nearest whole number); at 0 the text hides, the countdown restarts from
// `AdsTimeInSec` and an interstitial is shown. The ad manager adds time to
// `TempAdsTimeInSec` after a rewarded ad.
//
// Logging is left as the program set it (off unless --verbose), so play is
// silent without silencing a verbose run.

#include <string>
#include <string_view>

#include "core/instance_slot.hpp"
#include "core/map/instance_manager.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

// The legacy cash counter's operations.
enum class Cash : int { Add = 0, Subtract = 1 };

class GameManager : public Component {
 public:
  // Tutorial steps after which each one-time event becomes due.
  static constexpr int kJuiceMapAdsAfterStep = 17;     // the shop runs on its own by then
  static constexpr int kIceCreamMapAdsAfterStep = 12;  // a shorter tutorial
  static constexpr int kFreeRiderAfterStep = 25;       // every station has been shown by then
  static constexpr int kRatingAfterStep = 17;          // asked with the first ads, after a good run of play
  static constexpr int kMapTutorialFromStep = 30;      // the juice map's tutorial is over
  // Delays of the one-time events, in game seconds.
  static constexpr double kFirstInterstitialDelay = 5.0;  // lets the step's own feedback finish first
  static constexpr double kFreeRiderPanelDelay = 15.0;    // not on top of the step that unlocked it

  inline static InstanceSlot<GameManager> instance;
  // The legacy cash counter (GameContext::legacyCash) belongs to the session; no game operation changes it.

  std::string_view TypeName() const override { return "GameManager"; }

  Handle<InstanceManager> Manager;  // the registry, taken at start
  float AdsTimeInSec = 60.f;        // seconds between regular interstitials; each map sets its own
  float TempAdsTimeInSec = 0.f;     // countdown to the next interstitial
  float TimeForIndicateInterAds = 5.f;
  Handle<HudText> cashText;  // the legacy cash text

  void Awake() override;
  void Start() override;
  void Update() override;

  // Opens the HUD's map panel in tutorial mode (for a HUD button).
  void OpenMapTurorial();
  // The legacy cash counter: changes it, stores it as "Cash" and shows it.
  void Cash(int amount, ::freshstand::Cash type);

 private:
  void FirstInterstitialAndCountdown();
  void CountdownStep();
  void FreeRiderOffer(int step);
  void JuiceMapPrompts(int step);
  MapHud* HudOfMap() const;
};

}  // namespace freshstand
