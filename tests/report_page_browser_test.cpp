// The economy report's page in a real browser: a short known run writes the
// report, headless Chromium takes a picture of the page, and the picture
// shows every chart drawn. Each chart's plot area has a frame of its own
// colour; in it must be the cash line, the colour of every source that earned something
// (and of none that earned nothing), and the tutorial's steps with the
// unlocks. Chromium is installed by scripts/ensure-deps (./test runs it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "program_runner.hpp"
#include "render/image/png.hpp"
#include "sim/economy_report.hpp"
#include "temp_folder.hpp"

namespace freshstand {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using Rgb = std::array<int, 3>;

Rgb Colour(const char* hex) {
  const long v = std::strtol(hex + 1, nullptr, 16);
  return {static_cast<int>(v >> 16 & 0xff), static_cast<int>(v >> 8 & 0xff), static_cast<int>(v & 0xff)};
}

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int count = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

class Picture {
 public:
  explicit Picture(render::Image image) : image_(std::move(image)) {}

  // Where pixels of `colour` are (within a shade of antialiasing), inside `within` when given.
  Box Find(const Rgb& colour, const Box* within = nullptr) const {
    Box found;
    const int x0 = within ? within->left : 0, x1 = within ? within->right : image_.width - 1;
    const int y0 = within ? within->top : 0, y1 = within ? within->bottom : image_.height - 1;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (!Near(x, y, colour)) continue;
        found.left = std::min(found.left, x);
        found.right = std::max(found.right, x);
        found.top = std::min(found.top, y);
        found.bottom = std::max(found.bottom, y);
        ++found.count;
      }
    }
    return found;
  }
  // The rectangle framed in `colour`: the rows where it covers more than a
  // third of the picture's width and the columns where it covers more than a
  // third of those rows (stray pixels of that shade in text edges do not count).
  Box Area(const Rgb& colour) const {
    Box box;
    for (int y = 0; y < image_.height; ++y) {
      int run = 0;
      for (int x = 0; x < image_.width; ++x) run += Near(x, y, colour) ? 1 : 0;
      if (run * 3 < image_.width) continue;
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
    if (box.bottom < 0) return box;
    for (int x = 0; x < image_.width; ++x) {
      int run = 0;
      for (int y = box.top; y <= box.bottom; ++y) run += Near(x, y, colour) ? 1 : 0;
      if (run * 3 < box.Height()) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
    }
    return box;
  }
  int NotWhite() const {
    int n = 0;
    for (int y = 0; y < image_.height; ++y) {
      for (int x = 0; x < image_.width; ++x) n += Near(x, y, {255, 255, 255}) ? 0 : 1;
    }
    return n;
  }

 private:
  bool Near(int x, int y, const Rgb& colour) const {
    const std::size_t at = (static_cast<std::size_t>(y) * image_.width + x) * image_.channels;
    for (int c = 0; c < 3; ++c) {
      if (std::abs(image_.pixels[at + c] - colour[c]) > 3) return false;
    }
    return true;
  }
  render::Image image_;
};

TEST(ReportPageInABrowser, ShowsEveryChartDrawn) {
  if (std::system("command -v chromium >/dev/null 2>&1") != 0) {
    FAIL() << "chromium is not installed: scripts/ensure-deps (run by ./test) installs it";
  }
  const testing::TempFolder dir("report-page");
  const fs::path report = dir / "report";
  const testing::RunResult run = testing::RunGame(
      "--headless --map 1 --maps-dir " + std::string(FRESHSTAND_MAPS_DIR) +
      " --seconds 115 --seed 9 --data-dir " + (dir / "data").string() + " --input " +
      std::string(FRESHSTAND_TEST_DATA_DIR) + "/juice_route.json --report " + report.string());
  ASSERT_EQ(run.status, 0) << run.err;

  // Chromium will not start its sandbox as root (CI runs as root); a private
  // profile, and no name resolves: the page needs nothing from outside.
  const fs::path picture = dir / "page.png";
  const std::string browser =
      "timeout 60 chromium --headless --disable-gpu --hide-scrollbars --no-first-run --user-data-dir=" +
      (dir / "profile").string() + (geteuid() == 0 ? " --no-sandbox" : "") +
      " --host-resolver-rules='MAP * ~NOTFOUND' --window-size=900,1100 --screenshot=" + picture.string() +
      " file://" + fs::absolute(report / "report.html").string();
  const testing::RunResult shot = testing::RunProgram(browser, "");
  ASSERT_EQ(shot.status, 0) << shot.err;
  render::Image image;
  std::string error;
  ASSERT_TRUE(render::ReadPng(picture.string(), image, error)) << error;
  const Picture page(std::move(image));
  EXPECT_GT(page.NotWhite(), 50000) << "the page is blank";

  // The plot areas inside their frames, each as large as the page draws it.
  const auto plot = [&page](const char* frame, const char* name) {
    const Box box = page.Area(Colour(frame));
    EXPECT_GT(box.Width(), 600) << name;
    EXPECT_GT(box.Height(), 150) << name;
    return box;
  };
  const Box cash = plot(EconomyReport::kCashFrame, "the cash chart");
  const Box income = plot(EconomyReport::kIncomeFrame, "the income chart");
  const Box progress = plot(EconomyReport::kProgressFrame, "the progress chart");
  EXPECT_LT(cash.bottom, income.top);
  EXPECT_LT(income.bottom, progress.top);

  // The cash line runs across the run's 115 s of a two-minute axis.
  const Box line = page.Find(Colour(EconomyReport::kCashColour), &cash);
  EXPECT_GT(line.Width(), cash.Width() * 9 / 10) << line.count << " pixels of the cash line";

  // Each source that earned something has a bar, and only those.
  const json r = json::parse(testing::ReadFile(report / "report.json"));
  int earning = 0;
  for (std::size_t i = 0; i < std::size(EconomyReport::kSources); ++i) {
    const char* source = EconomyReport::kSources[i];
    int earned = 0;
    for (const json& minute : r["incomePerMinute"]) earned += minute.value(source, 0);
    const int pixels = page.Find(Colour(EconomyReport::kSourceColours[i]), &income).count;
    if (earned > 0) {
      ++earning;
      EXPECT_GT(pixels, 40) << source << " earned " << earned;
    } else {
      EXPECT_EQ(pixels, 0) << source << " earned nothing";
    }
  }
  EXPECT_GE(earning, 3) << "the route earns the starting cash, at the till and at the tables";

  // The steps climb, with a dot at each of the route's unlocks.
  const Box steps = page.Find(Colour(EconomyReport::kStepColour), &progress);
  EXPECT_GT(steps.Height(), progress.Height() / 2);
  EXPECT_GT(steps.Width(), progress.Width() * 9 / 10);
  ASSERT_FALSE(r["unlocks"].empty());
  EXPECT_GT(page.Find(Colour(EconomyReport::kUnlockColour), &progress).count,
            20 * int(r["unlocks"].size()) / 2);
}

}  // namespace
}  // namespace freshstand
