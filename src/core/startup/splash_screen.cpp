/*
 * Takes the splash from waiting to loading a map. Update polls the gate each frame and calls
 * OnStart at the first state that lets it go on; `started_` then shuts off the polling and turns
 * later OnStart calls into no-ops. OnStart schedules SwitchBar, which starts the Loading routine,
 * and that routine ends by loading the map.
 */
#include "core/startup/splash_screen.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/global_data.hpp"
#include "core/map/map_scenes.hpp"
#include "core/startup/remote_config_gate.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

void SplashScreen::Update() {
  if (started_) return;
  switch (RemoteConfigGate::State()) {
    case RemoteConfigState::Absent:
      Log::Info("SplashScreen: no remote configuration in this run; starting with the stored values");
      OnStart();
      return;
    case RemoteConfigState::Completed:
    case RemoteConfigState::Failed: OnStart(); return;
    case RemoteConfigState::Pending: break;
  }
  // Only frames spent in Pending add to the wait. The limit is in real seconds, hence the unscaled
  // time.
  waited_ += world().time().unscaledDeltaTime;
  if (remoteConfigTimeout > 0.f && waited_ >= remoteConfigTimeout) {
    Log::Warning("SplashScreen: remote configuration has not finished in " +
                 std::to_string(std::lround(remoteConfigTimeout)) + " s; starting with the stored values");
    OnStart();
  }
}

void SplashScreen::OnStart() {
  if (started_) return;
  started_ = true;
  world().tweens().DelayedCall(
      kBarDelaySeconds,
      [self = Handle<SplashScreen>(this)] {
        if (self) self->SwitchBar(self->_LoadingBar);
      },
      true, Handle<Object>(this));
}

void SplashScreen::SwitchBar(LoadingBar loadingBar) {
  switch (loadingBar) {
    case LoadingBar::Slider: StartRoutine(Loading()); return;
    case LoadingBar::Image: return;
  }
}

Routine SplashScreen::Loading() {
  if (HudSlider* slider = LoadingBarSlider.get()) slider->entity().SetActive(true);
  // Counted in whole steps so that the bar is exactly full after kBarSteps frames.
  int filled = 0;
  if (const HudSlider* slider = LoadingBarSlider.get()) {
    // A bar that already shows a value is continued, not restarted: 0.3 gives 30 and leaves 70
    // frames to run. A full bar skips the loop and the map loads at once.
    filled = static_cast<int>(std::lround(slider->value() * kBarSteps));
  }
  while (filled < kBarSteps) {
    filled = std::min(filled + 1, kBarSteps);
    const float value = static_cast<float>(filled) / kBarSteps;
    // The widgets are fetched again on each pass because they may be gone after a suspended frame;
    // the count goes on without them.
    if (HudSlider* slider = LoadingBarSlider.get()) slider->SetValue(value);
    if (HudText* text = LoadingText.get()) {
      text->text = "Loading " + std::to_string(std::lround(value * 100.f)) + " %";
    }
    co_await WaitForNextFrame{};
  }
  GoToMainMenu();
}

void SplashScreen::GoToMainMenu() {
  // Any stored value other than 1 counts as a first start. The map is written before it is read
  // below, so that read already sees it.
  if (GlobalData::ReadInt(GlobalDataKeys::kFirstTime) != 1) {
    GlobalData::WriteInt(GlobalDataKeys::kFirstTime, 1);
    GlobalData::SetLastMapPlay(MapScenes::kJuiceMapIndex);
  }
  int map = GlobalData::LastMapPlay();
  if (!MapScenes::IsMapIndex(map)) {
    Log::Error("SplashScreen: stored " + std::string(GlobalDataKeys::kLastMapPlay) + " " +
               std::to_string(map) + " names no map; loading map " +
               std::to_string(MapScenes::kJuiceMapIndex));
    map = MapScenes::kJuiceMapIndex;
  }
  MapScenes::LoadScene(map);
}

}  // namespace freshstand
