// The offline ad network on its own: loads fill by the configured rate and
// answer after the configured latency (a timed-out load after the timeout),
// never inside the call that asked; a show needs a screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/services/ad_network.hpp"
#include "platform/services/service_queue.hpp"

namespace freshstand {
namespace {

// Exercises ad loading and showing against a queue whose clock the test moves by hand, so no real
// time passes. A load's callback fills an answer record, and the helper steps the queue until that
// record is marked, which gives the delay to compare with the configured one. The callback holds
// the record by reference, so it must live as long as the queue may still answer.
struct Answer {
  bool answered = false;
  std::shared_ptr<FullScreenAd> ad;
  std::optional<std::string> error;
};

// Loads one rewarded ad and runs the queue until `until`; returns when it answered.
double AnswerTime(AdNetwork& network, ServiceQueue& queue, Answer& answer, double until) {
  network.Load(AdFormat::Rewarded, "unit",
               [&](std::shared_ptr<FullScreenAd> ad, std::optional<std::string> error) {
                 answer = {true, std::move(ad), std::move(error)};
               });
  EXPECT_FALSE(answer.answered) << "never inside the call";
  const double start = queue.now();
  // The clock moves in steps of 0.05 s, so an answer may be seen up to one step late; the small
  // addend keeps the last step despite rounding.
  for (double t = start; t <= until + 1e-9; t += 0.05) {
    queue.Run(t);
    if (answer.answered) return t - start;
  }
  // No answer came by the limit; a negative time cannot pass for a real delay.
  return -1;
}

TEST(AdNetwork, LoadsAnswerAfterTheLatencyOrTheTimeout) {
  struct Case {
    const char* name;
    AdFault fault;
    double after;
    bool filled;
    const char* error;
  };
  const Case cases[] = {{"filled", AdFault::None, 0.5, true, ""},
                        {"no fill", AdFault::NoFill, 0.5, false, "No fill."},
                        {"timed out", AdFault::Timeout, 3.0, false, "Request timed out."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceQueue queue;
    AdNetwork network(queue);
    // With a fill rate of 1, a load stays empty here only because of the injected fault.
    network.Configure({1.0, 0.5, 3.0, 5.0, 5.0, 3.0});
    network.SetFault(c.fault);
    Answer answer;
    EXPECT_NEAR(AnswerTime(network, queue, answer, 5.0), c.after, 0.051);
    EXPECT_EQ(answer.ad != nullptr, c.filled);
    EXPECT_EQ(answer.error.value_or(""), c.error);
  }
}

TEST(AdNetwork, TheFillRateDecidesHowManyLoadsFill) {
  for (const double rate : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(rate);
    ServiceQueue queue;
    AdNetwork network(queue);
    network.Configure({rate, 0.0, 1.0, 5.0, 5.0, 3.0});
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
      network.Load(
          AdFormat::Interstitial, "unit",
          [&](std::shared_ptr<FullScreenAd> ad, std::optional<std::string>) { filled += ad ? 1 : 0; });
    }
    queue.Run(0.1);
    // At rate 0.5 about 200 loads should fill; independent draws would have a standard deviation
    // of 10, so 40 leaves wide room for chance.
    EXPECT_NEAR(filled, 400 * rate, 40);
  }
}

TEST(AdNetwork, AShowWithoutAScreenFailsAndADestroyedAdCannotShow) {
  ServiceQueue queue;
  AdNetwork network(queue);
  Answer answer;
  AnswerTime(network, queue, answer, 1.0);
  ASSERT_TRUE(answer.ad);
  std::string failure;
  answer.ad->OnAdFullScreenContentFailed = [&](const std::string& e) { failure = e; };
  // This tells that the ad is loaded, not that a show will succeed: the show below still fails for
  // want of a screen.
  EXPECT_TRUE(answer.ad->CanShowAd());
  answer.ad->Show();
  queue.Run(queue.now() + 0.1);
  EXPECT_EQ(failure, "There is no screen to show the ad on.");
  answer.ad->Destroy();
  EXPECT_FALSE(answer.ad->CanShowAd());
}

}  // namespace
}  // namespace freshstand
