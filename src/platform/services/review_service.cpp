/*
 * Runs a review request in two steps, each ending in a callback. RequestReviewFlow hands out a
 * numbered ReviewInfo through the queue; LaunchReviewFlow spends it, keeps the caller's callback
 * in pending_ and builds the panel. A button press reaches Answer, which counts the choice,
 * removes the panel and then runs that callback. Refused launches are answered through the queue
 * instead.
 */
#include "platform/services/review_service.hpp"

#include <utility>

#include "platform/hud/hud_element.hpp"
#include "platform/log/log.hpp"
#include "platform/services/panel_widgets.hpp"
#include "platform/services/service_queue.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
constexpr glm::vec2 kCardSize{900.f, 460.f};
constexpr glm::vec2 kTitleAt{0.f, -130.f};
constexpr glm::vec2 kMessageAt{0.f, -30.f};
constexpr glm::vec2 kRateAt{-190.f, 130.f};
constexpr glm::vec2 kLaterAt{190.f, 130.f};
constexpr glm::vec2 kTextSize{800.f, 90.f};
constexpr glm::vec2 kButtonSize{320.f, 110.f};
}  // namespace

ReviewService::ReviewService(ServiceQueue& queue)
    : queue_(queue), self_(std::make_shared<ReviewService*>(this)) {}

// The buttons hold only a weak pointer to self_, so a panel that outlives the service finds
// nothing to call.
ReviewService::~ReviewService() { *self_ = nullptr; }

void ReviewService::RequestReviewFlow(InfoDone done) {
  ++requests_;
  std::string failure = requestFailure_;
  ReviewInfo info{++issued_};
  // Only the newest successful request can launch: after ids 1 and 2 are issued, launching with 1
  // is refused. A failed request uses up a number but leaves usable_ alone.
  if (failure.empty()) usable_ = info.id;
  queue_.Post(kRequestSeconds, [done = std::move(done), failure = std::move(failure), info] {
    if (!done) return;
    if (failure.empty()) {
      done(info, {});
    } else {
      done(std::nullopt, failure);
    }
  });
}

void ReviewService::LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) {
  ++launches_;
  std::string error = launchFailure_;
  // usable_ is 0 when nothing may launch, so without the test for 0 a default ReviewInfo would
  // match it.
  if (error.empty() && (info.id == 0 || info.id != usable_))
    error = "the review information is not valid (used already?)";
  if (error.empty() && panelShown()) error = "a review flow is already showing";
  if (error.empty() && !world_) error = "there is no world to show the review panel in";
  if (!error.empty()) {
    queue_.Post(0, [done = std::move(done), error] {
      if (done) done(error);
    });
    // A refused launch leaves usable_ as it was, so the same information can be tried again.
    return;
  }
  usable_ = 0;
  pending_ = std::move(done);
  ShowPanel();
}

void ReviewService::Answer(bool rate) {
  // Without a panel this does nothing, so a second press neither counts nor calls back twice.
  if (!panelShown()) return;
  ++(rate ? ratings_ : dismissals_);
  Log::Info(rate ? "Review: the player chose to rate the game" : "Review: the player chose not now");
  ClosePanel();
  // The panel is closed and pending_ emptied before the callback runs, so the callback may start a
  // new flow without its state being overwritten here.
  LaunchDone done = std::exchange(pending_, nullptr);
  if (done) done({});
}

void ReviewService::ShowPanel() {
  Entity& root = world_->CreateEntityInScene("ReviewPrompt", kPersistentScene);
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortOrder = kSortOrder;
  AddBackdrop(root);
  HudPanel& card = AddCard(root, "Card", {0.f, 0.f}, kCardSize);
  AddLabel(card.entity(), "Title", "Enjoying Freshstand?", kTitleAt, kTextSize, panel_style::kTitleSize);
  AddLabel(card.entity(), "Message", "A rating helps the shop grow.", kMessageAt, kTextSize,
           panel_style::kBodySize);
  std::weak_ptr<ReviewService*> self = self_;
  AddButton(card.entity(), "Rate", "Rate", panel_style::kGo, kRateAt, kButtonSize)
      .onClick.AddListener([self] {
        if (auto p = self.lock(); p && *p) (*p)->Answer(true);
      });
  AddButton(card.entity(), "Later", "Not now", panel_style::kNeutral, kLaterAt, kButtonSize)
      .onClick.AddListener([self] {
        if (auto p = self.lock(); p && *p) (*p)->Answer(false);
      });
  panel_ = &root;
}

void ReviewService::ClosePanel() {
  if (Entity* panel = panel_.get()) panel->world().Destroy(*panel);
  panel_.reset();
}

}  // namespace freshstand
