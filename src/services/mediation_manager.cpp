/*
 * Starts the ad network and runs each ad through its life: load, keep, show, close, load again. A
 * full-screen load ends in a callback that passes the ad through Keep, which fills the format's
 * slot; the loader then attaches handlers that pause the game, resume it and start the next load
 * on close. These callbacks can arrive after the manager is gone, so they reach it through a
 * Handle and skip that work when it is empty. A reward takes its own path: the network's callback,
 * a short real-time delay, then the dispatch. A return to the foreground leads to an app-open ad
 * shown behind the cover panel.
 */
#include "services/mediation_manager.hpp"

#include <cmath>
#include <sstream>
#include <utility>

#include "core/global_data.hpp"
#include "core/map/game_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "services/game_services.hpp"

namespace freshstand {

namespace {

// A number as the network reports it: whole numbers without decimals.
std::string Number(double value) {
  // Default stream formatting drops trailing zeros: 10.0 becomes "10" and 2.5 stays "2.5", where
  // std::to_string would give "10.000000".
  std::ostringstream out;
  out << value;
  return out.str();
}

// The log lines every ad object writes for its paid, impression and click events.
void LogCommonEvents(AdEvents& ad, const std::string& who) {
  // The handlers copy the name, because they stay on the ad long after this call and its argument
  // have ended.
  ad.OnAdPaid = [who](const AdValue& value) {
    Log::Info(who + " paid " + std::to_string(value.Value) + " " + value.CurrencyCode + ".");
  };
  ad.OnAdImpressionRecorded = [who] { Log::Info(who + " recorded an impression."); };
  ad.OnAdClicked = [who] { Log::Info(who + " was clicked."); };
}

// One full-screen slot's texts.
struct SlotTexts {
  std::string who;  // "Interstitial ad"
  std::string loaded;
  std::string failed;
  std::string unexpected;
  std::string destroying;
};

const SlotTexts kInterstitial{"Interstitial ad", "Interstitial ad loaded with response : ",
                              "Interstitial ad failed to load an ad with error : ",
                              "Unexpected error: Interstitial load event fired with null ad and null error.",
                              "Destroying interstitial ad."};
const SlotTexts kRewarded{
    "Rewarded ad", "Rewarded ad loaded with response : ", "Rewarded ad failed to load an ad with error : ",
    "Unexpected error: Rewarded load event fired with null ad and null error.", "Destroying rewarded ad."};
const SlotTexts kAppOpen{
    "App open ad", "App open ad loaded with response : ", "App open ad failed to load an ad with error : ",
    "Unexpected error: App open ad load event fired with  null ad and null error.",
    "Destroying app open ad."};

// Destroys what the slot holds, logging it.
void Empty(std::shared_ptr<FullScreenAd>& slot, const SlotTexts& texts) {
  if (!slot) return;
  Log::Info(texts.destroying);
  // Destroy comes before the release because the slot may not be the last owner: the delayed show
  // in ShowAppOpenAd keeps its own pointer to the ad.
  slot->Destroy();
  slot.reset();
}

// Keeps a finished load in the slot, or logs why there is none. True when an ad arrived.
bool Keep(std::shared_ptr<FullScreenAd>& slot, const std::shared_ptr<FullScreenAd>& ad,
          const std::optional<std::string>& error, const SlotTexts& texts) {
  // An error wins even if an ad came with it. Both failure paths return before the slot is
  // touched, so whatever it holds stays there.
  if (error) {
    Log::Error(texts.failed + *error);
    return false;
  }
  if (!ad) {
    Log::Error(texts.unexpected);
    return false;
  }
  Log::Info(texts.loaded + ad->GetResponseInfo());
  // The comparison matters when the same ad is delivered twice: without it the ad would be
  // destroyed just before being stored again.
  if (slot && slot != ad) slot->Destroy();  // a second load in flight replaced it
  slot = ad;
  LogCommonEvents(*ad, texts.who);
  // These two handlers are defaults that only log. The three loaders replace them with ones that
  // also pause and resume the game, so a loader must assign its own after Keep returns, or they
  // would be overwritten here.
  ad->OnAdFullScreenContentOpened = [who = texts.who] { Log::Info(who + " full screen content opened."); };
  ad->OnAdFullScreenContentFailed = [who = texts.who](const std::string& e) {
    Log::Error(who + " failed to open full screen content with error : " + e);
  };
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the network's start

void MediationNetworkManager::Awake() {
  AdNetworkSettings settings;
  settings.fillRate = fillRate;
  settings.loadLatencySeconds = loadLatency;
  settings.timeoutSeconds = loadTimeout;
  settings.interstitialSeconds = interstitialSeconds;
  settings.rewardedSeconds = rewardedSeconds;
  settings.appOpenSeconds = appOpenSeconds;
  GameServices(world()).ads().Configure(settings);
}

void MediationNetworkManager::Start() {
  AdNetwork& network = GameServices(world()).ads();
  // The network belongs to the world's services, not to this component, so another copy of the
  // component finds it initialised and leaves it as it is.
  if (network.initialized()) return;
  network.Initialize([](const std::vector<AdapterStatus>& adapters) {
    for (const AdapterStatus& adapter : adapters) {
      Log::Info("Adapter: " + adapter.name + (adapter.ready ? " is initialized." : " not ready."));
    }
  });
}

// ---------------------------------------------------------------- the manager's start

AdNetwork& MediationManager::Network() { return GameServices(world()).ads(); }

void MediationManager::Start() {
  // Leaving before active_ is set also makes OnDestroy do nothing for an idle copy, which has no
  // listener to remove.
  if (instance.get() != this) return;
  active_ = true;
  // Kept for OnDestroy, which must be able to tell whether the services still exist instead of
  // asking the world for them again.
  services_ = &GameServices(world());
  // Each field name is paired with a pointer to its value so the log can name the empty one, such
  // as "MediationManager._RewardedAdUnitId: no ad unit is configured". An empty unit is only
  // reported; the loads below are still requested.
  const std::pair<const char*, const std::string*> units[] = {
      {"_AdoptiveBannerAdUnitId", &_AdoptiveBannerAdUnitId},
      {"_InterstitialAdUnitId", &_InterstitialAdUnitId},
      {"_RewardedAdUnitId", &_RewardedAdUnitId},
      {"_AppOpenAdUnitId_1", &_AppOpenAdUnitId_1},
      {"_AppOpenAdUnitId_2", &_AppOpenAdUnitId_2},
      {"_AppOpenAdUnitId_3", &_AppOpenAdUnitId_3}};
  for (const auto& [field, unit] : units) {
    if (unit->empty()) Log::Error("MediationManager." + std::string(field) + ": no ad unit is configured");
  }
  // No interstitial is loaded here. Its first load comes from a RequestInterstitialAd call, such
  // as the one RemoteConfiguration makes with the fetched unit, or from ShowInteresAd finding
  // nothing ready.
  LoadBannerAd();
  LoadRewardedAd();
  for (int slot = 1; slot <= 3; ++slot) LoadAppOpenAd(slot);
  // The returned number identifies this subscription and is what OnDestroy needs to end it.
  appStateListener_ = Network().AddAppStateListener([self = Handle<MediationManager>(this)](AppState state) {
    if (MediationManager* m = self.get()) m->OnAppStateChanged(state);
  });
}

void MediationManager::OnDestroy() {
  if (!active_) return;
  // At the end of the run the services may be gone first; then there is nothing to leave.
  if (OfflineServices* services = services_.get()) services->ads().RemoveAppStateListener(appStateListener_);
  for (auto* slot : {&_interstitialAd, &_rewardedAd, &_appOpenAd_1, &_appOpenAd_2, &_appOpenAd_3}) {
    if (*slot) (*slot)->Destroy();
  }
  if (_bannerView) _bannerView->Destroy();
}

// ---------------------------------------------------------------- banner

void MediationManager::CreateBannerView() {
  Log::Info("Creating banner view.");
  // One banner view exists at a time: an old one is destroyed and its slot cleared before the new
  // one is made.
  if (_bannerView) DestroyBannerView();
  _bannerView = Network().CreateBanner(_AdoptiveBannerAdUnitId);
  BannerView& banner = *_bannerView;
  LogCommonEvents(banner, "Banner view");
  // The banner stores this callback, so capturing a shared_ptr to the same banner would make it
  // own itself and never be freed. The weak pointer avoids that cycle and still gives the handler
  // access to the response text.
  banner.OnBannerAdLoaded = [view = std::weak_ptr<BannerView>(_bannerView)] {
    if (const auto v = view.lock())
      Log::Info("Banner view loaded an ad with response : " + v->GetResponseInfo());
  };
  banner.OnBannerAdLoadFailed = [](const std::string& error) {
    Log::Error("Banner view failed to load an ad with error : " + error);
  };
  banner.OnAdFullScreenContentOpened = [] { Log::Info("Banner view full screen content opened."); };
  banner.OnAdFullScreenContentClosed = [] { Log::Info("Banner view full screen content closed."); };
  Log::Info("Banner view created.");
}

void MediationManager::LoadBannerAd() {
  // An existing view is reused, so repeated loads refresh the same banner; only the first load, or
  // one after DestroyBannerView, creates a view.
  if (!_bannerView) CreateBannerView();
  Log::Info("Loading banner ad.");
  _bannerView->LoadAd();
}

void MediationManager::DestroyBannerView() {
  if (!_bannerView) return;
  Log::Info("Destroying banner view.");
  _bannerView->Destroy();
  // Clearing the pointer turns Show and Hide into no-ops and makes the next LoadBannerAd build a
  // fresh view.
  _bannerView.reset();
}

void MediationManager::ShowBannerAd() {
  if (!_bannerView) return;
  Log::Info("Showing banner view.");
  _bannerView->Show();
}

void MediationManager::HideBannerAd() {
  if (!_bannerView) return;
  Log::Info("Hiding banner view.");
  _bannerView->Hide();
}

// ---------------------------------------------------------------- interstitial

void MediationManager::RequestInterstitialAd() { LoadInterstitial(_InterstitialAdUnitId, false); }

// The unit and the flag travel with the ad into its close handler, so an interstitial loaded from
// a caller's unit is followed by another from that same unit, not from the configured one.
void MediationManager::RequestInterstitialAd(const std::string& unit) { LoadInterstitial(unit, true); }

// The unit alone decides what is loaded; the remote flag changes the log line and is passed on to
// the next load. The slot is emptied first, so from here until the new ad arrives ShowInteresAd
// finds nothing to show.
void MediationManager::LoadInterstitial(const std::string& unit, bool remote) {
  Empty(_interstitialAd, kInterstitial);
  Log::Info(remote ? "Loading interstitial ad.  " + unit : std::string("Loading interstitial ad."));
  // The callback holds its own copy of the unit, since the string behind the reference may be gone
  // or changed when the load ends.
  Network().Load(AdFormat::Interstitial, unit,
                 [self = Handle<MediationManager>(this), unit, remote](std::shared_ptr<FullScreenAd> ad,
                                                                       std::optional<std::string> error) {
                   MediationManager* m = self.get();
                   if (!m) return;
                   // A failed load ends here with the slot still empty or holding another load's
                   // ad; no retry is started.
                   if (!Keep(m->_interstitialAd, ad, error, kInterstitial)) return;
                   ad->OnAdFullScreenContentOpened = [self] {
                     Log::Info("Interstitial ad full screen content opened.");
                     if (MediationManager* mm = self.get()) mm->PauseGame(true);
                   };
                   ad->OnAdFullScreenContentFailed = [self](const std::string& e) {
                     Log::Error("Interstitial ad failed to open full screen content with error : " + e);
                     if (MediationManager* mm = self.get()) mm->PauseGame(false);
                   };
                   ad->OnAdFullScreenContentClosed = [self, unit, remote] {
                     if (MediationManager* mm = self.get()) mm->InterstitialClosed(unit, remote);
                   };
                 });
}

void MediationManager::ShowInteresAd() {
  // Having an ad is not enough, it must also agree to be shown. When it does not, a load with the
  // configured unit is started, but nothing is shown on its arrival: the caller has to ask again.
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    Log::Info("Showing interstitial ad.");
    _interstitialAd->Show();
    return;
  }
  Log::Error("Interstitial ad is not ready yet.");
  RequestInterstitialAd();
}

void MediationManager::InterstitialClosed(const std::string& unit, bool remote) {
  Log::Info("Interstitial ad full screen content closed.");
  PauseGame(false);
  LoadInterstitial(unit, remote);
}

// ---------------------------------------------------------------- rewarded

void MediationManager::LoadRewardedAd() {
  // Any rewarded ad still held is given up before the request, so the slot stays empty until the
  // new load succeeds.
  Empty(_rewardedAd, kRewarded);
  Log::Info("Loading rewarded ad.");
  Network().Load(AdFormat::Rewarded, _RewardedAdUnitId,
                 [self = Handle<MediationManager>(this)](std::shared_ptr<FullScreenAd> ad,
                                                         std::optional<std::string> error) {
                   MediationManager* m = self.get();
                   if (!m || !Keep(m->_rewardedAd, ad, error, kRewarded)) return;
                   ad->OnAdFullScreenContentOpened = [self] {
                     Log::Info("Rewarded ad full screen content opened.");
                     if (MediationManager* mm = self.get()) mm->PauseGame(true);
                   };
                   ad->OnAdFullScreenContentFailed = [self](const std::string& e) {
                     Log::Error("Rewarded ad failed to open full screen content with error : " + e);
                     if (MediationManager* mm = self.get()) mm->PauseGame(false);
                   };
                   ad->OnAdFullScreenContentClosed = [self] {
                     if (MediationManager* mm = self.get()) mm->RewardedClosed();
                   };
                 });
}

void MediationManager::ShowRewardedAd() {
  // A miss works as for the interstitial: a load is started, this call shows nothing and grants no
  // reward, and the purpose in Type is not remembered for later.
  if (!_rewardedAd || !_rewardedAd->CanShowAd()) {
    Log::Error("Rewarded ad is not ready yet.");
    LoadRewardedAd();
    return;
  }
  Log::Info("Showing rewarded ad.");
  // The reward is for the purpose the ad was shown for, whatever asks later.
  _rewardedAd->Show([self = Handle<MediationManager>(this), purpose = Type](const Reward& reward) {
    if (MediationManager* m = self.get()) m->Rewarded(reward, purpose);
  });
}

void MediationManager::Rewarded(const Reward& reward, Helper::AdsTypes purpose) {
  Log::Info("Rewarded ad granted a reward: " + Number(reward.Amount) + " " + reward.Type);
  // The wait must run in real time: the reward can arrive while the ad still holds the time scale
  // at 0, and a delay in game time would not advance until the game resumes.
  world().tweens().DelayedCall(
      kRewardDispatchDelay,
      [self = Handle<MediationManager>(this), purpose] {
        MediationManager* m = self.get();
        if (!m) return;
        // The dispatch takes no argument, so the purpose is put back into Type first. If the ad
        // was shown for purpose A and Type was set to B while it ran, the reward is still given
        // for A, and Type stays at A afterwards.
        m->Type = purpose;
        m->AllRewardedAds_Success();
      },
      true, Handle<Object>(this));
}

void MediationManager::RewardedClosed() {
  // With 10 seconds in TempAdsTimeInSec the value becomes 25, and with exactly 15 it becomes 30;
  // at 16 it is left alone. Without a running GameManager there is no timer to move and the rest
  // goes on as usual.
  if (GameManager* map = GameManager::instance.get(); map && map->TempAdsTimeInSec <= kInterstitialGrace) {
    map->TempAdsTimeInSec += kInterstitialGrace;
  }
  PauseGame(false);
  LoadRewardedAd();
  Log::Info("Rewarded ad full screen content closed.");
}

// ---------------------------------------------------------------- app open

std::shared_ptr<FullScreenAd>& MediationManager::AppOpenSlot(int slot) {
  // Any number other than 1 or 2 means the third slot, and LoadAppOpenAd picks its unit by the
  // same rule, so the slot and unit always match. The result is a reference so that Empty and Keep
  // can change the member itself.
  return slot == 1 ? _appOpenAd_1 : slot == 2 ? _appOpenAd_2 : _appOpenAd_3;
}

void MediationManager::LoadAppOpenAd(int slot) {
  std::shared_ptr<FullScreenAd>& held = AppOpenSlot(slot);
  Empty(held, kAppOpen);
  const std::string& unit = slot == 1   ? _AppOpenAdUnitId_1
                            : slot == 2 ? _AppOpenAdUnitId_2
                                        : _AppOpenAdUnitId_3;
  Log::Info(slot == 1   ? "Loading app open ad 1."
            : slot == 2 ? "Loading app open ad 2."
                        : "Loading app open ad.");
  Network().Load(AdFormat::AppOpen, unit,
                 [self = Handle<MediationManager>(this), slot](std::shared_ptr<FullScreenAd> ad,
                                                               std::optional<std::string> error) {
                   MediationManager* m = self.get();
                   if (!m || !Keep(m->AppOpenSlot(slot), ad, error, kAppOpen)) return;
                   // Set only after Keep accepted an ad, so a failed load leaves the time as it
                   // was. An ad that arrives at 10:00 gives 14:00.
                   m->_expireTime = m->Network().Now() + TIMEOUT;
                   ad->OnAdFullScreenContentOpened = [self, slot] {
                     Log::Info("App open ad full screen content opened.");
                     MediationManager* mm = self.get();
                     if (!mm) return;
                     mm->PauseGame(true);
                     // Ad 2 takes the cover down as soon as it opens; ads 1 and 3 leave it up
                     // behind them until they close.
                     if (slot == 2) mm->SetCover(false);
                   };
                   ad->OnAdFullScreenContentFailed = [self](const std::string& e) {
                     Log::Error("App open ad failed to open full screen content with error : " + e);
                     MediationManager* mm = self.get();
                     if (!mm) return;
                     mm->PauseGame(false);
                     mm->SetCover(false);  // a cover left up would hold the game for ever
                   };
                   ad->OnAdFullScreenContentClosed = [self, slot] {
                     if (MediationManager* mm = self.get()) mm->AppOpenClosed(slot);
                   };
                 });
}

void MediationManager::OnAppStateChanged(AppState state) {
  Log::Info("App State changed to : " + std::string(AppStateName(state)));
  // Going to the background is only logged; the show attempt belongs to the return.
  if (state == AppState::Foreground) ShowAppOpenAd();
}

void MediationManager::ShowAppOpenAd() {
  int chosen = 0;
  // The expiry starts at the clock's epoch, so with a present-day clock nothing counts as fresh
  // until a first load has arrived.
  const bool fresh = Network().Now() < _expireTime;
  // The lowest ready slot wins and ends the loop: with slot 1 empty and slots 2 and 3 ready, 2 is
  // chosen.
  for (int slot = 1; slot <= 3 && !chosen && fresh; ++slot) {
    if (AppOpenSlot(slot) && AppOpenSlot(slot)->CanShowAd()) chosen = slot;
  }
  if (!chosen) {
    Log::Error("App open ad is not ready yet.");
    return;
  }
  Log::Info("Showing app open ad.");
  // The cover goes up before the wait so that the game is hidden for the whole delay. From here on
  // each path that ends the attempt has to take it down again: the open handler of ad 2, the close
  // of the others, a failure, or the check below.
  SetCover(true);
  world().tweens().DelayedCall(
      kAppOpenShowDelay,
      [self = Handle<MediationManager>(this), ad = AppOpenSlot(chosen)] {
        MediationManager* m = self.get();
        if (!m) return;
        if (ad->CanShowAd()) {
          ad->Show();
        } else {
          m->SetCover(false);  // gone while the cover was up: nothing to wait for
        }
      },
      true, Handle<Object>(this));
}

void MediationManager::AppOpenClosed(int slot) {
  Log::Info("App open ad full screen content closed.");
  PauseGame(false);
  // Ad 2 is left out because its cover already went down when it opened.
  if (slot != 2) SetCover(false);
  // Only the slot that was just used is loaded again; the other two keep what they hold.
  LoadAppOpenAd(slot);
}

// ---------------------------------------------------------------- helpers

void MediationManager::PauseGame(bool paused) {
  // Another ad's failure (one asked for while this one shows) leaves the game waiting for it.
  if (!paused && Network().showing()) return;
  // The scale is set to fixed values, not saved and restored: after an ad the game runs at 1.0
  // whatever it ran at before.
  world().time().timeScale = paused ? 0.0 : 1.0;
}

void MediationManager::SetCover(bool shown) {
  // The panel is optional: without one the app-open ads still run, only uncovered.
  if (Entity* cover = AppOpenPanel.get()) cover->SetActive(shown);
}

}  // namespace freshstand
