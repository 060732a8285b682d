#pragma once
// Runs the built game as a user does, for the tests that drive the program
// from outside: its exit status and what it wrote to stderr and stdout.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_folder.hpp"

namespace freshstand::testing {

struct RunResult {
  int status = -1;
  std::string err;
  std::string out;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `binary` with `args` (shell words) and `environment` ("NAME=value ..."),
// capturing stderr and stdout. Leaks inside system libraries are suppressed, so a leak
// report means one of the game's own.
inline RunResult RunProgram(const std::string& binary, const std::string& args,
                            const std::string& environment = "") {
  const TempFolder scratch("stderr");
  const std::filesystem::path errFile = scratch / "stderr.txt";
  const std::filesystem::path outFile = scratch / "stdout.txt";
  const std::string command =
      "LSAN_OPTIONS=suppressions=" FRESHSTAND_LSAN_SUPPRESSIONS ":print_suppressions=0 " + environment + " " +
      binary + " " + args + " 2>" + errFile.string() + " >" + outFile.string();
  const int raw = std::system(command.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.err = ReadFile(errFile);
  r.out = ReadFile(outFile);
  return r;
}

// The game built beside the tests.
inline RunResult RunGame(const std::string& args, const std::string& environment = "") {
  return RunProgram(FRESHSTAND_BINARY, args, environment);
}

}  // namespace freshstand::testing
