#pragma once
// Full screen. The game asks for the phone's "immersive" system-interface
// flags (hide the navigation bar, hide the status bar); on the desktop that is
// the window's full-screen mode. The window implements FullScreenWindow and
// attaches itself; a request made before it attaches (or headless, where none
// ever does) is kept and applied when one attaches.

#include <string>

namespace freshstand {

// What the window implements.
class FullScreenWindow {
 public:
  virtual ~FullScreenWindow() = default;
  // False with the reason when the mode cannot be changed.
  virtual bool SetFullScreen(bool fullScreen, std::string& error) = 0;
};

class FullScreen {
 public:
  // The phone's system-interface visibility flags.
  static constexpr int kHideNavigation = 2;
  static constexpr int kHideStatusBar = 4;  // the phone's "fullscreen" flag
  static constexpr int kImmersive = kHideNavigation | kHideStatusBar;

  // Hiding the status bar is full screen; anything else is windowed.
  void SetSystemUiVisibility(int flags);
  // Not owned: the window detaches (nullptr) before it goes.
  void AttachWindow(FullScreenWindow* window);

  int requestedFlags() const { return flags_; }
  int requests() const { return requests_; }
  bool wantsFullScreen() const { return (flags_ & kHideStatusBar) != 0; }
  // Whether the attached window took the last request.
  bool applied() const { return applied_; }

 private:
  void Apply();

  FullScreenWindow* window_ = nullptr;
  int flags_ = 0;
  int requests_ = 0;
  bool applied_ = false;
};

}  // namespace freshstand
