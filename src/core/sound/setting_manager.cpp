/*
 * Keeps three stored switches and their button pairs in step, and builds the panel that shows
 * them. Awake attaches the clicks and Start applies the stored values; after that a tap runs
 * through the listener made by Bind into a toggle, which writes GlobalData, acts on the change and
 * updates the pair through ShowPair. The manager holds no copy of the switch states, so GlobalData
 * remains the single source.
 */
#include "core/sound/setting_manager.hpp"

#include <string>

#include "core/global_data.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/vibration_feedback.hpp"
#include "platform/services/panel_widgets.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {

constexpr glm::vec2 kCardSize{1000.f, 800.f};
constexpr glm::vec2 kTitleAt{0.f, -300.f};
constexpr glm::vec2 kTitleSize{800.f, 100.f};
// With this spacing the three rows land at -150, 0 and 150, between the title at -300 and Back at
// 300. A fourth row would land on the Back button.
constexpr float kFirstRowY = -150.f;
constexpr float kRowSpacing = 150.f;
constexpr float kLabelX = -200.f;
constexpr float kSwitchX = 250.f;
constexpr glm::vec2 kLabelSize{420.f, 90.f};
constexpr glm::vec2 kSwitchSize{240.f, 100.f};
constexpr glm::vec2 kBackAt{0.f, 300.f};
constexpr glm::vec2 kBackSize{320.f, 100.f};

}  // namespace

void SettingManager::Awake() {
  // An "on" button is visible while its switch is on, so tapping it passes false, and the "off"
  // button passes true. Only buttons assigned before Awake get a listener.
  Bind(SoundOn, &SettingManager::ToggleSound, false);
  Bind(SoundOff, &SettingManager::ToggleSound, true);
  Bind(MusicOn, &SettingManager::ToggleMusic, false);
  Bind(MusicOff, &SettingManager::ToggleMusic, true);
  Bind(VibrationOn, &SettingManager::ToggleVibration, false);
  Bind(VibrationOff, &SettingManager::ToggleVibration, true);
  if (HudButton* back = BackButton.get()) {
    back->onClick.AddListener([self = Handle<SettingManager>(this)] {
      if (self) self->OnClickSettingBack();
    });
  }
  if (HudButton* open = SettingButton.get()) {
    open->onClick.AddListener([self = Handle<SettingManager>(this)] {
      if (!self) return;
      self->PlayClickSound();
      self->OpenPanel();
    });
  }
}

void SettingManager::Bind(const Handle<HudButton>& button, void (SettingManager::*toggle)(bool),
                          bool status) {
  HudButton* b = button.get();
  if (!b) return;
  // The listener holds a handle, not a raw pointer, so a click that arrives after the manager is
  // destroyed does nothing.
  b->onClick.AddListener([self = Handle<SettingManager>(this), toggle, status] {
    if (SettingManager* manager = self.get()) (manager->*toggle)(status);
  });
}

void SettingManager::Start() {
  // Zero marks a first run; writing 1 keeps later starts from overwriting the player's choices.
  if (GlobalData::ReadInt(GlobalDataKeys::kSetting) == 0) {
    GlobalData::WriteInt(GlobalDataKeys::kSetting, 1);
    GlobalData::SetMusic(1);
    GlobalData::SetSound(1);
    GlobalData::SetVibration(1);
  }
  // Passing the stored value through the toggle also writes it back, so anything other than 1
  // becomes 0.
  ToggleSound(GlobalData::Sound() == 1);
  ToggleVibration(GlobalData::Vibration() == 1);
  // The music keeps its own switch (it starts or not when "BG" is played);
  // only its buttons show the stored state.
  ShowPair(MusicOn, MusicOff, GlobalData::Music() == 1);
}

void SettingManager::ShowPair(const Handle<HudButton>& on, const Handle<HudButton>& off, bool status) {
  if (HudButton* b = on.get()) b->entity().SetActive(status);
  if (HudButton* b = off.get()) b->entity().SetActive(!status);
}

void SettingManager::ToggleSound(bool status) {
  GlobalData::SetSound(status ? 1 : 0);
  ShowPair(SoundOn, SoundOff, status);
}

void SettingManager::ToggleMusic(bool status) {
  // Stored before Play or Stop, so that code they run already reads the new state.
  GlobalData::SetMusic(status ? 1 : 0);
  const std::string music(SoundManager::kMusicName);
  if (status) {
    SoundManager::Instance(world()).Play(music);
  } else {
    SoundManager::Instance(world()).Stop(music);
  }
  ShowPair(MusicOn, MusicOff, status);
}

void SettingManager::ToggleVibration(bool status) {
  GlobalData::SetVibration(status ? 1 : 0);
  if (status) {
    if (auto* vibration = world().FindComponent<VibrationFeedback>()) vibration->VibrateSuccess();
  }
  ShowPair(VibrationOn, VibrationOff, status);
}

void SettingManager::PlayClickSound() {
  if (GlobalData::Sound() == 1) SoundManager::Instance(world()).Play("ButtonClick");
}

// Hides just the panel; in the built layout the manager sits on the holder above it and stays
// active.
void SettingManager::OnClickSettingBack() {
  PlayClickSound();
  if (Entity* panel = SettingPanel.get()) panel->SetActive(false);
}

void SettingManager::OpenPanel() {
  if (Entity* panel = SettingPanel.get()) panel->SetActive(true);
}

SettingManager& BuildSettingsPanel(Entity& parent) {
  World& world = parent.world();
  world.BeginBatch();  // the manager wakes with every button in place
  Entity& holder = world.CreateEntity("Settings", &parent);
  Entity& panel = world.CreateEntity("SettingsPanel", &holder);
  AddBackdrop(panel);
  HudPanel& card = AddCard(panel, "Card", {0.f, 0.f}, kCardSize);
  AddLabel(card.entity(), "Title", "Settings", kTitleAt, kTitleSize, panel_style::kTitleSize);

  auto& manager = holder.AddComponent<SettingManager>();
  // Each row points at two of the manager's handles, so one loop can create the buttons and fill
  // the members.
  struct Row {
    const char* name;
    Handle<HudButton>* on;
    Handle<HudButton>* off;
  };
  const Row rows[] = {{"Sound", &manager.SoundOn, &manager.SoundOff},
                      {"Music", &manager.MusicOn, &manager.MusicOff},
                      {"Vibration", &manager.VibrationOn, &manager.VibrationOff}};
  float y = kFirstRowY;
  for (const Row& row : rows) {
    // Both buttons of a row share one position, which works because ShowPair leaves only one of
    // them active.
    Entity& line = world.CreateEntity(row.name, &card.entity());
    HudText& label = AddLabel(line, "Label", row.name, {kLabelX, y}, kLabelSize, panel_style::kBodySize);
    label.alignment = TextAlign::Left;
    *row.on = &AddButton(line, "On", "ON", panel_style::kGo, {kSwitchX, y}, kSwitchSize);
    *row.off = &AddButton(line, "Off", "OFF", panel_style::kStop, {kSwitchX, y}, kSwitchSize);
    y += kRowSpacing;
  }
  manager.BackButton = &AddButton(card.entity(), "Back", "Back", panel_style::kNeutral, kBackAt, kBackSize);
  manager.SettingPanel = &panel;
  panel.SetActive(false);
  world.EndBatch();
  return manager;
}

}  // namespace freshstand
