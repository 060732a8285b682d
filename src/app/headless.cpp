/*
 * Runs a session without a window for a set stretch of game time, then quits it and writes the
 * outputs the options name. The window loop shares the writing step and calls it after its own
 * quit.
 */
#include "app/headless.hpp"

#include <fstream>

#include "app/run_stats.hpp"
#include "sim/game_session.hpp"

namespace freshstand {

bool WriteStateDump(const GameSession& session, const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << session.DumpState().dump(2) << '\n';
  if (!out) {
    error = path + ": cannot write the state dump";
    return false;
  }
  return true;
}

int RunHeadless(GameSession& session, const Options& options) {
  const double seconds = options.seconds.value_or(kDefaultHeadlessSeconds);
  if (options.statsEvery) {
    RunStats stats(*options.statsEvery);
    session.RunFor(seconds, 1.0 / 60.0, [&] { stats.AfterFrame(session.world()); });
  } else {
    session.RunFor(seconds);
  }
  // Quitting comes first, so the files written next describe the session after its quit.
  session.Quit();
  return WriteRunOutputs(session, options);
}

int WriteRunOutputs(const GameSession& session, const Options& options) {
  std::string error;
  // An empty path means the output was not asked for. The first failure returns at once: after a
  // failed dump, neither the recording nor the report is tried.
  if (!options.dumpState.empty() && !WriteStateDump(session, options.dumpState, error))
    return ReportError(error);
  if (!options.recordInput.empty() && !session.WriteInputRecording(options.recordInput, error))
    return ReportError(error);
  if (!options.reportDir.empty() && !session.WriteReport(options.reportDir, error)) return ReportError(error);
  return 0;
}

}  // namespace freshstand
