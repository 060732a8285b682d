/*
 * Sends one immersive-mode request to the full-screen service when the component starts.
 */
#include "services/immersive_mode_controller.hpp"

#include "services/game_services.hpp"

namespace freshstand {

void ImmersiveModeController::Start() {
  GameServices(world()).fullScreen().SetSystemUiVisibility(FullScreen::kImmersive);
}

}  // namespace freshstand
