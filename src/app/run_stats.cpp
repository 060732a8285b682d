#include "app/run_stats.hpp"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/world/world.hpp"

namespace freshstand {
namespace {

// A frame that ends a hair short of a mark still counts for it.
constexpr double kMarkSlack = 1e-9;

}  // namespace

std::optional<std::size_t> ResidentBytes() {
  // statm: total and resident size, in pages.
  std::ifstream in("/proc/self/statm");
  std::size_t total = 0, resident = 0;
  if (!(in >> total >> resident)) return std::nullopt;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return std::nullopt;
  return resident * static_cast<std::size_t>(page);
}

std::string StatsLine(double gameTime, std::size_t entities, std::optional<std::size_t> residentBytes) {
  char memory[32] = "?";
  if (residentBytes) {
    std::snprintf(memory, sizeof memory, "%.1f", static_cast<double>(*residentBytes) / (1024.0 * 1024.0));
  }
  char line[128];
  std::snprintf(line, sizeof line, "stats: time %.1f s, entities %zu, resident %s MB", gameTime, entities,
                memory);
  return line;
}

void RunStats::AfterFrame(const World& world) {
  const double now = world.time().time;
  if (now + kMarkSlack < next_) return;
  std::printf("%s\n", StatsLine(now, world.entityCount(), ResidentBytes()).c_str());
  std::fflush(stdout);
  // One line per frame at most, even after a frame longer than `every`.
  while (next_ <= now + kMarkSlack) next_ += every_;
}

}  // namespace freshstand
