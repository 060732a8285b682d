#pragma once
// The economy of one run, watched from outside the game: the wallet over
// time, the cash that came in per minute by its source, the time of every
// tutorial step and every unlock, and how long each worker stood idle.
// Written at the end of a run as report.json and as report.html, a
// self-contained page of inline SVG charts (no script, no network).
//
// Sampled every kSampleSeconds of game time. Income is counted where it was
// paid: each cash pile counts the cash it paid to the wallet (the till's pile,
// the tables' tips, the special table's tips from the couple's meal, the
// drive-thru's pile, the starting cash), and the lump sums credited at once
// (the special orders' rewards, the offline reward) are read from the
// session's credit ledger. A rise of the wallet beyond both is "other" (the
// rewarded cash pad).

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/credit_ledger.hpp"

namespace freshstand {

class World;
class PrefStore;

class EconomyReport {
 public:
  static constexpr double kSampleSeconds = 0.25;
  static constexpr double kCashPointSeconds = 5.0;
  static constexpr const char* kSources[] = {
      "till", "tables", "drive-thru", "special orders", "offline reward", "starting cash", "other"};
  // The page's colours: each source's, the lines', and the tint and the frame
  // of each chart's plot area (a frame of its own, so that a picture of the
  // page shows where each chart is).
  static constexpr const char* kSourceColours[] = {"#e07a1f", "#3a8fd6", "#5bb85b", "#d6456e",
                                                   "#2bb5b0", "#d6b43a", "#9b6bd1"};
  static constexpr const char* kCashColour = "#1f6fd0";
  static constexpr const char* kStepColour = "#2a8a4a";
  static constexpr const char* kUnlockColour = "#c8332b";
  static constexpr const char* kCashPlot = "#f2f6fc";
  static constexpr const char* kIncomePlot = "#f9f4fb";
  static constexpr const char* kProgressPlot = "#f2faf4";
  static constexpr const char* kCashFrame = "#b9cbe6";
  static constexpr const char* kIncomeFrame = "#d3bfe0";
  static constexpr const char* kProgressFrame = "#b5d9be";

  // After a frame: samples when one is due.
  void Frame(World& world, const PrefStore& store, const std::string& mapName);

  nlohmann::json Json() const;
  // The page (economy_report_page.cpp).
  std::string Html() const;
  // Writes DIR/report.json and DIR/report.html (making DIR); false with one line.
  bool Write(const std::filesystem::path& dir, std::string& error) const;

 private:
  // A tutorial step reached (`step` from 0, `what` "step N") or a pad unlocked (`step` -1).
  struct Moment {
    double time;
    std::string what;
    int step = -1;
  };
  void Sample(World& world, const PrefStore& store, const std::string& mapName);
  static std::string SourceOf(const std::string& pilePath);

  std::string mapName_;
  double next_ = 0;
  double lastTime_ = 0;
  bool started_ = false;
  int lastCoins_ = 0;
  std::array<std::int64_t, CreditLedger::kSources> lastCredited_{};
  int lastStep_ = -1;
  std::map<std::string, int> collected_;  // cash each pile had paid, per pile path
  std::vector<std::pair<double, int>> cash_;
  // minute -> source -> cash
  std::map<int, std::map<std::string, int>> income_;
  std::vector<Moment> steps_;
  std::vector<Moment> unlocks_;
  std::map<std::string, bool> unlocked_;
  std::map<std::string, double> idle_, present_;  // per worker path
};
static_assert(std::size(EconomyReport::kSourceColours) == std::size(EconomyReport::kSources));

}  // namespace freshstand
