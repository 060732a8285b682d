#pragma once
// The economy of one run, watched from outside the game: the wallet over
// time, the cash that came in per minute by where it was picked up (the till's
// pile, the tables' tip piles, the drive-thru's pile, the starting cash; anything else that
// raised the wallet is "other": special orders, rewards), the time of every
// tutorial step and every unlock, and how long each worker stood idle.
// Written at the end of a run as report.json and as report.html, a
// self-contained page of inline SVG charts (no script, no network).
//
// Sampled every kSampleSeconds of game time: the wallet's rise since the last
// sample goes to the piles whose notes went down in that time, shared by the
// notes each lost.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace freshstand {

class World;
class PrefStore;

class EconomyReport {
 public:
  static constexpr double kSampleSeconds = 0.25;
  static constexpr double kCashPointSeconds = 5.0;
  static constexpr const char* kSources[] = {"till", "tables", "drive-thru", "starting cash", "other"};

  // After a frame: samples when one is due.
  void Frame(World& world, const PrefStore& store, const std::string& mapName);

  nlohmann::json Json() const;
  std::string Html() const;
  // Writes DIR/report.json and DIR/report.html (making DIR); false with one line.
  bool Write(const std::filesystem::path& dir, std::string& error) const;

 private:
  struct Moment {
    double time;
    std::string what;
  };
  void Sample(World& world, const PrefStore& store, const std::string& mapName);
  static std::string SourceOf(const std::string& pilePath);

  double next_ = 0;
  double lastTime_ = 0;
  bool started_ = false;
  int lastCoins_ = 0;
  int lastStep_ = -1;
  std::map<std::string, int> notes_;  // per pile path
  std::vector<std::pair<double, int>> cash_;
  // minute -> source -> cash
  std::map<int, std::map<std::string, int>> income_;
  std::vector<Moment> steps_;
  std::vector<Moment> unlocks_;
  std::map<std::string, bool> unlocked_;
  std::map<std::string, double> idle_, present_;  // per worker path
};

}  // namespace freshstand
