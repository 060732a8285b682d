#pragma once
// The window loop: events, a frame of the game, drawing, sound.

#include "app/options.hpp"

namespace freshstand {

class GameSession;

// Returns the process exit code.
int RunWindow(GameSession& session, const Options& options);

}  // namespace freshstand
