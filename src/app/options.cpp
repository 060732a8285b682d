#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace freshstand {

Options ParseOptions(int argc, char** argv, std::optional<int>& exitCode) {
  Options o;
  CLI::App app{"Freshstand: a shop-management game", "freshstand"};
  app.add_flag("--headless", o.headless, "Run without a window");
  app.add_option("--map", o.map,
                 "Start on a map file, or on the scene with build index N (0 splash, 1-3 maps)");
  app.add_option("--seconds", o.seconds, "Headless: simulate S seconds of game time, then quit")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--speed", o.speed, "Game seconds per real second")->check(CLI::PositiveNumber);
  app.add_option("--seed", o.seed, "Seed of the world's random generator");
  app.add_option("--input", o.inputFile, "Scripted joystick, pointer and taps (JSON)");
  app.add_option("--data-dir", o.dataDir, "Keep progress in this folder");
  app.add_flag("--reset-progress", o.resetProgress, "Forget the saved progress before starting");
  app.add_option("--screenshot", o.screenshot, "Render some frames, write a PNG, quit");
  app.add_option("--frames", o.frames, "Frames to render before the screenshot")->check(CLI::PositiveNumber);
  app.add_option("--dump-state", o.dumpState, "At the end, write the store and a world summary as JSON");
  app.add_flag("--verbose", o.verbose, "Print the game's log");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(app.help().c_str(), stdout);
    exitCode = 0;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "freshstand: %s (see --help)\n", e.what());
    exitCode = 2;
  }
  return o;
}

}  // namespace freshstand
