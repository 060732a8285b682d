// The rating prompt and the store page: the local review panel, the store
// page as the fallback, web addresses checked before anything is opened, and
// the desktop opener started without a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/hud/hud_widgets.hpp"
#include "platform/maps/map_loader.hpp"
#include "services/app_rating.hpp"
#include "services/services_types.hpp"
#include "services_rig.hpp"

namespace freshstand {
namespace {

using testing::LogCapture;
using testing::ReadLines;
using testing::ServicesRig;
using testing::TempFolder;
using testing::WriteFile;

TEST(ServicesWebAddress, OnlyPlainHttpAndHttpsAddressesPass) {
  struct Case {
    std::string url;
    const char* problem;  // nullptr: accepted
  };
  const std::vector<Case> cases = {
      {"https://play.google.com/store/apps/details?id=com.freshstand.game", nullptr},
      {"http://example.com", nullptr},
      {"HTTPS://Example.com:8443/a%20b?x=1&y=2#top", nullptr},
      {"https://[2001:db8::1]:443/page", nullptr},
      {"", "empty"},
      {"file:///etc/passwd", "scheme \"file\""},
      {"javascript:alert(1)", "not an http or https address"},
      {"ftp://example.com/file", "scheme \"ftp\""},
      {"https://", "no host"},
      {"https:///path", "no host"},
      {"https://-rf.example.com", "a host starting with '-'"},
      {"https://user:secret@example.com", "a user name before the host"},
      {"https://example.com/a b", "a space"},
      {"https://example.com/\nrm", "control"},
      {"https://example.com/`id`", "the character '`'"},
      {"https://example.com/%zz", "two hex digits"},
      {"https://example.com:80a/", "not a number"},
      {"https://exa_mple.com/", "a character the host cannot have"},
      {"https://example.com/" + std::string(3000, 'a'), "longer than 2048"},
  };
  for (const Case& c : cases) {
    const std::string problem = CheckWebAddress(c.url);
    if (!c.problem) {
      EXPECT_EQ(problem, "") << c.url;
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.url.substr(0, 80) << " -> " << problem;
    }
  }
}

// Writes the arguments it was started with, one per line after their count.
std::string RecorderScript(const std::filesystem::path& out) {
  return "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + out.string() +
         ".part'\nmv '" + out.string() + ".part' '" + out.string() + "'\n";
}

std::vector<std::string> WaitForLines(const std::filesystem::path& file) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ReadLines(file);
}

TEST(ServicesWebAddress, TheOpenerGetsTheAddressAsOneArgumentAndNoShellRunsIt) {
  TempFolder folder("opener");
  const std::filesystem::path opener = folder / "opener.sh";
  WriteFile(opener, RecorderScript(folder / "args.txt"));
  ::chmod(opener.c_str(), 0700);
  // Everything a shell would act on; the opener must receive it untouched.
  const std::string pwned = (folder / "pwned").string();
  const std::string url = "https://example.com/x;touch " + pwned + " `touch " + pwned + "2` $(touch " +
                          pwned + "3) | touch " + pwned + "4 && echo 'quoted\"";
  DesktopUrlOpener desktop(opener.string());
  std::string error;
  ASSERT_TRUE(desktop.Open(url, error)) << error;
  const std::vector<std::string> args = WaitForLines(folder / "args.txt");
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0], "1");
  EXPECT_EQ(args[1], url);
  for (const char* suffix : {"", "2", "3", "4"}) {
    EXPECT_FALSE(std::filesystem::exists(pwned + suffix)) << "a shell ran part of the address";
  }
}

TEST(ServicesWebAddress, AnOpenerThatCannotStartIsAnErrorNotACrash) {
  DesktopUrlOpener missing("/nonexistent/freshstand-opener");
  std::string error;
  EXPECT_FALSE(missing.Open("https://example.com", error));
  EXPECT_NE(error.find("cannot start /nonexistent/freshstand-opener: No such file or directory"),
            std::string::npos)
      << error;
  EXPECT_EQ(DesktopUrlOpener().program(), "xdg-open");
}

// Records what it is asked to open; never starts anything.
class RecordingOpener final : public UrlOpener {
 public:
  explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
  bool Open(const std::string& url, std::string&) override {
    opened_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string>& opened_;
};

constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";
constexpr const char* kAppId = "com.freshstand.game";

// A map's rating prompt with the store page configured, the opener recording.
class RatingRun {
 public:
  explicit RatingRun(std::string address = kStore, std::string id = kAppId) {
    rig.services.webPages().SetOpener(std::make_unique<RecordingOpener>(opened));
    rating = &rig.world.CreateEntity("AppRating").AddComponent<AppRating>();
    rating->storeAddress = std::move(address);
    rating->applicationId = std::move(id);
    rig.Frames(1);
  }
  ReviewService& review() { return rig.services.review(); }
  HudButton* PanelButton(const char* name) {
    Entity* e = rig.world.FindPath(std::string("ReviewPrompt/Card/") + name);
    return e ? e->GetComponent<HudButton>() : nullptr;
  }
  void Seconds(double s) { rig.Frames(static_cast<int>(s * 60)); }

  ServicesRig rig;
  AppRating* rating = nullptr;
  std::vector<std::string> opened;
};

TEST(ServicesAppRating, TheReviewIsALocalPanelAndAnsweringEndsIt) {
  for (const char* answer : {"Rate", "Later"}) {
    RatingRun run;
    EXPECT_EQ(ReviewPrompt::Instance.get(), run.rating);
    run.rating->RateAndReview();
    EXPECT_TRUE(run.rating->reviewing());
    run.Seconds(0.5);
    ASSERT_TRUE(run.review().panelShown());
    EXPECT_TRUE(run.rating->holdsReviewInfo());
    HudButton* button = run.PanelButton(answer);
    ASSERT_NE(button, nullptr) << answer;
    button->Click();
    run.Seconds(0.1);
    EXPECT_FALSE(run.review().panelShown());
    EXPECT_FALSE(run.rating->reviewing());
    EXPECT_FALSE(run.rating->holdsReviewInfo()) << "review information serves one launch";
    EXPECT_TRUE(run.opened.empty()) << "no store page when the review was shown";
    EXPECT_EQ(run.review().ratings() + run.review().dismissals(), 1);
  }
}

TEST(ServicesAppRating, WhenTheReviewCannotBeShownTheStorePageOpensOnce) {
  struct Case {
    const char* what;
    bool failRequest;
    bool failLaunch;
  };
  for (const Case& c : {Case{"no review information", true, false}, Case{"the launch fails", false, true}}) {
    RatingRun run;
    LogCapture log;
    if (c.failRequest) run.review().SetRequestFailure("the store said not now");
    if (c.failLaunch) run.review().SetLaunchFailure("no review window");
    run.rating->RateAndReview();
    run.Seconds(1.0);
    EXPECT_FALSE(run.review().panelShown()) << c.what;
    EXPECT_FALSE(run.rating->reviewing()) << c.what;
    EXPECT_EQ(run.opened, std::vector<std::string>{std::string(kStore) + kAppId}) << c.what;
  }
}

TEST(ServicesAppRating, AStorePageThatIsNotAWebAddressIsNeverOpened) {
  struct Case {
    const char* address;
    const char* id;
  };
  for (const Case& c : {Case{"", ""}, Case{"market://details?id=", kAppId}, Case{"file:///", "etc/passwd"},
                        Case{"https://play.google.com/store/apps/details?id=", "com.fresh stand"}}) {
    RatingRun run(c.address, c.id);
    LogCapture log;
    run.review().SetRequestFailure("unavailable");
    run.rating->RateAndReview();
    run.Seconds(1.0);
    EXPECT_TRUE(run.opened.empty()) << c.address << c.id;
    EXPECT_EQ(run.rig.services.webPages().refused(), 1) << c.address << c.id;
    EXPECT_EQ(log.Count("not opened"), 1) << c.address << c.id;
  }
}

TEST(ServicesAppRating, TheStorePageComesFromMapDataAndTheNewestPromptWins) {
  TypeRegistry types;
  RegisterServicesTypes(types);
  ServicesRig rig;
  std::vector<std::string> opened;
  rig.services.webPages().SetOpener(std::make_unique<RecordingOpener>(opened));
  auto* first = &rig.world.CreateEntity("OldPrompt").AddComponent<AppRating>();
  Handle<AppRating> old(first);
  const LoadResult loaded =
      LoadMapFromString(R"({ "format": "freshstand-map", "version": 1, "name": "JuiceMap",
      "entities": [ { "name": "Rating", "components": { "AppRating": {
        "storeAddress": "https://apps.example.org/app/", "applicationId": "freshstand" } } } ] })",
                        "juice.json", rig.world, types);
  ASSERT_TRUE(loaded) << loaded.error;
  auto* rating = dynamic_cast<AppRating*>(ReviewPrompt::Instance.get());
  ASSERT_NE(rating, nullptr);
  EXPECT_EQ(rating->entity().name(), "Rating");
  EXPECT_EQ(rating->entity().scene(), kPersistentScene);
  EXPECT_FALSE(old) << "the prompt it replaced is gone";
  EXPECT_TRUE(rating->OpenStorePage());
  EXPECT_EQ(opened, std::vector<std::string>{"https://apps.example.org/app/freshstand"});
}

}  // namespace
}  // namespace freshstand
