/*
 * Polls the stored tutorial step every frame and turns it into one-time events, interstitials and
 * HUD prompts. Each one-time event writes its per-map flag before it acts, so the next frame's
 * poll finds the flag and passes by. Start must run before the countdown is used, because it takes
 * the registry through which the HUD is reached and settles the interval. The legacy cash counter
 * lives in the session context, and its texts share one formatter with Start.
 */
#include "core/map/game_manager.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ads_manager.hpp"
#include "core/global_data.hpp"
#include "core/map/map_scenes.hpp"
#include "core/review_prompt.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

// "$" + amount / 1000 with `decimals` decimals (rounded half away from zero) + "K".
std::string ThousandsText(int amount, int decimals) {
  // Rounds in whole units of the last digit, avoiding floating point. For 1250 with one decimal,
  // (1250 + 50) / 100 = 13 gives "$1.3K"; with two, (1250 + 5) / 10 = 125 gives "$1.25K".
  const std::int64_t unit = decimals == 1 ? 100 : 10;  // what one last digit is worth
  // Widened before taking the magnitude, because the lowest int has no positive counterpart in
  // int.
  const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(amount));
  const std::int64_t digits = (magnitude + unit / 2) / unit;
  const std::int64_t scale = decimals == 1 ? 10 : 100;
  // The remainder loses its leading zeros and is padded back: 1050 with two decimals gives 105,
  // remainder 5, then "05" and "$1.05K".
  std::string fraction = std::to_string(digits % scale);
  while (static_cast<int>(fraction.size()) < decimals) fraction.insert(0, "0");
  // The sign is chosen after rounding, so -40 with one decimal reads "$0.0K" without a minus.
  const std::string sign = amount < 0 && digits != 0 ? "-" : "";
  return "$" + sign + std::to_string(digits / scale) + "." + fraction + "K";
}

bool FlagSet(std::string_view key) { return GlobalData::ReadBool(GlobalData::OnMap(key)); }
void SetFlag(std::string_view key) { GlobalData::WriteBool(GlobalData::OnMap(key), true); }

}  // namespace

void GameManager::Awake() {
  if (!instance) instance = this;
}

void GameManager::Start() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowBannerAd();

  Manager = InstanceManager::instance;
  if (Manager) {
    if (MapHud* hud = HudOfMap()) hud->SetCashText(ThousandsText(GameContext::Current().legacyCash, 1));
  }

  // A remote value of 0 leaves the map's own interval in place.
  if (const int remote = GlobalData::InterstitialAdTime(); remote != 0) {
    AdsTimeInSec = static_cast<float>(remote);
  } else if (AdsManager* ads = AdsManager::instance.get()) {
    ads->RequestInterstitialAd();
  }
  // Copied after the remote override, so the first countdown already uses the final interval.
  TempAdsTimeInSec = AdsTimeInSec;
}

void GameManager::Update() {
  const int step = GlobalData::GetCurrentStepNumber(GlobalData::MapName());
  const int map = MapScenes::MapIndex();

  const bool adsDue = (map == MapScenes::kJuiceMapIndex && step > kJuiceMapAdsAfterStep) ||
                      (map == MapScenes::kIceCreamMapIndex && step > kIceCreamMapAdsAfterStep);
  if (adsDue) FirstInterstitialAndCountdown();
  FreeRiderOffer(step);
  if (map == MapScenes::kJuiceMapIndex) JuiceMapPrompts(step);
  // The customer manager, a layer above, runs its per-frame update itself while the registry is set.
}

void GameManager::FirstInterstitialAndCountdown() {
  // With the flag stored by an earlier session, the countdown starts at once and the delayed first
  // interstitial is skipped.
  if (FlagSet(GlobalDataKeys::kFirstAd)) {
    CountdownStep();
    return;
  }
  SetFlag(GlobalDataKeys::kFirstAd);
  if (!AdsManager::instance) return;
  world().tweens().DelayedCall(
      kFirstInterstitialDelay,
      [] {
        // Looked up again when the call fires, since the manager may have gone during the delay.
        if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInteresAd();
      },
      false, Handle<Object>(this));
}

void GameManager::CountdownStep() {
  TempAdsTimeInSec -= static_cast<float>(world().time().deltaTime);
  MapHud* hud = HudOfMap();
  // With a threshold of 5, 4.6 seconds left shows "5" and 0.4 shows "0".
  if (TempAdsTimeInSec <= TimeForIndicateInterAds && hud) {
    hud->ShowInterTimer(std::to_string(std::lround(TempAdsTimeInSec)));
  }
  if (TempAdsTimeInSec <= 0.f) {
    if (hud) hud->HideInterTimer();
    // Restarts from the full interval and drops any overshoot; without the reset, every later
    // frame would ask for another interstitial.
    TempAdsTimeInSec = AdsTimeInSec;
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInteresAd();
  }
}

void GameManager::FreeRiderOffer(int step) {
  if (step <= kFreeRiderAfterStep || FlagSet(GlobalDataKeys::kFreeRider)) return;
  // Stored before the wait: otherwise each frame of the 15 seconds would queue another panel.
  SetFlag(GlobalDataKeys::kFreeRider);
  world().tweens().DelayedCall(
      kFreeRiderPanelDelay,
      [self = Handle<GameManager>(this)] {
        if (MapHud* hud = self ? self->HudOfMap() : nullptr) hud->ShowFreeMovingItemPanel();
      },
      false, Handle<Object>(this));
}

void GameManager::JuiceMapPrompts(int step) {
  if (step > kRatingAfterStep && !FlagSet(GlobalDataKeys::kAppRating)) {
    SetFlag(GlobalDataKeys::kAppRating);
    if (ReviewPrompt* review = ReviewPrompt::Instance.get()) review->RateAndReview();
  }
  if (step >= kMapTutorialFromStep && !FlagSet(GlobalDataKeys::kMapTutorial)) {
    // OpenMapPanelSetting reads this same flag later to keep the second map's button enabled
    // outside the tutorial.
    SetFlag(GlobalDataKeys::kMapTutorial);
    OpenMapTurorial();  // the HUD leads the player to the next map
  }
}

MapHud* GameManager::HudOfMap() const {
  const InstanceManager* registry = Manager.get();
  return registry ? registry->uIManager.get() : nullptr;
}

void GameManager::OpenMapTurorial() {
  MapHud* hud = HudOfMap();
  if (!hud) return;
  if (Entity* panel = hud->MapPanel.get()) panel->SetActive(true);
  // Must be set before the call below, which reads the flag and clears it.
  hud->isMapTutorial = true;
  hud->OpenMapPanelSetting();
}

void GameManager::Cash(int amount, ::freshstand::Cash type) {
  // A reference, so the session's counter itself changes. Nothing stops it at zero; a subtraction
  // may leave it negative.
  int& cash = GameContext::Current().legacyCash;
  cash += type == ::freshstand::Cash::Add ? amount : -amount;
  GlobalData::Store().SetInt(GlobalDataKeys::kCash, cash);
  GlobalData::SetCash(cash);
  if (type == ::freshstand::Cash::Add) {
    if (HudText* own = cashText.get()) own->text = ThousandsText(cash, 1);
  }
  if (MapHud* hud = HudOfMap()) hud->SetCashText(ThousandsText(cash, 2));
}

}  // namespace freshstand
