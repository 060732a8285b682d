// freshstand: the game. Parses the command line, opens the game session and
// runs it headless or in a window.
#include "app/headless.hpp"
#include "app/maps_folder.hpp"
#include "app/options.hpp"
#include "app/window_loop.hpp"
#include "platform/log/log.hpp"
#include "sim/game_session.hpp"

using namespace freshstand;

int main(int argc, char** argv) {
  std::optional<int> exitCode;
  const Options options = ParseOptions(argc, argv, exitCode);
  if (exitCode) return *exitCode;
  Log::SetEnabled(options.verbose);

  std::string error;
  SessionConfig config;
  config.mapsDir = FindMapsFolder(options.mapsDir, error);
  if (config.mapsDir.empty()) return ReportError(error);
  config.dataDir = options.dataDir;
  config.seed = options.seed;
  config.resetProgress = options.resetProgress;
  config.inputFile = options.inputFile;
  // Headless runs lay out the screen --window names, so scripted taps land as in that window.
  config.screenSize = options.window.value_or(kDefaultWindowSize);
  config.autoplay = options.autoplay;
  config.recordInput = !options.recordInput.empty();
  config.report = !options.reportDir.empty();

  std::unique_ptr<GameSession> session = GameSession::Open(config, error);
  if (!session) return ReportError(error);
  // The showroom is a map file in the maps folder, run like any other.
  const std::string map = options.showroom() ? (config.mapsDir / "showroom.json").string() : options.map;
  if (!session->Start(map, error)) return ReportError(error);

  if (options.headless) return RunHeadless(*session, options);
  return RunWindow(*session, options);
}
