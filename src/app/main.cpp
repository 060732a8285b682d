// freshstand: the game. Parses the command line, opens the game session and
// runs it headless or in a window.
#include <cstdio>

#include "app/headless.hpp"
#include "app/options.hpp"
#include "app/window_loop.hpp"
#include "platform/log/log.hpp"
#include "render/showroom.hpp"
#include "sim/game_session.hpp"

#ifndef FRESHSTAND_MAPS_DIR
#define FRESHSTAND_MAPS_DIR "maps"
#endif

using namespace freshstand;

namespace {

// Bad input (flags, maps, the data folder) exits with this status.
constexpr int kBadInput = 2;

int Fail(const std::string& line) {
  std::fprintf(stderr, "freshstand: %s\n", line.c_str());
  return kBadInput;
}

// `--map showroom` opens the model showroom, which has flags of its own.
bool WantsShowroom(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) == "--map" && std::string_view(argv[i + 1]) == "showroom") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (WantsShowroom(argc, argv)) return render::RunShowroom(argc, argv, FRESHSTAND_MAPS_DIR);
  std::optional<int> exitCode;
  const Options options = ParseOptions(argc, argv, exitCode);
  if (exitCode) return *exitCode;
  Log::SetEnabled(options.verbose);

  SessionConfig config;
  config.dataDir = options.dataDir;
  config.mapsDir = FRESHSTAND_MAPS_DIR;
  config.seed = options.seed;
  config.resetProgress = options.resetProgress;
  config.inputFile = options.inputFile;

  std::string error;
  std::unique_ptr<GameSession> session = GameSession::Open(config, error);
  if (!session) return Fail(error);
  if (!session->Start(options.map, error)) return Fail(error);

  if (options.headless) return RunHeadless(*session, options);
  return RunWindow(*session, options);
}
