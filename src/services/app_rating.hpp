#pragma once
// The rating prompt. RateAndReview asks the review service for review
// information (once, kept until used), launches the review flow with it (a
// local panel) and, when the review cannot be shown, opens the store page
// instead: `storeAddress` followed by `applicationId`, both map data, opened
// only when the result is an http or https address.
//
// The last one created is the Instance (ReviewPrompt::Instance); it survives
// map changes (on a root entity of its own; the whole entity is kept) and the
// AppRating it replaces goes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/review_prompt.hpp"
#include "platform/routine/routine.hpp"
#include "platform/services/review_service.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class AppRating : public ReviewPrompt {
 public:
  std::string_view TypeName() const override { return "AppRating"; }

  std::string storeAddress;   // e.g. "https://play.google.com/store/apps/details?id="
  std::string applicationId;  // e.g. "com.freshstand.game"

  void Awake() override;

  // Called once per map by the map manager on the juice map.
  void RateAndReview() override;
  // The store page, after checking the address; false when it was not opened.
  bool OpenStorePage();
  std::string StorePageAddress() const { return storeAddress + applicationId; }

  bool reviewing() const { return static_cast<bool>(reviewRoutine_); }
  bool holdsReviewInfo() const { return reviewInfo_.has_value(); }

 private:
  struct Outcome {
    bool done = false;
    std::string error;
  };
  Routine Review();
  Routine RequestReviews(bool fallback);

  std::optional<ReviewInfo> reviewInfo_;
  RoutineHandle reviewRoutine_;  // a running review, until it ends
};

}  // namespace freshstand
