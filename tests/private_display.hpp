#pragma once
// A private X server (Xvfb) for tests that open a real window; tests running
// in parallel each get a display number of their own.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace freshstand::test_display {

namespace fs = std::filesystem;

// Display numbers tried for the private server.
inline constexpr int kFirstDisplay = 90;
inline constexpr int kLastDisplay = 120;
inline constexpr auto kServerWait = std::chrono::seconds(10);

inline std::string FindXvfb() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
    const fs::path p = fs::path(dir) / "Xvfb";
    if (::access(p.c_str(), X_OK) == 0) return p.string();
  }
  return {};
}

// The process id written in the X server's lock file for display n, or -1.
inline pid_t LockOwner(int n) {
  std::ifstream lock("/tmp/.X" + std::to_string(n) + "-lock");
  long owner = -1;
  if (!(lock >> owner)) return -1;
  return static_cast<pid_t>(owner);
}

// Sets DISPLAY (and SDL_VIDEODRIVER) for this process and its children while it runs.
class PrivateDisplay {
 public:
  // Starts Xvfb on the first free display number, its screen `screen`
  // ("WxHxDepth": windows up to that size fit on it); empty `why` on success.
  bool Start(std::string& why, const std::string& screen = "1280x720x24") {
    const std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
      why = "Xvfb is not installed";
      return false;
    }
    for (int n = kFirstDisplay; n <= kLastDisplay; ++n) {
      if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      const std::string display = ":" + std::to_string(n);
      std::vector<std::string> args = {xvfb, display, "-screen", "0", screen, "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      pid_t pid = 0;
      if (posix_spawn(&pid, xvfb.c_str(), nullptr, nullptr, argv.data(), environ) != 0) continue;
      const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
      const auto deadline = std::chrono::steady_clock::now() + kServerWait;
      bool exited = false;
      while (!fs::exists(socket) && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
          exited = true;  // lost the race for this number
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (exited) continue;
      // Tests run in parallel: the socket may be another test's server that
      // took this number first. The lock file names the server that owns it.
      if (!fs::exists(socket) || LockOwner(n) != pid) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        continue;
      }
      pid_ = pid;
      setenv("DISPLAY", display.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      return true;
    }
    why = "no free X display number between :90 and :120";
    return false;
  }
  ~PrivateDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = 0;
};

}  // namespace freshstand::test_display
