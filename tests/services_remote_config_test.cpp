// Remote configuration at start-up: values from remote_config.json (or the
// built-in ones) reaching GlobalData, the store and the ad mediation; fetch
// failures, an unfinished fetch, "Ad_Time" 0, bad values, and latency.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/startup/remote_config_gate.hpp"
#include "recording_ads.hpp"
#include "services/remote_configuration.hpp"
#include "services_rig.hpp"

namespace freshstand {
namespace {

using testing::LogCapture;
using testing::ServicesRig;
using testing::TempFolder;
using testing::WriteFile;
using Status = RemoteConfiguration::Status;

// A start-up: the data folder, the ad manager and the remote configuration
// woken in the splash, and how often the start-up was let go on.
class StartUp {
 public:
  // The file, fault and latency are all in place before the configuration component exists, so
  // whatever it asks for on waking already meets the conditions of the test. With no file given
  // the folder holds none, and the service falls back on its built-in values.
  explicit StartUp(std::optional<std::string> file = std::nullopt,
                   RemoteConfigFault fault = RemoteConfigFault::None, double latency = 0.25)
      : data("remote"), rig(data.path()) {
    if (file) WriteFile(data / "remote_config.json", *file);
    rig.services.remoteConfig().SetFault(fault);
    rig.services.remoteConfig().SetLatency(latency);
    ads = &rig.world.CreateEntity("Ads").AddComponent<RecordingAdsManager>();
    config = &rig.world.CreateEntity("RemoteConfiguration").AddComponent<RemoteConfiguration>();
    // The callback keeps `this`, so a StartUp has to stay at its address while its world lives.
    config->OnFetched([this] { ++continued; });
  }
  // Interstitial loads with the remote unit, and the last unit asked for.
  int remoteLoads() const { return ads->calls().requestInterstitialWithUnit; }
  const std::string& remoteUnit() const { return ads->calls().lastInterstitialUnit; }
  void Run(double seconds) {
    // Steps of a tenth of a second, with the product cut to a whole number: Run(1.4) makes 14
    // frames, and Run(0.05) would make none.
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) rig.world.Frame(0.1);
  }

  // Declared before the rig because the rig's constructor takes this folder's path; in reverse
  // order, the world and services are gone before the folder is.
  TempFolder data;
  ServicesRig rig;
  RecordingAdsManager* ads = nullptr;
  RemoteConfiguration* config = nullptr;
  int continued = 0;
};

TEST(ServicesRemoteConfig, RemoteValuesReachTheGameAndTheStartUpGoesOn) {
  // Created before the start-up so that lines logged while it is being built are counted too, and
  // destroyed after it.
  LogCapture log;
  StartUp s(R"({"Intersitial_AdUnit": "unit-7", "Ad_Time": 45, "Color_Theme_Orange_Map": 2})");
  EXPECT_EQ(RemoteConfigGate::State(), RemoteConfigState::Pending);
  s.Run(1.0);
  EXPECT_EQ(s.config->status(), Status::Applied);
  EXPECT_EQ(RemoteConfigGate::State(), RemoteConfigState::Completed);
  EXPECT_EQ(s.continued, 1);
  EXPECT_EQ(GlobalData::InterstitialAdUnit(), "unit-7");
  EXPECT_EQ(GlobalData::InterstitialAdTime(), 45);
  EXPECT_EQ(GlobalData::OrangeMapTheme(), 2);
  EXPECT_EQ(s.rig.store->GetInt("OrangeMapTheme"), 2);
  EXPECT_EQ(s.remoteLoads(), 1);
  EXPECT_EQ(s.remoteUnit(), "unit-7");
  // Count looks for part of a line, so the time that follows this text need not be known.
  EXPECT_EQ(log.Count("Remote data loaded and ready for use. Last fetch time "), 1);
  EXPECT_EQ(log.Count("Orange Map Theme 2"), 1);
  EXPECT_EQ(log.Count("Time 45"), 1);

  int late = 0;  // a waiter that comes after the fact runs at once
  s.config->OnFetched([&] { ++late; });
  EXPECT_EQ(late, 1);
}

// Each row gets a start-up of its own. Only an answer that is applied or has failed lets the
// start-up go on; an unfinished task or a missing answer leaves the gate Pending and the callback
// uncalled.
TEST(ServicesRemoteConfig, OutcomesOfTheFetch) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
    RemoteConfigFault fault;
    Status status;
    RemoteConfigState gate;
    int continued;
    // The rig begins with "" and 0 for unit and time, so in the rows that fail these values mean
    // nothing was written over them.
    std::string unit;
    int adTime;
    int theme;  // stored; 3 is the last run's
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"built-in values", std::nullopt, RemoteConfigFault::None, Status::Applied,
       RemoteConfigState::Completed, 1, "offline-remote-interstitial", 0, 0, "Time 0"},
      {"\"Ad_Time\" 0: not received",
       R"({"Intersitial_AdUnit": "u", "Ad_Time": 0, "Color_Theme_Orange_Map": 1})", RemoteConfigFault::None,
       Status::Applied, RemoteConfigState::Completed, 1, "u", 0, 1, "Time 0"},
      {"missing keys read empty and 0", R"({"Other": 5})", RemoteConfigFault::None, Status::Applied,
       RemoteConfigState::Completed, 1, "", 0, 0, "Orange Map Theme 0"},
      {"failed fetch", R"({"Ad_Time": 45})", RemoteConfigFault::FetchFails, Status::Failed,
       RemoteConfigState::Failed, 1, "", 0, 3, "FetchComplete was unsuccessful\nLastFetchStatus: Failure"},
      {"broken file", "{ \"Ad_Time\": 45,\n  }", RemoteConfigFault::None, Status::Failed,
       RemoteConfigState::Failed, 1, "", 0, 3, "remote_config.json:2:"},
      {"a file that is not an object", "[1, 2]", RemoteConfigFault::None, Status::Failed,
       RemoteConfigState::Failed, 1, "", 0, 3, "expected an object of remote values"},
      {"unfinished task", std::nullopt, RemoteConfigFault::TaskIncomplete, Status::Unfinished,
       RemoteConfigState::Pending, 0, "", 0, 3, "Retrieval hasn't finished."},
      {"no answer at all", std::nullopt, RemoteConfigFault::NoAnswer, Status::Fetching,
       RemoteConfigState::Pending, 0, "", 0, 3, nullptr},
  };
  for (const Case& c : cases) {
    LogCapture log;
    StartUp s(c.file, c.fault);
    // Set while the answer is still 0.25 seconds away, so it stands for a value stored earlier. An
    // applied fetch overwrites it even when the key is missing, giving 0, while a failed or
    // unfinished one leaves 3.
    GlobalData::SetOrangeMapTheme(3);
    // Two seconds is far beyond the latency, so a row still Fetching or Unfinished here is stuck,
    // not merely slow.
    s.Run(2.0);
    EXPECT_EQ(s.config->status(), c.status) << c.what;
    EXPECT_EQ(RemoteConfigGate::State(), c.gate) << c.what;
    EXPECT_EQ(s.continued, c.continued) << c.what;
    EXPECT_EQ(GlobalData::InterstitialAdUnit(), c.unit) << c.what;
    EXPECT_EQ(GlobalData::InterstitialAdTime(), c.adTime) << c.what;
    EXPECT_EQ(GlobalData::OrangeMapTheme(), c.theme) << c.what;
    // Applying makes one load even when the unit came out empty, as in the row with missing keys.
    EXPECT_EQ(s.remoteLoads(), c.status == Status::Applied ? 1 : 0) << c.what;
    if (c.logged) {
      EXPECT_EQ(log.Count(c.logged), 1) << c.what;
    }
  }
}

// A bad value spoils only its own key: the fetch is still applied, each key falls back to "" or 0,
// and the log names the key with its reason.
TEST(ServicesRemoteConfig, BadValuesAreNamedAndReadAsNotReceived) {
  LogCapture log;
  StartUp s(R"({"Intersitial_AdUnit": ["x"], "Ad_Time": "soon", "Color_Theme_Orange_Map": -2})");
  s.Run(1.0);
  EXPECT_EQ(s.config->status(), Status::Applied);
  EXPECT_EQ(GlobalData::InterstitialAdUnit(), "");
  EXPECT_EQ(GlobalData::InterstitialAdTime(), 0);
  EXPECT_EQ(GlobalData::OrangeMapTheme(), 0);
  EXPECT_EQ(
      log.Count("remote_config.json: \"Intersitial_AdUnit\": expected a string, a number or true/false"), 1);
  EXPECT_EQ(log.Count("remote_config.json: \"Ad_Time\": \"soon\" is not a whole number"), 1);
  EXPECT_EQ(log.Count("\"Color_Theme_Orange_Map\": -2 is negative"), 1);
}

TEST(ServicesRemoteConfig, TheAnswerWaitsForTheLatencyInRealTime) {
  StartUp s(R"({"Ad_Time": 30})", RemoteConfigFault::None, 1.5);
  // At this scale the 1.6 seconds run below are only 0.4 of game time, so a latency counted in
  // game time would still be pending at the end.
  s.rig.world.time().timeScale = 0.25;  // a slowed game does not slow the network
  s.Run(1.4);
  EXPECT_EQ(s.config->status(), Status::Fetching);
  EXPECT_EQ(GlobalData::InterstitialAdTime(), 0);
  EXPECT_EQ(s.rig.services.remoteConfig().status(), FetchStatus::Pending);
  // Two more frames bring the total from 1.4 to 1.6 seconds, passing the 1.5 second latency with a
  // margin on both sides.
  s.Run(0.2);
  EXPECT_EQ(s.config->status(), Status::Applied);
  EXPECT_EQ(GlobalData::InterstitialAdTime(), 30);
}

TEST(ServicesRemoteConfig, FetchedValuesAreReadableOnlyOnceActivated) {
  TempFolder data("remote-backend");
  WriteFile(data / "remote_config.json", R"({"Intersitial_AdUnit": 17, "Ad_Time": "60", "Flag": true})");
  ServiceQueue queue;
  RemoteConfig remote(queue);
  remote.SetFolder(data.path());
  // Even with no latency the answer is delivered by the queue, so nothing arrives until Run is
  // called.
  remote.SetLatency(0);
  std::vector<FetchStatus> heard;
  remote.OnFetched([&](FetchStatus status) { heard.push_back(status); });
  bool completed = false;
  remote.FetchAsync(0, [&](bool done) { completed = done; });
  EXPECT_EQ(remote.status(), FetchStatus::Pending);
  EXPECT_FALSE(completed) << "never inside the call that asked";
  queue.Run(0);
  EXPECT_TRUE(completed);
  EXPECT_EQ(heard, std::vector<FetchStatus>{FetchStatus::Success});
  // The fetch has succeeded, yet the key still reads 0 because the new values are held back until
  // activation.
  EXPECT_EQ(remote.GetLong("Ad_Time"), 0);
  // Activation goes through the queue as well, hence the second Run before the values are read.
  remote.ActivateAsync({});
  queue.Run(0);
  // Values convert to the type asked for: the number 17 reads as text, the text "60" as a number,
  // and true as 1.
  EXPECT_EQ(remote.GetString("Intersitial_AdUnit"), "17");
  EXPECT_EQ(remote.GetLong("Ad_Time"), 60);
  EXPECT_EQ(remote.GetLong("Flag"), 1);
  // A missing key also reads as 0 or empty text, so HasValue is what tells it from a real 0.
  EXPECT_FALSE(remote.HasValue("Missing"));
}

}  // namespace
}  // namespace freshstand
