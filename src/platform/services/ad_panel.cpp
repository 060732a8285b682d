// The offline network's looks: the full-screen panel of a shown ad (a house ad
// for the shop with its countdown, "Learn more" and a close button) and the
// banner strip along the bottom of the screen.

#include <cmath>
#include <string>

#include "platform/hud/hud_element.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/services/ad_network.hpp"
#include "platform/services/panel_widgets.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// Positions are offsets from the card's centre with y growing downwards, so the title is at -215
// and the buttons at 200. The buttons are 340 wide and centred at x = -200 and 200, which leaves
// 60 between them.
constexpr glm::vec2 kCardSize{1100.f, 640.f};
constexpr glm::vec2 kTitleAt{0.f, -215.f};
constexpr glm::vec2 kPitchAt{0.f, -80.f};
constexpr glm::vec2 kCountdownAt{0.f, 60.f};
constexpr glm::vec2 kLearnMoreAt{-200.f, 200.f};
constexpr glm::vec2 kCloseAt{200.f, 200.f};
constexpr glm::vec2 kTextSize{960.f, 110.f};
constexpr glm::vec2 kButtonSize{340.f, 110.f};
constexpr float kBannerHeight = 44.f;  // reference pixels: below the cash label and the settings button
const Colour kAdBackdrop = Rgb(0x101322, 0.92f);
const Colour kBannerColour = Rgb(0x2B3154, 0.9f);

std::string Title(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded: return "Rewarded ad";
    case AdFormat::AppOpen: return "Welcome back!";
    default: return "Advertisement";
  }
}

// Rounds up, so 4.2 seconds left reads as 5 and 0 appears only once the time has run out; a
// negative rest also reads as 0.
std::string Countdown(AdFormat format, double left) {
  const long seconds = std::lround(std::ceil(left > 0 ? left : 0));
  if (format == AdFormat::Rewarded)
    return "Watch to the end for your reward: " + std::to_string(seconds) + " s";
  return "The ad ends in " + std::to_string(seconds) + " s";
}
}  // namespace

// Takes down any panel still held, then builds a new one and keeps handles to its root and its
// countdown label for HidePanel and UpdateCountdown. The label starts at the full length of the
// countdown.
void AdNetwork::ShowPanel(const FullScreenAd& ad) {
  HidePanel();
  Entity& root = world_->CreateEntityInScene("AdPanel", kPersistentScene);
  root.AddComponent<Canvas>().sortOrder = kPanelSortOrder;
  AddBackdrop(root).colour = kAdBackdrop;
  HudPanel& card = AddCard(root, "Card", {0.f, 0.f}, kCardSize);
  AddLabel(card.entity(), "Title", Title(ad.format_), kTitleAt, kTextSize, panel_style::kTitleSize);
  AddLabel(card.entity(), "Pitch", "Fresh fruit, fast blenders: the Freshstand juice bar is open!", kPitchAt,
           kTextSize, panel_style::kBodySize);
  countdownText_ = &AddLabel(card.entity(), "Countdown", Countdown(ad.format_, CountdownSeconds(ad.format_)),
                             kCountdownAt, kTextSize, panel_style::kBodySize);
  // The button listeners hold a weak reference to a slot with the network's pointer, so a click
  // that comes when the slot has gone or holds null does nothing.
  std::weak_ptr<AdNetwork*> self = self_;
  AddButton(card.entity(), "LearnMore", "Learn more", panel_style::kGo, kLearnMoreAt, kButtonSize)
      .onClick.AddListener([self] {
        if (auto n = self.lock(); n && *n) (*n)->ClickShowing();
      });
  // Closing a rewarded ad early gives up its reward, and the button says so.
  const char* close = ad.format_ == AdFormat::Rewarded ? "Skip" : "Close";
  AddButton(card.entity(), "Close", close, panel_style::kNeutral, kCloseAt, kButtonSize)
      .onClick.AddListener([self] {
        if (auto n = self.lock(); n && *n) (*n)->CloseShowing();
      });
  panel_ = &root;
}

void AdNetwork::UpdateCountdown() {
  if (HudText* text = countdownText_.get(); text && showing_)
    text->text = Countdown(showing_->format_, CountdownSeconds(showing_->format_) - (now_ - openedAt_));
}

// Clears both handles whether or not an entity was found, so a second call does nothing and
// UpdateCountdown finds no label.
void AdNetwork::HidePanel() {
  if (Entity* panel = panel_.get()) panel->world().Destroy(*panel);
  panel_.reset();
  countdownText_.reset();
}

bool AdNetwork::bannerShown() const { return static_cast<bool>(bannerStrip_); }

void AdNetwork::RefreshBanner() {
  // Holding the view here keeps it alive while its callbacks run below.
  const std::shared_ptr<BannerView> banner = banner_.lock();
  const bool show = banner && banner->visible_ && banner->loaded_ && !banner->destroyed_ && world_;
  if (!show) {
    if (Entity* strip = bannerStrip_.get()) strip->world().Destroy(*strip);
    bannerStrip_.reset();
    return;
  }
  if (!bannerStrip_) {
    Entity& root = world_->CreateEntityInScene("AdBanner", kPersistentScene);
    root.AddComponent<Canvas>().sortOrder = kBannerSortOrder;
    Entity& strip = world_->CreateEntity("Strip", &root);
    auto& panel = strip.AddComponent<HudPanel>();
    // The anchors span the full width, so a width delta of 0 adds nothing to it, and the pivot on
    // the lower edge makes the height reach upwards from the bottom of the screen.
    panel.anchorMin = {0.f, 1.f};
    panel.anchorMax = {1.f, 1.f};
    panel.pivot = {0.5f, 1.f};
    panel.sizeDelta = {0.f, kBannerHeight};
    panel.colour = kBannerColour;
    panel.cornerRadius = 0.f;
    panel.shadow = false;
    auto& label = world_->CreateEntity("Label", &strip).AddComponent<HudText>();
    label.Stretch();
    label.text = "Ad  ·  Freshstand: fresh juice every day";
    label.fontSize = 26.f;
    bannerStrip_ = &root;
  }
  // The flag lives on the view, not on the strip, so hiding and showing the same banner reports
  // once. It is set before the callbacks, so one that leads back here does not report again.
  if (!banner->impressionRecorded_) {
    banner->impressionRecorded_ = true;
    if (banner->OnAdImpressionRecorded) banner->OnAdImpressionRecorded();
    if (banner->OnAdPaid) banner->OnAdPaid(AdValue{kPaidMicros, "USD"});
  }
}

}  // namespace freshstand
