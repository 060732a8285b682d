#pragma once
// Where the start-up fetch of remote configuration has got, for the splash
// screen to wait on. The remote-configuration service reports here:
//
//   RemoteConfigGate::Begin();                      when it starts its fetch (no later
//                                                   than the splash scene's Awake)
//   RemoteConfigGate::Finish(RemoteConfigResult::Completed);  values applied to GlobalData
//   RemoteConfigGate::Finish(RemoteConfigResult::Failed);     the fetch failed
//
// With no service at all the gate stays `Absent` and the splash goes on at
// once. Calling SplashScreen::OnStart() directly works as well. Process-wide,
// like the remote values in GlobalData; main thread only.

namespace freshstand {

enum class RemoteConfigState { Absent, Pending, Completed, Failed };
enum class RemoteConfigResult { Completed, Failed };

class RemoteConfigGate {
 public:
  RemoteConfigGate() = delete;

  static RemoteConfigState State() { return state_; }
  // Completed or failed: the start-up may continue.
  static bool Finished() {
    return state_ == RemoteConfigState::Completed || state_ == RemoteConfigState::Failed;
  }

  static void Begin() { state_ = RemoteConfigState::Pending; }
  static void Finish(RemoteConfigResult result) {
    state_ =
        result == RemoteConfigResult::Completed ? RemoteConfigState::Completed : RemoteConfigState::Failed;
  }
  // Back to Absent (tests, a new session).
  static void Reset() { state_ = RemoteConfigState::Absent; }

 private:
  inline static RemoteConfigState state_ = RemoteConfigState::Absent;
};

}  // namespace freshstand
