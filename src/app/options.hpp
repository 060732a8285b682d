#pragma once
// The command line of `freshstand`.

#include <cstdint>
#include <optional>
#include <string>

namespace freshstand {

struct Options {
  bool headless = false;
  std::string map;                // a map file, or a build index ("1"); empty: the start scene
  std::optional<double> seconds;  // headless: game seconds to simulate
  double speed = 1.0;             // game seconds per real second in the window
  std::uint64_t seed = 1;
  std::string inputFile;
  std::string dataDir;  // empty: the default data folder
  bool resetProgress = false;
  std::string screenshot;
  int frames = 60;
  std::string dumpState;
  bool verbose = false;
};

// Parses argv. On --help prints the usage and returns exit code 0 in `exitCode`;
// on a wrong flag prints one line and returns exit code 2. Otherwise exitCode
// stays empty and the options are filled.
Options ParseOptions(int argc, char** argv, std::optional<int>& exitCode);

}  // namespace freshstand
