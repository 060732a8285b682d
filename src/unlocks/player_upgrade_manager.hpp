#pragma once
// The character's two upgrade tracks, movement speed (with its turning speed)
// and carrying capacity, bought level by level with cash or for a rewarded
// ad, stored per map ("PlayerSpeed", "PlayerCapacity") and applied to the
// character at every load and at the end of every boost. The tables are the
// map registry's PlayerProfiler: PlayerMoveSpeed and PlayerCapacity have the
// levels, PlayerRotationSpeed is indexed with the speed level.
//
// The HUD buttons raise the event hub's player-upgrade events, which this
// manager answers while it is enabled. The panel draws each track from
// SpeedTrack / CapacityTrack: the next price ("FREE" at 0, "MAX" at the top),
// which buttons are enabled and how many level pips are lit; the manager
// draws them on the map's full HUD (UIManager) after every change and plays
// a track's button particle for each purchase.
//
// The manager also keeps the character's place per map: the first load of a
// map marks "FirstRun" and stores the wallet's figures and the position;
// every later load moves the character to the stored position and opens the
// HUD's offline reward (MapHud::OpenOfflineReward). Pausing, resuming,
// quitting and closing the map store the position, the last played map
// ("_LastMapPlay") and flush the store.

#include <string>
#include <string_view>

#include "core/helper_records.hpp"
#include "core/map/instance_manager.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class PlayerUpgradeManager : public Component {
 public:
  static constexpr float kTutorialProgress = 2.f;
  static constexpr std::string_view kMaxText = "MAX";
  static constexpr std::string_view kFreeText = "FREE";

  // What the panel shows for one track.
  struct TrackView {
    std::string priceText;
    bool paidButtonEnabled = false;
    bool rewardedButtonEnabled = true;
    int litPips = 0;        // pips 0 .. litPips - 1 are lit
    int particlePlays = 0;  // purchases whose button particle the panel has to play
  };

  std::string_view TypeName() const override { return "PlayerUpgradeManager"; }

  Handle<InstanceManager> Manager;  // the map registry, taken when the manager starts
  TrackView SpeedTrack;
  TrackView CapacityTrack;

  // Registers as the map's player upgrade manager, then the first-run check.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Buy the next level with cash (the HUD's paid buttons).
  void UpgradeCapacity();
  void UpgradeSpeed();
  // Ask for a rewarded ad whose reward grants the next level (the HUD's ad buttons).
  void ShowCapacityReward();
  void ShowMoveSpeedReward();
  // Grant the next level for free (the ad manager's reward).
  void UpgradeCapacityRewarded();
  void UpgradeSpeedRewarded();

  void CheckCashAvaialable();
  void UpdatePriceText();
  // Loads the stored levels and applies them to the character (also when a boost ends).
  void ApplyStoredLevels();
  void UpdateTabsForPlayerSpeedNCapacity();

  void FirstRunCheck();
  void SaveLastPlayerPosition();
  void LoadLastPlayerPosition();
  // Stores the currency profile's amounts as the wallet's figures.
  void UpdatePlayerData();
  // Copies the wallet's stored figures into the currency profile.
  void UpdatePlayerProfiler();

 private:
  enum class Track { Speed, Capacity };
  struct Grant {
    std::string_view sound;
    std::string label;  // the analytics label before the level number
  };

  PlayerProfiler* Profiler() const;
  Helper::UpgradeInfo* Info(Track track) const;
  TrackView& View(Track track) { return track == Track::Speed ? SpeedTrack : CapacityTrack; }
  // The price of the level after the current one, or -1 when there is none.
  int NextPrice(Track track) const;
  void Buy(Track track);
  void RequestReward(Track track);
  // Raises the level and applies it; cash is already settled.
  void GrantNextLevel(Track track, const Grant& grant);
  // Draws both tracks on the full HUD, when the map has one.
  void Present();
  void ApplySpeed(int level);
  void ApplyCapacity(int level);
  void Save();

  int presentedSpeedParticles_ = 0;
  int presentedCapacityParticles_ = 0;
};

// The trigger volume of the upgrade room: the character walking in stops and
// the HUD opens the player-upgrade panel with the buttons' states refreshed.
class PlayerUpgradeCabin : public Component {
 public:
  std::string_view TypeName() const override { return "PlayerUpgradeCabin"; }

  void OnTriggerEnter(Entity& other) override;
};

}  // namespace freshstand
