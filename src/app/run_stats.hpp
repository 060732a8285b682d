#pragma once
// --stats-every S: one line on stdout every S seconds of game time, for long
// runs watched from outside (scripts/autoplay-soak):
//
//   stats: time 600.0 s, entities 987, resident 315.2 MB
//
// The entity count is the world's live entities; the resident memory is the
// process's resident set (/proc/self/statm), "resident ? MB" where it cannot
// be read.

#include <cstddef>
#include <optional>
#include <string>

namespace freshstand {

class World;

// The process's resident set in bytes; nothing where /proc cannot tell.
std::optional<std::size_t> ResidentBytes();

// The stat line for a moment of the run.
std::string StatsLine(double gameTime, std::size_t entities, std::optional<std::size_t> residentBytes);

// Prints a stat line each time the game time reaches the next multiple of
// `every` seconds (the first at `every`).
class RunStats {
 public:
  explicit RunStats(double every) : every_(every), next_(every) {}
  // After each frame.
  void AfterFrame(const World& world);

 private:
  double every_;
  double next_;
};

}  // namespace freshstand
