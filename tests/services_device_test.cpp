// Device services: haptics gated by the vibration switch, the counted
// back-end and the window's rumble, the network check every `a` frames with
// its notice, reachability from the interface list, and full screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "platform/hud/hud.hpp"
#include "services/immersive_mode_controller.hpp"
#include "services/vibration_example.hpp"
#include "services/wifi_checker.hpp"
#include "services_rig.hpp"

namespace freshstand {
namespace {

using testing::LogCapture;
using testing::ServicesRig;

TEST(ServicesHaptics, TheVibrationSwitchAndTheDeviceDecideEachPulse) {
  using Op = void (VibrationExample::*)();
  struct Case {
    const char* what;
    Op op;
    HapticKind kind;
    int milliseconds;  // -1: the kind's standard length
    bool needsSwitch;
    bool phoneOnly;
  };
  const std::vector<Case> cases = {
      {"selection", &VibrationExample::VibrateSelection, HapticKind::Selection, -1, true, false},
      {"success", &VibrationExample::VibrateSuccess, HapticKind::Success, -1, true, false},
      {"soft", &VibrationExample::VibrateSoft, HapticKind::SoftImpact, -1, true, false},
      {"light (pay tick)", &VibrationExample::VibrateLight, HapticKind::LightImpact, -1, true, false},
      {"pop", &VibrationExample::TapPopVibrate, HapticKind::Vibrate, 50, true, true},
      {"peek", &VibrationExample::TapPeekVibrate, HapticKind::Vibrate, 100, true, true},
      {"tap", &VibrationExample::TapVibrate, HapticKind::Vibrate, 400, false, true},
      {"nope", &VibrationExample::TapNopeVibrate, HapticKind::Nope, -1, false, false},
  };
  for (const Case& c : cases) {
    for (int vibration : {0, 1}) {
      for (bool phone : {false, true}) {
        ServicesRig rig;
        GlobalData::SetVibration(vibration);
        rig.services.haptics().SetMobileDevice(phone);
        VibrationExample& haptics = rig.world.CreateEntity("Vibration").AddComponent<VibrationExample>();
        rig.Frames(1);
        (haptics.*c.op)();
        const bool expected = (!c.needsSwitch || vibration == 1) && (!c.phoneOnly || phone);
        const Haptics& counted = rig.services.haptics();
        EXPECT_EQ(counted.count(c.kind), expected ? 1 : 0)
            << c.what << " vibration=" << vibration << " phone=" << phone;
        EXPECT_EQ(counted.total(), expected ? 1 : 0) << c.what;
        if (expected) {
          const int length = c.milliseconds >= 0 ? c.milliseconds : StandardPulse(c.kind).milliseconds;
          EXPECT_EQ(counted.last().milliseconds, length) << c.what;
          EXPECT_FALSE(counted.last().allowVibrationFallback) << c.what;
          EXPECT_TRUE(counted.last().includeControllers) << c.what;
        }
      }
    }
  }
}

// Stands in for the window's gamepad rumble.
class RecordingRumble final : public HapticsOutput {
 public:
  void Play(const HapticPulse& pulse) override { played.push_back(pulse.kind); }
  void Stop() override { ++stops; }
  std::vector<HapticKind> played;
  int stops = 0;
};

TEST(ServicesHaptics, PulsesReachTheWindowsRumbleUnlessTheDeviceHasNone) {
  ServicesRig rig;
  GlobalData::SetVibration(1);
  VibrationExample& haptics = rig.world.CreateEntity("Vibration").AddComponent<VibrationExample>();
  rig.Frames(1);
  EXPECT_TRUE(rig.services.haptics().initialised());
  RecordingRumble rumble;
  rig.services.haptics().SetOutput(&rumble);
  haptics.VibrateSelection();
  haptics.VibrateLight();
  haptics.TapCancelVibrate();
  EXPECT_EQ(rumble.played, (std::vector<HapticKind>{HapticKind::Selection, HapticKind::LightImpact}));
  EXPECT_EQ(rumble.stops, 1);

  rig.services.haptics().SetSupported(false);  // injected: no haptics on this device
  haptics.VibrateSelection();
  EXPECT_EQ(rumble.played.size(), 2u);
  EXPECT_EQ(rig.services.haptics().dropped(), 1);
  rig.services.haptics().SetOutput(nullptr);
}

TEST(ServicesReachability, AnInterfaceOtherThanTheLoopbackMustBeUpRunningAndAddressed) {
  auto iface = [](const char* name, bool up, bool running, bool loopback, bool address) {
    NetworkInterface i;
    i.name = name;
    i.up = up;
    i.running = running;
    i.loopback = loopback;
    i.hasAddress = address;
    return i;
  };
  const NetworkInterface lo = iface("lo", true, true, true, true);
  struct Case {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    NetworkReachability expected;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, NetworkReachability::NotReachable},
      {"loopback only", {lo}, NetworkReachability::NotReachable},
      {"wifi up",
       {lo, iface("wlan0", true, true, false, true)},
       NetworkReachability::ReachableViaLocalAreaNetwork},
      {"cable down", {lo, iface("eth0", false, false, false, true)}, NetworkReachability::NotReachable},
      {"up, no carrier", {lo, iface("eth0", true, false, false, true)}, NetworkReachability::NotReachable},
      {"up, no address", {lo, iface("eth0", true, true, false, false)}, NetworkReachability::NotReachable},
      {"modem",
       {lo, iface("wwan0", true, true, false, true)},
       NetworkReachability::ReachableViaCarrierDataNetwork},
      {"modem and wifi",
       {iface("ppp0", true, true, false, true), iface("wlp2s0", true, true, false, true)},
       NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) EXPECT_EQ(ReachabilityOf(c.interfaces), c.expected) << c.what;

  // The real listing works on this machine and always has the loopback.
  std::string problem;
  const auto real = ListNetworkInterfaces(problem);
  ASSERT_TRUE(real.has_value()) << problem;
  bool loopback = false;
  for (const NetworkInterface& i : *real) loopback = loopback || i.loopback;
  EXPECT_TRUE(loopback);
}

TEST(ServicesReachability, AListingFailureReadsAsOfflineWithOneLine) {
  Reachability reachability;
  double now = 0;
  reachability.SetClock([&now] { return now += 1.0; });  // every check lists afresh
  reachability.SetInterfaceLister([](std::string& problem) -> std::optional<std::vector<NetworkInterface>> {
    problem = "getifaddrs: Too many open files";
    return std::nullopt;
  });
  LogCapture log;
  EXPECT_EQ(reachability.Check(), NetworkReachability::NotReachable);
  EXPECT_EQ(reachability.Check(), NetworkReachability::NotReachable);
  EXPECT_EQ(log.Count("cannot list the network interfaces (getifaddrs: Too many open files)"), 1);
}

TEST(ServicesReachability, AListingIsReusedForHalfASecondOfWallClockTime) {
  Reachability reachability;
  double now = 100.0;
  int listings = 0;
  bool cableIn = true;
  reachability.SetClock([&now] { return now; });
  reachability.SetInterfaceLister([&](std::string&) -> std::optional<std::vector<NetworkInterface>> {
    ++listings;
    if (!cableIn) return std::vector<NetworkInterface>{};
    return std::vector<NetworkInterface>{{"eth0", true, true, false, true}};
  });
  struct Step {
    double at;
    bool cableIn;
    NetworkReachability expected;
    int listings;
  };
  const Step steps[] = {
      {100.0, true, NetworkReachability::ReachableViaLocalAreaNetwork, 1},
      {100.1, false, NetworkReachability::ReachableViaLocalAreaNetwork, 1},  // the listing of 100.0
      {100.49, false, NetworkReachability::ReachableViaLocalAreaNetwork, 1},
      {100.5, false, NetworkReachability::NotReachable, 2},
      {99.0, true, NetworkReachability::ReachableViaLocalAreaNetwork, 3},  // the clock went back
  };
  for (const Step& step : steps) {
    now = step.at;
    cableIn = step.cableIn;
    EXPECT_EQ(reachability.Check(), step.expected) << "at " << step.at;
    EXPECT_EQ(listings, step.listings) << "at " << step.at;
  }
  // A new lister is asked at once.
  reachability.SetInterfaceLister(
      [](std::string&) { return std::optional(std::vector<NetworkInterface>{}); });
  EXPECT_EQ(reachability.Check(), NetworkReachability::NotReachable);
  EXPECT_EQ(reachability.checks(), 6);
}

// A map with the no-connection notice under a canvas, the network answer set by the test.
class NetworkRun {
 public:
  explicit NetworkRun(int checkFrames) {
    rig.services.reachability().SetProbe([this] { return network; });
    Entity& ui = rig.world.CreateEntity("CanvasUI");
    ui.AddComponent<Canvas>();
    checker = &BuildWiFiChecker(ui, checkFrames);
  }
  bool NoticeShown() const { return checker->PopupPanel->activeSelf(); }

  ServicesRig rig;
  NetworkReachability network = NetworkReachability::ReachableViaLocalAreaNetwork;
  WiFiChecker* checker = nullptr;
};

TEST(ServicesWiFiChecker, TheNetworkIsCheckedAtStartAndThenEveryAFrames) {
  struct Case {
    int a;
    int frames;
    int checks;  // the first at start
  };
  for (const Case& c : {Case{60, 1, 1}, Case{60, 59, 1}, Case{60, 60, 2}, Case{60, 180, 4}, Case{1, 10, 11},
                        Case{25, 100, 5}}) {
    for (double frameSeconds : {1.0 / 30, 1.0 / 144}) {
      NetworkRun run(c.a);
      run.rig.Frames(c.frames, frameSeconds);
      EXPECT_EQ(run.rig.services.reachability().checks(), c.checks)
          << "a=" << c.a << " frames=" << c.frames << " at " << 1 / frameSeconds << " fps";
    }
  }
}

TEST(ServicesWiFiChecker, LosingTheNetworkShowsTheNoticeAndRegainingItHidesIt) {
  NetworkRun run(60);
  run.rig.Frames(1);
  EXPECT_FALSE(run.NoticeShown());
  run.network = NetworkReachability::NotReachable;
  run.rig.Frames(58);
  EXPECT_FALSE(run.NoticeShown()) << "not before the next check";
  run.rig.Frames(1);
  EXPECT_TRUE(run.NoticeShown());
  run.network = NetworkReachability::ReachableViaCarrierDataNetwork;
  run.rig.Frames(60);
  EXPECT_FALSE(run.NoticeShown());

  // The notice's button asks for the system's network picker.
  run.network = NetworkReachability::NotReachable;
  run.rig.Frames(60);
  ASSERT_TRUE(run.NoticeShown());
  int opened = 0;
  run.rig.services.SetNetworkSettingsOpener([&] { ++opened; });
  run.checker->connectButton->Click();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(run.rig.services.networkSettingsRequests(), 1);
  EXPECT_EQ(WiFiChecker::Instance.get(), run.checker);
}

TEST(ServicesWiFiChecker, OfflineAtStartShowsTheNoticeAtOnce) {
  NetworkRun run(600);
  run.network = NetworkReachability::NotReachable;
  run.rig.Frames(1);
  EXPECT_TRUE(run.NoticeShown());
}

// Stands in for the window.
class FakeWindow final : public FullScreenWindow {
 public:
  bool SetFullScreen(bool on, std::string& error) override {
    calls.push_back(on);
    if (refuse) error = "the display server said no";
    return !refuse;
  }
  std::vector<bool> calls;
  bool refuse = false;
};

TEST(ServicesFullScreen, TheImmersiveFlagsMakeTheWindowFullScreenOnceItIsThere) {
  ServicesRig rig;
  rig.world.CreateEntity("Immersive").AddComponent<ImmersiveModeController>();
  rig.Frames(1);
  FullScreen& screen = rig.services.fullScreen();
  EXPECT_EQ(screen.requestedFlags(), 6);
  EXPECT_TRUE(screen.wantsFullScreen());
  EXPECT_FALSE(screen.applied()) << "headless: no window yet";

  FakeWindow window;
  screen.AttachWindow(&window);
  EXPECT_EQ(window.calls, std::vector<bool>{true});
  EXPECT_TRUE(screen.applied());

  LogCapture log;
  window.refuse = true;
  screen.SetSystemUiVisibility(FullScreen::kImmersive);
  EXPECT_FALSE(screen.applied());
  EXPECT_EQ(log.Count("the display server said no"), 1);
  screen.AttachWindow(nullptr);
}

}  // namespace
}  // namespace freshstand
