#pragma once
// The command line of `freshstand`, and the one way the program reports an error.

#include <cstdint>
#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace freshstand {

// A window side in screen points: smaller is no usable game, larger no screen there is.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 8192;
// The window's first size, and the screen of headless runs without --window.
inline constexpr glm::ivec2 kDefaultWindowSize{1280, 720};

struct Options {
  bool headless = false;
  std::string map;                // a map file, a build index ("1") or "showroom"; empty: the start scene
  std::optional<double> seconds;  // game seconds to run, then quit
  double speed = 1.0;             // game seconds per real second in the window
  std::uint64_t seed = 1;
  std::string inputFile;
  bool autoplay = false;
  std::string recordInput;  // where to write this run's input as a script
  std::string reportDir;    // where to write the economy report
  bool fixedStep = false;   // the window steps by whole 1/60 s frames
  std::string dataDir;      // empty: the default data folder
  std::string mapsDir;      // empty: found next to the program
  bool resetProgress = false;
  std::string screenshot;
  int frames = 60;
  // --window WxH, in screen points: the window's size, and the screen headless
  // runs lay out for. Empty: the window's remembered size (headless: 1280x720).
  std::optional<glm::ivec2> window;
  bool fullscreen = false;
  std::string dumpState;
  std::optional<double> statsEvery;  // game seconds between two stat lines on stdout
  bool verbose = false;
  // The showroom's free camera: its zoom and a floor point (x, z) to centre on.
  std::optional<float> viewSize;
  std::optional<glm::vec2> focus;

  bool showroom() const { return map == kShowroom; }
  static constexpr std::string_view kShowroom = "showroom";
};

// Every error (a bad flag, map, input script or data folder, a file that
// cannot be written, a window that cannot open) exits with this status after
// one line on stderr.
inline constexpr int kErrorStatus = 2;
// Prints "freshstand: <line>" on stderr, escaped to be printable; returns kErrorStatus.
int ReportError(std::string_view line);

// Parses argv. On --help prints the usage and returns exit code 0 in `exitCode`;
// on a wrong flag prints one line and returns kErrorStatus. Otherwise exitCode
// stays empty and the options are filled.
Options ParseOptions(int argc, char** argv, std::optional<int>& exitCode);

}  // namespace freshstand
