#pragma once
// The offline in-app review. Asking for review information answers after a
// short delay; launching the review flow with it shows a local panel ("Enjoying
// Freshstand?" with "Rate" and "Not now") on its own canvas, which survives map
// changes, and the flow ends when the player answers. Each piece of review
// information serves one launch. Tests inject failures of either step.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class ServiceQueue;
class World;

struct ReviewInfo {
  int id = 0;
};

class ReviewService {
 public:
  using InfoDone = std::function<void(std::optional<ReviewInfo> info, std::string error)>;
  using LaunchDone = std::function<void(std::string error)>;
  // The store's answer to "may we ask for a review now?".
  static constexpr double kRequestSeconds = 0.2;
  // Above every game canvas.
  static constexpr int kSortOrder = 1000;

  explicit ReviewService(ServiceQueue& queue);
  ~ReviewService();
  ReviewService(const ReviewService&) = delete;
  ReviewService& operator=(const ReviewService&) = delete;
  // The world the panel is shown in; set by the services hub.
  void SetWorld(World* world) { world_ = world; }

  // `done(info, "")` on success, `done(nullopt, why)` on failure; on the main thread.
  void RequestReviewFlow(InfoDone done);
  // Shows the panel; `done("")` once the player answered, `done(why)` when it cannot be shown.
  void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done);

  bool panelShown() const { return static_cast<bool>(panel_); }
  // What the panel's buttons do.
  void Answer(bool rate);

  // Injected failures: "" clears.
  void SetRequestFailure(std::string error) { requestFailure_ = std::move(error); }
  void SetLaunchFailure(std::string error) { launchFailure_ = std::move(error); }
  int requests() const { return requests_; }
  int launches() const { return launches_; }
  int ratings() const { return ratings_; }
  int dismissals() const { return dismissals_; }

 private:
  void ShowPanel();
  void ClosePanel();

  ServiceQueue& queue_;
  World* world_ = nullptr;
  std::shared_ptr<ReviewService*> self_;  // the panel's buttons reach the prompt through it
  Handle<Entity> panel_;
  LaunchDone pending_;
  int issued_ = 0;  // the last review information handed out
  int usable_ = 0;  // the one that may still launch (0: none)
  std::string requestFailure_;
  std::string launchFailure_;
  int requests_ = 0;
  int launches_ = 0;
  int ratings_ = 0;
  int dismissals_ = 0;
};

}  // namespace freshstand
