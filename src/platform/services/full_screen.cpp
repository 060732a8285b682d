/*
 * Remembers the latest system-interface flags and passes the resulting mode to the attached
 * window, logging a refusal.
 */
#include "platform/services/full_screen.hpp"

#include "platform/log/log.hpp"

namespace freshstand {

void FullScreen::SetSystemUiVisibility(int flags) {
  flags_ = flags;
  ++requests_;
  applied_ = false;
  Apply();
}

void FullScreen::AttachWindow(FullScreenWindow* window) {
  window_ = window;
  applied_ = false;
  // A window attached before any request keeps its own mode; a later one gets the last request
  // again.
  if (requests_ > 0) Apply();
}

void FullScreen::Apply() {
  if (!window_) return;
  std::string error;
  applied_ = window_->SetFullScreen(wantsFullScreen(), error);
  if (!applied_) {
    Log::Warning("Full screen: the window refused " +
                 std::string(wantsFullScreen() ? "full screen" : "windowed") + " mode" +
                 (error.empty() ? std::string() : " (" + error + ")"));
  }
}

}  // namespace freshstand
