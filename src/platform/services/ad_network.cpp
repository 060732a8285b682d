/*
 * Simulates loading, showing and paying for ads, with answers sent through the ServiceQueue. A
 * load decides its outcome at once through LoadProblem and posts only the answer with a delay. A
 * full-screen show passes from Present through the queue to Open, is timed by Update and ends in
 * Finish; presenting_ and then showing_ keep a second ad out meanwhile. Ads, views and queued work
 * reach the network through self_, a shared cell holding its address, so they can outlive it.
 */
#include "platform/services/ad_network.hpp"

#include <algorithm>
#include <utility>

#include "platform/services/service_queue.hpp"

namespace freshstand {

namespace {
constexpr const char* kNoFill = "No fill.";
constexpr const char* kNoUnit = "Invalid request: the ad unit id is empty.";
constexpr const char* kTimedOut = "Request timed out.";
constexpr const char* kShowFailed = "The ad failed to open full screen content.";
constexpr const char* kAlreadyShowing = "Another full screen ad is already showing.";
constexpr const char* kNotReady = "The ad is not ready to be shown.";
constexpr const char* kNoScreen = "There is no screen to show the ad on.";
constexpr const char* kCurrency = "USD";
const Reward kReward{"Reward", 1};
}  // namespace

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app open";
  }
  // Reached only by a value outside the four formats.
  return "ad";
}

std::string_view AppStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

// ---------------------------------------------------------------- ad objects

bool FullScreenAd::CanShowAd() const {
  // The lock fails once the cell is gone, and the pointer inside is null once the network's
  // destructor has run; both must be checked before use.
  const auto network = network_.lock();
  return network && *network && !shown_ && !destroyed_;
}

void FullScreenAd::Show() { Show(nullptr); }

void FullScreenAd::Show(std::function<void(const Reward&)> earned) {
  const auto network = network_.lock();
  // A destroyed ad or a vanished network ends the call silently, without an event. An ad that was
  // shown before does go on to Present, which reports it as not ready.
  if (!network || !*network || destroyed_) return;
  earned_ = std::move(earned);
  (*network)->Present(shared_from_this());  // the network made it, so a shared pointer holds it
}

void FullScreenAd::Destroy() {
  destroyed_ = true;
  // One on its way to the screen or on it finishes its show (and its reward).
  if (!shown_) earned_ = nullptr;
}

std::string FullScreenAd::GetResponseInfo() const {
  return "{ network: OfflineAdNetwork, format: " + std::string(AdFormatName(format_)) +
         ", response: " + std::to_string(id_) + ", unit: " + unit_ + " }";
}

void BannerView::LoadAd() {
  const auto network = network_.lock();
  if (!network || !*network || destroyed_) return;
  (*network)->LoadBanner(shared_from_this());
}

void BannerView::Show() {
  const auto network = network_.lock();
  if (!network || !*network || destroyed_) return;
  // Showing makes this view the network's one banner in place of any earlier one. The network
  // holds it weakly, so the caller's pointer alone keeps the view alive.
  visible_ = true;
  (*network)->banner_ = weak_from_this();
  (*network)->RefreshBanner();
}

void BannerView::Hide() {
  visible_ = false;
  if (const auto network = network_.lock(); network && *network) (*network)->RefreshBanner();
}

void BannerView::Destroy() {
  // Also makes a load answer still in the queue drop out without calling any handler.
  destroyed_ = true;
  visible_ = false;
  if (const auto network = network_.lock(); network && *network) (*network)->RefreshBanner();
}

std::string BannerView::GetResponseInfo() const {
  return "{ network: OfflineAdNetwork, format: banner, response: " + std::to_string(id_) +
         ", unit: " + unit_ + " }";
}

// ---------------------------------------------------------------- the network

AdNetwork::AdNetwork(ServiceQueue& queue)
    : queue_(queue),
      self_(std::make_shared<AdNetwork*>(this)),
      adapters_{{"OfflineAdNetwork", true, "Offline ads served on this device."}},
      clock_([] { return std::chrono::system_clock::now(); }) {}

// Whoever has already locked the cell keeps it alive and finds null in it.
AdNetwork::~AdNetwork() { *self_ = nullptr; }

void AdNetwork::Configure(const AdNetworkSettings& settings) {
  settings_ = settings;
  // A rate of 1.7 becomes 1 and -0.2 becomes 0. Queued answers keep the delay they were posted
  // with, while countdowns are read anew on each Update and so change even for an ad on screen.
  settings_.fillRate = std::clamp(settings.fillRate, 0.0, 1.0);
  for (double* seconds :
       {&settings_.loadLatencySeconds, &settings_.timeoutSeconds, &settings_.interstitialSeconds,
        &settings_.rewardedSeconds, &settings_.appOpenSeconds}) {
    if (!(*seconds >= 0)) *seconds = 0;  // NaN too
  }
}

void AdNetwork::SetFault(AdFault fault) {
  for (AdFormat format : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
    faults_[format] = fault;
}

void AdNetwork::SetFault(AdFormat format, AdFault fault) { faults_[format] = fault; }

AdFault AdNetwork::fault(AdFormat format) const {
  const auto found = faults_.find(format);
  return found == faults_.end() ? AdFault::None : found->second;
}

void AdNetwork::SetClock(Clock clock) {
  // An empty clock restores the system clock, because Now() calls clock_ unconditionally and an
  // empty std::function would throw.
  clock_ = clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); });
}

void AdNetwork::Initialize(InitDone done) {
  if (initialized_) {
    // Later callers also get their answer through the queue, so a callback never runs inside
    // Initialize.
    queue_.Post(0, [done = std::move(done), adapters = adapters_] {
      if (done) done(adapters);
    });
    return;
  }
  // Joins the list before the check below, so callers arriving during start-up share its single
  // answer.
  initWaiting_.push_back(std::move(done));
  if (initializing_) return;
  initializing_ = true;
  ++initializations_;
  std::weak_ptr<AdNetwork*> self = self_;
  queue_.Post(kInitSeconds, [self] {
    const auto network = self.lock();
    if (!network || !*network) return;
    AdNetwork& n = **network;
    n.initialized_ = true;
    n.initializing_ = false;
    // The list is taken out and the adapters copied before any callback runs, so a callback may
    // call Initialize or SetAdapters without disturbing this loop. As initialized_ is already set,
    // such a call is answered as a later one.
    const std::vector<InitDone> waiting = std::exchange(n.initWaiting_, {});
    const std::vector<AdapterStatus> adapters = n.adapters_;
    for (const InitDone& d : waiting) {
      if (d) d(adapters);
    }
  });
}

// Gives nullopt when the load fills, a text when it fails, and an empty string for an answer with
// neither ad nor error. A missing unit outranks a configured fault, and both return before the
// random draw, so such loads do not advance the seeded sequence.
std::optional<std::string> AdNetwork::LoadProblem(AdFormat format, const std::string& unit) {
  if (unit.empty()) return std::string(kNoUnit);
  switch (fault(format)) {
    case AdFault::NoFill: return std::string(kNoFill);
    case AdFault::Timeout: return std::string(kTimedOut);
    case AdFault::EmptyAnswer: return std::string();
    case AdFault::None:
    // This fault leaves loading alone; Present applies it when the ad is shown.
    case AdFault::ShowFails: break;
  }
  // The draw lies in [0, 1), so rate 1.0 always fills and 0.0 never does; at 0.25 a draw of 0.1
  // fills and 0.6 does not.
  const bool fills = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fillRate;
  if (!fills) return std::string(kNoFill);
  return std::nullopt;
}

double AdNetwork::LoadAnswerDelay(AdFormat format) const {
  return fault(format) == AdFault::Timeout ? settings_.timeoutSeconds : settings_.loadLatencySeconds;
}

double AdNetwork::CountdownSeconds(AdFormat format) const {
  switch (format) {
    case AdFormat::Rewarded: return settings_.rewardedSeconds;
    case AdFormat::AppOpen: return settings_.appOpenSeconds;
    default: return settings_.interstitialSeconds;
  }
}

void AdNetwork::Load(AdFormat format, const std::string& unit, LoadDone done) {
  // Counts requests, failed ones included.
  ++loads_[format];
  std::optional<std::string> problem = LoadProblem(format, unit);
  std::shared_ptr<FullScreenAd> ad;
  if (!problem) {
    ad = std::make_shared<FullScreenAd>();
    ad->network_ = self_;
    ad->format_ = format;
    ad->unit_ = unit;
    ad->id_ = ++nextAdId_;
  }
  // The outcome is fixed by now, so changing the fault later does not affect this answer. The
  // lambda holds the ad until it is handed over and does not need the network.
  queue_.Post(LoadAnswerDelay(format), [done = std::move(done), ad, problem] {
    if (!done) return;
    if (!problem) {
      done(ad, std::nullopt);
    } else if (problem->empty()) {
      done(nullptr, std::nullopt);
    } else {
      done(nullptr, problem);
    }
  });
}

std::shared_ptr<BannerView> AdNetwork::CreateBanner(const std::string& unit) {
  auto banner = std::make_shared<BannerView>();
  banner->network_ = self_;
  banner->unit_ = unit;
  return banner;
}

void AdNetwork::LoadBanner(const std::shared_ptr<BannerView>& view) {
  ++loads_[AdFormat::Banner];
  std::optional<std::string> problem = LoadProblem(AdFormat::Banner, view->unit_);
  if (problem && problem->empty()) problem = std::string(kNoFill);  // a banner always says why
  // Only a filled load uses up an id.
  const int id = problem ? 0 : ++nextAdId_;
  std::weak_ptr<AdNetwork*> self = self_;
  // The view is its caller's: the answer reaches it only while the caller keeps it.
  std::weak_ptr<BannerView> target = view;
  queue_.Post(LoadAnswerDelay(AdFormat::Banner), [self, target, problem, id] {
    const auto network = self.lock();
    const auto raw = target.lock();
    if (!network || !*network || !raw || raw->destroyed_) return;
    AdNetwork& n = **network;
    // A failed reload leaves loaded_ and id_ as they were, so a banner loaded earlier stays
    // loaded.
    if (problem) {
      if (raw->OnBannerAdLoadFailed) raw->OnBannerAdLoadFailed(*problem);
      return;
    }
    // Set before the handler runs, so that it already sees loaded() as true and the new id.
    raw->loaded_ = true;
    raw->id_ = id;
    raw->impressionRecorded_ = false;
    if (raw->OnBannerAdLoaded) raw->OnBannerAdLoaded();
    n.RefreshBanner();
  });
}

int AdNetwork::AddAppStateListener(AppStateListener listener) {
  appStateListeners_.emplace_back(nextListener_, std::move(listener));
  // Ids start at 1 and are not reused after a removal.
  return nextListener_++;
}

void AdNetwork::RemoveAppStateListener(int id) {
  std::erase_if(appStateListeners_, [id](const auto& entry) { return entry.first == id; });
}

void AdNetwork::ReportAppState(AppState state) {
  // A copy, so listeners may add or remove entries while being called. One removed during the
  // report still hears this state.
  const auto listeners = appStateListeners_;
  for (const auto& [id, listener] : listeners) {
    if (listener) listener(state);
  }
}

void AdNetwork::Present(const std::shared_ptr<FullScreenAd>& ad) {
  std::string error;
  // The first matching reason wins: an ad shown before is reported as not ready even while another
  // ad is on screen.
  if (!ad->CanShowAd()) {
    error = kNotReady;
  } else if (showing_ || presenting_) {
    error = kAlreadyShowing;
  } else if (fault(ad->format_) == AdFault::ShowFails) {
    error = kShowFailed;
  } else if (!world_) {
    error = kNoScreen;
  }
  // Failed attempts count as shows too.
  ++shows_[ad->format_];
  if (!error.empty()) {
    queue_.Post(0, [ad, error] {
      if (ad->OnAdFullScreenContentFailed) ad->OnAdFullScreenContentFailed(error);
    });
    return;
  }
  // Both flags are set now rather than in Open, so a second Show before the queue runs is refused:
  // the same ad as not ready, another one as already showing.
  ad->shown_ = true;
  presenting_ = true;
  std::weak_ptr<AdNetwork*> self = self_;
  queue_.Post(0, [self, ad] {
    const auto network = self.lock();
    if (network && *network) (*network)->Open(ad);
  });
}

void AdNetwork::Open(const std::shared_ptr<FullScreenAd>& ad) {
  // The claim on the screen passes from presenting_ to showing_ before any handler runs, so a Show
  // made from a handler is refused while this ad is up.
  presenting_ = false;
  showing_ = ad;
  // Uses the time of the latest Update, the same clock the countdown is checked against: opened at
  // 12.0 with 5 seconds, the ad ends at the first Update from 17.0 on.
  openedAt_ = now_;
  ShowPanel(*ad);
  if (ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
  if (ad->OnAdImpressionRecorded) ad->OnAdImpressionRecorded();
  if (ad->OnAdPaid) ad->OnAdPaid(AdValue{kPaidMicros, kCurrency});
}

void AdNetwork::Update(double now) {
  now_ = now;
  if (!showing_) return;
  if (now_ - openedAt_ >= CountdownSeconds(showing_->format_)) {
    Finish(true);
  } else {
    UpdateCountdown();
  }
}

void AdNetwork::CloseShowing() {
  if (showing_) Finish(false);
}

void AdNetwork::ClickShowing() {
  // A click only reports the event; the ad stays up and its countdown runs on.
  if (showing_ && showing_->OnAdClicked) showing_->OnAdClicked();
}

// Ends the show for both paths: Update passes true when the countdown has run out, CloseShowing
// passes false. The reward is paid before the closed event, so a closed handler can already rely
// on it.
void AdNetwork::Finish(bool watched) {
  // Emptied first, so that a handler may show the next ad without being refused. The local pointer
  // keeps this ad alive until the end.
  const std::shared_ptr<FullScreenAd> ad = std::exchange(showing_, nullptr);
  HidePanel();
  if (watched && ad->format_ == AdFormat::Rewarded) {
    // Taken out before it is called, so the reward callback cannot run twice.
    if (auto earned = std::exchange(ad->earned_, nullptr)) earned(kReward);
  }
  // An ad closed early drops its callback unused, releasing whatever it captured.
  ad->earned_ = nullptr;
  if (ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
}

int AdNetwork::loads(AdFormat format) const {
  // A format never loaded has no entry and counts as 0.
  const auto found = loads_.find(format);
  return found == loads_.end() ? 0 : found->second;
}

int AdNetwork::shows(AdFormat format) const {
  const auto found = shows_.find(format);
  return found == shows_.end() ? 0 : found->second;
}

}  // namespace freshstand
