#include "services/app_rating.hpp"

#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "services/game_services.hpp"

namespace freshstand {

void AppRating::Awake() {
  if (auto* previous = dynamic_cast<AppRating*>(Instance.get()); previous && previous != this) {
    // Each map brings its own; the newest takes over and the older one goes.
    previous->world().Destroy(*previous);
  }
  Instance = this;
  world().MarkPersistent(entity());
}

void AppRating::RateAndReview() {
  if (reviewRoutine_) StopRoutine(reviewRoutine_);
  reviewRoutine_ = StartRoutine(Review());
}

Routine AppRating::Review() {
  if (!reviewInfo_) {
    co_await RequestReviews(true);
    // Without information the store page has been opened instead; asking
    // the review flow would only fail and open it a second time.
    if (!reviewInfo_) {
      reviewRoutine_ = {};
      co_return;
    }
  }
  auto outcome = std::make_shared<Outcome>();
  GameServices(world()).review().LaunchReviewFlow(*reviewInfo_, [outcome](std::string error) {
    outcome->error = std::move(error);
    outcome->done = true;
  });
  // The wait reads the outcome through a plain pointer (the frame keeps it
  // alive): GCC 12 destroys the temporaries of a co_await expression twice, so
  // a wait must hold nothing with a destructor that matters, like a shared_ptr.
  const Outcome* seen = outcome.get();
  co_await WaitUntil{[seen] { return seen->done; }};
  reviewInfo_.reset();
  if (!outcome->error.empty()) {
    Log::Warning("AppRating: the review could not be shown (" + outcome->error + "); opening the store page");
    OpenStorePage();
  }
  reviewRoutine_ = {};
}

Routine AppRating::RequestReviews(bool fallback) {
  auto outcome = std::make_shared<Outcome>();
  auto info = std::make_shared<std::optional<ReviewInfo>>();
  GameServices(world()).review().RequestReviewFlow(
      [outcome, info](std::optional<ReviewInfo> received, std::string error) {
        *info = received;
        outcome->error = std::move(error);
        outcome->done = true;
      });
  const Outcome* seen = outcome.get();
  co_await WaitUntil{[seen] { return seen->done; }};
  if (info->has_value() && outcome->error.empty()) {
    reviewInfo_ = **info;
  } else {
    Log::Warning("AppRating: no review information (" + outcome->error + ")");
    if (fallback) OpenStorePage();
  }
}

bool AppRating::OpenStorePage() { return GameServices(world()).webPages().Open(StorePageAddress()); }

}  // namespace freshstand
