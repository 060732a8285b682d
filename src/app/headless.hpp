#pragma once
// The headless loop: simulate, then quit and write the state dump.

#include "app/options.hpp"

namespace freshstand {

class GameSession;

// Game seconds a headless run simulates when --seconds is not given.
inline constexpr double kDefaultHeadlessSeconds = 60.0;

// Returns the process exit code.
int RunHeadless(GameSession& session, const Options& options);

// Writes the session's state dump to `path`; false with one line in `error`.
// The end of a run, headless or in the window: the state dump and the input
// recording when asked for. Returns the process exit code.
int WriteRunOutputs(const GameSession& session, const Options& options);

bool WriteStateDump(const GameSession& session, const std::string& path, std::string& error);

}  // namespace freshstand
