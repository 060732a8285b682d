#pragma once
// The splash scene's start-up: once remote configuration has finished (or
// failed), wait half a second of real time, fill the loading bar by one
// hundredth per frame ("Loading 1 %" ... "Loading 100 %"), then load the map
// played last (the juice map on the very first start).
//
// Remote configuration reports to RemoteConfigGate, which the splash watches
// (calling OnStart() directly works as well). With no remote configuration in
// the run the splash goes on at once; when the fetch never finishes, it goes
// on after `remoteConfigTimeout` real seconds with the stored values (one log
// line). With `_LoadingBar` set to Image the bar does
// not run and the splash stays.

#include <string_view>

#include "platform/hud/hud_widgets.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

enum class LoadingBar : int { Slider = 0, Image = 1 };

class SplashScreen : public Component {
 public:
  // A beat between the fetch finishing and the bar starting, in real seconds.
  static constexpr double kBarDelaySeconds = 0.5;
  // The bar rises this much per frame: a hundred frames from empty to full.
  static constexpr int kBarSteps = 100;
  // A slow phone network answers well within this; a hung fetch must not hold the player.
  static constexpr float kDefaultRemoteConfigTimeout = 10.f;

  std::string_view TypeName() const override { return "SplashScreen"; }

  Handle<HudSlider> LoadingBarSlider;
  Handle<HudText> LoadingText;
  LoadingBar _LoadingBar = LoadingBar::Slider;
  // Real seconds to wait for a fetch that never reports; 0 waits for ever.
  float remoteConfigTimeout = kDefaultRemoteConfigTimeout;

  // Remote configuration has finished, successfully or not. Runs once.
  void OnStart();
  void SwitchBar(LoadingBar loadingBar);
  // Marks the first start, then loads the map played last.
  void GoToMainMenu();

  bool started() const { return started_; }

  void Update() override;

 private:
  Routine Loading();

  bool started_ = false;
  double waited_ = 0;
};

}  // namespace freshstand
