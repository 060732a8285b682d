#pragma once
// The rewarded boosts of the character (on the character entity). From
// tutorial step 27 on, offer pads appear at random spots: one of the cash and
// gloves pads (IAPObjects) and one of the rider and moving-item pads
// (IAPWheelsObjects), moving every 30 s while no speed boost runs. Standing on
// a pad with the finger off the screen opens its offer panel (BoostHud); the
// panel's button asks for a rewarded ad, whose reward pays cash at once or
// starts a 180 s boost: the rider and the moving item make the character 1.8
// times faster, the gloves raise the carry limit to 15. A running boost shows
// its countdown with a shrinking circle; only one counts down per frame
// (rider, then moving item, then gloves), so a speed boost pauses the gloves.
// When a boost ends the bought levels are applied again, and the boosts still
// running keep their effect on top of them.

#include <string>
#include <string_view>
#include <vector>

#include "core/helper_enums.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class BoostHud;
class PlayerUpgradeManager;
class Stack_Controller;
namespace Quenholt {
class PlayerMovement;
}

class PlayerIAP : public Component {
 public:
  static constexpr float kDefaultBoostSeconds = 180.f;
  static constexpr float kSpeedFactor = 1.8f;
  static constexpr int kGlovesCarryLimit = 15;
  static constexpr int kGlovesCapacityLevel = 5;  // the capacity record while the gloves run
  static constexpr int kPadsFromStep = 27;
  static constexpr int kCashReward = 400;
  static constexpr double kFirstPadMove = 30.0;
  static constexpr double kPadRetry = 10.0;  // while the tutorial is not far enough
  static constexpr double kPadMove = 30.0;   // between moves, and after a boost ends
  static constexpr double kCircleTween = 0.1;
  static constexpr std::string_view kMovePads = "ActiveRandomPoints";
  static constexpr std::string_view kPadTag = "ADArea";

  std::string_view TypeName() const override { return "PlayerIAP"; }

  Handle<Entity> IAPRider;
  bool isRiderActive = false;
  float MaxTimeForIAPRider = kDefaultBoostSeconds;
  float tempTimeForIAPRider = 0.f;
  std::vector<Handle<Entity>> IAPMovingItem;
  bool isMovingItemActive = false;
  float MaxTimeForMovingItem = kDefaultBoostSeconds;
  float tempTimeForMovingItem = 0.f;
  std::vector<Handle<Entity>> IAPGlovesItem;
  bool isGlovesActive = false;
  float MaxTimeForGloves = kDefaultBoostSeconds;
  float tempTimeForGloves = 0.f;
  Handle<PlayerUpgradeManager> playerManger;  // the map registry's when empty
  Handle<BoostHud> hud;                       // the offer panels
  std::vector<Handle<Entity>> IAPObjects;
  std::vector<Handle<Entity>> IAPWheelsObjects;
  Helper::AdsTypes types = Helper::AdsTypes::Money;
  Handle<Entity> TimerPanelWheels;
  Handle<HudText> TimerTextWheels;
  Handle<HudImage> RewardedImageWheels;
  Handle<HudImage> TimerCircleWheels;
  Handle<Entity> TimerPanelCapacity;
  Handle<HudText> TimerTextCapacity;
  Handle<HudImage> RewardedImageCapacity;
  Handle<HudImage> TimerCircleCapacity;
  std::vector<std::string> RewardSprite;  // 0 rider, 1 moving item, 2 gloves
  int prevRandomPoint = 0;
  int prevRandomPointForWheels = 0;
  int RandomPoint = 0;
  int RandomPointForWheels = 0;
  bool isOpened = false;

  // "{minutes} min {seconds} sec" for the time left.
  static std::string CountdownText(float secondsLeft);

  void Start() override;
  void Update() override;
  // Entering counts as the first physics step on the pad.
  void OnTriggerEnter(Entity& other) override { OnTriggerStay(other); }
  void OnTriggerStay(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

  // Asks the ad manager for a rewarded ad for `types`; its reward calls the grant below.
  void ShowRewardedAds();
  void RewardMoney(int amount);
  void ActiveIAPRider();
  void ActiveMovingItem();
  void ActiveGloves();
  void ActiveRandomPoints();

 private:
  enum class Boost { Rider, MovingItem, Gloves };
  struct BaseLevels {
    bool taken = false;
    float movementSpeed = 0.f;
    float rotationSpeed = 0.f;
    int carryLimit = 0;
  };

  void RegisterRewards();
  void Grant(Helper::AdsTypes type);
  void StartSpeedBoost(Boost boost);
  // One frame of a boost's countdown; true when it ran out this frame.
  bool CountDown(float& left, float maximum, HudText* text, HudImage* circle);
  void EndBoost(Boost boost);
  // The bought levels, then the effects of the boosts still running.
  void ApplyBoughtLevels();
  void RememberBaseLevels();
  void MultiplySpeed();
  void ApplyGloves();
  void SyncAnimationFlags();
  void ShowPads(bool shown);
  void SetArrowImage(bool shown);
  void StartCountdownPanel(Entity* panel, HudImage* icon, HudImage* circle, int sprite);
  void HideMapFreeOffer();
  Quenholt::PlayerMovement* Movement() const;
  Stack_Controller* Carry() const;
  PlayerUpgradeManager* Upgrades() const;
  static Entity* At(const std::vector<Handle<Entity>>& list, int index);

  BaseLevels base_;
};

// Tags a world pad with the rewarded purpose it offers.
class AdsType : public Component {
 public:
  std::string_view TypeName() const override { return "AdsType"; }
  Helper::AdsTypes Type = Helper::AdsTypes::Money;
};

}  // namespace freshstand
