// The settings panel: first-run defaults, the three switches flipped by
// tapping their visible button, the music stopping and starting, vibration
// pulses, the back button, and the switches kept across a restart.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "core/sound/setting_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "platform/hud/hud.hpp"
#include "services/vibration_example.hpp"
#include "services_rig.hpp"

namespace freshstand {
namespace {

using testing::ServicesRig;
using testing::TempFolder;

// One run of a map with sounds, haptics and the settings panel on a 1920×1080 canvas.
class SettingsRun {
 public:
  // Sounds and vibration are set up before the frame that starts the panel's manager, because that
  // start already applies the stored switches and sends a pulse. An empty folder is the default;
  // passing the same folder to two runs in turn imitates a restart.
  explicit SettingsRun(const std::filesystem::path& dataFolder = {}) : rig(dataFolder) {
    rig.world.BeginBatch();
    rig.world.CreateEntity("Sounds").AddComponent<SoundManager>().Settings = SoundSettings::BuiltIn();
    rig.world.EndBatch();
    rig.world.CreateEntity("Vibration").AddComponent<VibrationExample>();
    Entity& ui = rig.world.CreateEntity("CanvasUI");
    ui.AddComponent<Canvas>();
    settings = &BuildSettingsPanel(ui);
    Hud::Of(rig.world).SetScreenSize({1920, 1080});
    rig.world.Frame(Time::kFixedDeltaTime);  // the panel's manager starts
  }

  SoundManager& sounds() { return SoundManager::Instance(rig.world); }
  Haptics& haptics() { return rig.services.haptics(); }
  HudButton& Button(const std::string& row, const std::string& state) {
    return *Hud::Of(rig.world).Find<HudButton>("CanvasUI/Settings/SettingsPanel/Card/" + row + "/" + state);
  }
  // This reads the button's own active flag, so it gives the switch's state even while the panel
  // around it is closed. Tap needs more: the button must really be visible.
  bool Shown(const std::string& row, const std::string& state) {
    return Button(row, state).entity().activeSelf();
  }
  // A tap on the button's centre, clicked in the next frame as the window's taps are.
  void Tap(HudButton& button) {
    Hud& hud = Hud::Of(rig.world);
    // Opening the panel or swapping buttons may have changed what is on screen since the last
    // layout, and the tap point is taken from the button's laid-out rectangle.
    hud.Layout();
    // A failed ASSERT leaves only this function, so the calling test carries on with its next line
    // and may report further failures.
    ASSERT_TRUE(button.shown()) << button.entity().Path();
    const glm::vec2 at = button.screenRect().center();
    hud.PointerDown(kMousePointer, at);
    hud.PointerUp(kMousePointer, at);
    rig.world.Frame(1.0 / 60);
  }

  ServicesRig rig;
  // Points into rig's world, so it is usable only as long as this run lives.
  SettingManager* settings = nullptr;
};

TEST(SettingsPanel, AFreshInstallTurnsEverySwitchOnAndSaysSo) {
  SettingsRun run;
  EXPECT_EQ(GlobalData::ReadInt("Setting"), 1);
  EXPECT_EQ(GlobalData::Sound(), 1);
  EXPECT_EQ(GlobalData::Music(), 1);
  EXPECT_EQ(GlobalData::Vibration(), 1);
  for (const char* row : {"Sound", "Music", "Vibration"}) {
    EXPECT_TRUE(run.Shown(row, "On")) << row;
    EXPECT_FALSE(run.Shown(row, "Off")) << row;
  }
  // Starting the panel re-applies vibration: one success pulse.
  EXPECT_EQ(run.haptics().count(HapticKind::Success), 1);
  // The total is checked besides the success count to show that no pulse of another kind was sent.
  EXPECT_EQ(run.haptics().total(), 1);
  EXPECT_FALSE(run.sounds().IsPlaying("BG"));  // music starts when the game plays it, not here
}

TEST(SettingsPanel, TappingTheVisibleButtonFlipsItsSwitch) {
  struct Case {
    const char* row;
    int (*stored)();
  };
  const std::vector<Case> cases = {
      {"Sound", &GlobalData::Sound}, {"Music", &GlobalData::Music}, {"Vibration", &GlobalData::Vibration}};
  for (const Case& c : cases) {
    SettingsRun run;
    // The switch buttons are visible only while the panel is open, and Tap fails on a hidden one.
    run.settings->OpenPanel();
    // The visible button shows the present state, so tapping "On" stores 0 and puts "Off" in its
    // place. The second tap goes to "Off" and undoes both.
    run.Tap(run.Button(c.row, "On"));
    EXPECT_EQ(c.stored(), 0) << c.row;
    EXPECT_FALSE(run.Shown(c.row, "On")) << c.row;
    EXPECT_TRUE(run.Shown(c.row, "Off")) << c.row;
    run.Tap(run.Button(c.row, "Off"));
    EXPECT_EQ(c.stored(), 1) << c.row;
    EXPECT_TRUE(run.Shown(c.row, "On")) << c.row;
  }
}

TEST(SettingsPanel, SoundOffSilencesEffectsAndTheInterfaceButNotTheMusic) {
  SettingsRun run;
  run.settings->ToggleSound(false);
  for (const char* name : {"Pick", "CashCollect", "ButtonClick"}) {
    run.sounds().Play(name);
    EXPECT_FALSE(run.sounds().IsPlaying(name)) << name;
  }
  run.settings->PlayClickSound();
  EXPECT_FALSE(run.sounds().IsPlaying("ButtonClick"));
  // The music switch is still at its first-run value of 1, so the tune passes its own gate.
  run.sounds().Play("BG");
  EXPECT_TRUE(run.sounds().IsPlaying("BG"));
}

TEST(SettingsPanel, MusicOffStopsTheTuneAndOnStartsIt) {
  SettingsRun run;
  run.sounds().Play("BG");
  ASSERT_TRUE(run.sounds().IsPlaying("BG"));
  run.settings->ToggleMusic(false);
  EXPECT_FALSE(run.sounds().IsPlaying("BG"));
  run.sounds().Play("BG");
  EXPECT_FALSE(run.sounds().IsPlaying("BG"));
  run.sounds().Play("Pick");
  EXPECT_TRUE(run.sounds().IsPlaying("Pick"));  // effects keep their own switch
  // Turning the switch on starts the tune by itself, with no Play call. At startup, by contrast, a
  // stored 1 leaves it silent.
  run.settings->ToggleMusic(true);
  EXPECT_TRUE(run.sounds().IsPlaying("BG"));
}

TEST(SettingsPanel, VibrationOffSilencesEveryGatedPulse) {
  SettingsRun run;
  VibrationExample& vibration = *VibrationExample::Find(run.rig.world);
  // Clears the pulse sent when the panel started, so the totals below count from zero. Switching
  // vibration off must add none, while switching it on again sends one success pulse.
  run.haptics().ResetCounts();
  run.settings->ToggleVibration(false);
  EXPECT_EQ(run.haptics().total(), 0);
  vibration.VibrateSelection();
  vibration.VibrateLight();
  vibration.VibrateSoft();
  vibration.VibrateSuccess();
  EXPECT_EQ(run.haptics().total(), 0);
  run.settings->ToggleVibration(true);
  EXPECT_EQ(run.haptics().count(HapticKind::Success), 1);
  vibration.VibrateLight();
  EXPECT_EQ(run.haptics().count(HapticKind::LightImpact), 1);
}

TEST(SettingsPanel, TheBackButtonClicksAndClosesThePanel) {
  SettingsRun run;
  run.settings->OpenPanel();
  run.Tap(*run.settings->BackButton);
  // The click is still sounding after the frame that handled the tap, because the sound switch is
  // on by default and closing the panel does not cut it off.
  EXPECT_TRUE(run.sounds().IsPlaying("ButtonClick"));
  EXPECT_FALSE(run.settings->SettingPanel->activeSelf());
}

TEST(SettingsPanel, TheSwitchesSurviveARestart) {
  TempFolder data("settings");
  {
    SettingsRun first(data.path());
    first.settings->ToggleSound(false);
    first.settings->ToggleMusic(false);
    // The switches have to be on disk before the next run reads the folder. The enclosing block
    // also ends the first run before the second begins, so the two never share the folder or
    // GlobalData at once.
    ASSERT_TRUE(first.rig.store->Flush());
  }
  // The stored "Setting" of 1 marks the defaults as already applied. Were they applied again, the
  // sound and music values of 0 would be back at 1.
  SettingsRun second(data.path());
  EXPECT_EQ(GlobalData::ReadInt("Setting"), 1);
  EXPECT_EQ(GlobalData::Sound(), 0) << "the first-run defaults are not applied again";
  EXPECT_EQ(GlobalData::Music(), 0);
  EXPECT_TRUE(second.Shown("Sound", "Off"));
  EXPECT_TRUE(second.Shown("Music", "Off"));
  EXPECT_TRUE(second.Shown("Vibration", "On"));
  second.sounds().Play("BG");
  second.sounds().Play("Pick");
  EXPECT_FALSE(second.sounds().IsPlaying("BG"));
  EXPECT_FALSE(second.sounds().IsPlaying("Pick"));
  EXPECT_EQ(second.haptics().count(HapticKind::Success), 1);  // vibration stayed on
}

}  // namespace
}  // namespace freshstand
