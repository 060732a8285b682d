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
// once. Calling SplashScreen::OnStart() directly works as well. One per game
// session, like the remote values in GlobalData (GameContext::remoteConfig).

#include "core/game_context.hpp"

namespace freshstand {

class RemoteConfigGate {
 public:
  RemoteConfigGate() = delete;

  static RemoteConfigState State() { return Stored(); }
  // Completed or failed: the start-up may continue.
  static bool Finished() {
    return Stored() == RemoteConfigState::Completed || Stored() == RemoteConfigState::Failed;
  }

  static void Begin() { Stored() = RemoteConfigState::Pending; }
  static void Finish(RemoteConfigResult result) {
    Stored() =
        result == RemoteConfigResult::Completed ? RemoteConfigState::Completed : RemoteConfigState::Failed;
  }
  // Back to Absent (tests, a new session).
  static void Reset() { Stored() = RemoteConfigState::Absent; }

 private:
  static RemoteConfigState& Stored() { return GameContext::Current().remoteConfig; }
};

}  // namespace freshstand
