#pragma once
// What the map manager asks for when the juice map's tutorial passes its
// rating step: a prompt for a rating. AppRating is the game's one; tests may
// put their own in its place.

#include <string_view>

#include "core/instance_slot.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class ReviewPrompt : public Component {
 public:
  std::string_view TypeName() const override { return "ReviewPrompt"; }
  // The prompt in charge; callers skip the rating when it is empty.
  inline static InstanceSlot<ReviewPrompt> Instance;

  virtual void RateAndReview() = 0;
};

}  // namespace freshstand
