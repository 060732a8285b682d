/*
 * Gives the character cash or timed boosts offered at pads that change place on the map. Standing
 * on a pad with the pointer up opens its offer panel and records the purpose in types;
 * ShowRewardedAds passes that on, and the reward comes back through Grant. A timed boost raises
 * its active flag, Update counts it down and EndBoost takes it away. Boosted values are not
 * divided back: ApplyBoughtLevels restores the normal levels and then reapplies the boosts still
 * running.
 */
#include "unlocks/player_iap.hpp"

#include <cmath>
#include <cstddef>

#include "core/ads_manager.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/map_hud.hpp"
#include "core/sound/sound_manager.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"
#include "player/player_animations.hpp"
#include "player/player_movement.hpp"
#include "player/stack_controller.hpp"
#include "services/vibration_example.hpp"
#include "ui/guidance/arrow_controller.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "unlocks/boost_hud.hpp"
#include "unlocks/player_upgrade_manager.hpp"

namespace freshstand {

namespace {

using Helper::AdsTypes;

constexpr int kSecondsPerMinute = 60;

// The purposes a pad opens an offer panel for.
bool IsBoostPurpose(AdsTypes type) {
  // Entry and exit share this test, so a panel opened by a pad is closed by the same kind of pad.
  return type == AdsTypes::Money || type == AdsTypes::IAPRider || type == AdsTypes::IAPMovingObject ||
         type == AdsTypes::IAPPlayerCapacity;
}

void SetShown(const std::vector<Handle<Entity>>& entities, bool shown) {
  for (const Handle<Entity>& handle : entities) {
    if (Entity* e = handle.get()) e->SetActive(shown);
  }
}

void SetShown(Entity* e, bool shown) {
  // Accepting null lets callers pass lookups such as At or a panel handle straight in.
  if (e) e->SetActive(shown);
}

}  // namespace

std::string PlayerIAP::CountdownText(float secondsLeft) {
  // The last frame of a countdown can take the time below zero; it then reads "0 min 0 sec".
  const float left = std::max(secondsLeft, 0.f);
  int minutes = static_cast<int>(left) / kSecondsPerMinute;
  // Minutes are cut and seconds rounded: 75.4 s gives 1 and 15. Rounding can reach 60, which the
  // next step carries over.
  auto seconds = static_cast<int>(std::lround(std::fmod(left, static_cast<float>(kSecondsPerMinute))));
  // 119.6 s reads "2 min 0 sec", not "1 min 60 sec".
  if (seconds == kSecondsPerMinute) {
    ++minutes;
    seconds = 0;
  }
  return std::to_string(minutes) + " min " + std::to_string(seconds) + " sec";
}

// ---------------------------------------------------------------- lifecycle

void PlayerIAP::Start() {
  tempTimeForIAPRider = MaxTimeForIAPRider;
  tempTimeForMovingItem = MaxTimeForMovingItem;
  tempTimeForGloves = MaxTimeForGloves;
  RegisterRewards();
  // Repeats until the map has reached the step at which pads appear; ActiveRandomPoints then
  // cancels this timer and sets its own.
  InvokeRepeating(std::string(kMovePads), kFirstPadMove, kPadRetry, [this] { ActiveRandomPoints(); });
}

void PlayerIAP::RegisterRewards() {
  AdsManager* ads = AdsManager::instance.get();
  // A manager that does not exist yet is no error here, because ShowRewardedAds registers again
  // before it shows an ad.
  if (!ads) return;
  for (AdsTypes type :
       {AdsTypes::Money, AdsTypes::IAPRider, AdsTypes::IAPMovingObject, AdsTypes::IAPPlayerCapacity}) {
    // The ad manager drops the grant when the character is gone by the time the ad ends.
    ads->SetRewardOwner(type, *this, [this, type] { Grant(type); });
  }
}

void PlayerIAP::Grant(AdsTypes type) {
  switch (type) {
    case AdsTypes::Money: RewardMoney(kCashReward); break;
    case AdsTypes::IAPRider: ActiveIAPRider(); break;
    case AdsTypes::IAPMovingObject: ActiveMovingItem(); break;
    case AdsTypes::IAPPlayerCapacity: ActiveGloves(); break;
    default: break;
  }
}

void PlayerIAP::ShowRewardedAds() {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) return;
  RegisterRewards();
  // types holds the purpose of the last offer pad stood on, so the ad pays out what that panel
  // offered.
  ads->Type = types;
  ads->ShowRewardedAd();
}

// ---------------------------------------------------------------- pads

Entity* PlayerIAP::At(const std::vector<Handle<Entity>>& list, int index) {
  // Covers an empty list as well, where the chosen index is still 0.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

void PlayerIAP::ShowPads(bool shown) {
  SetShown(At(IAPObjects, prevRandomPoint), shown);
  SetShown(At(IAPWheelsObjects, prevRandomPointForWheels), shown);
}

void PlayerIAP::ActiveRandomPoints() {
  // Returning here leaves the repeating timer from Start alive, so the check is made again later.
  if (GlobalData::GetCurrentStepNumber(GlobalData::MapName()) < kPadsFromStep) return;
  // The old pads are hidden before new indices are drawn, because the prev fields are the only
  // record of which pads are showing.
  ShowPads(false);
  Random& random = world().random();
  RandomPoint = IAPObjects.empty() ? 0 : random.Range(0, static_cast<int>(IAPObjects.size()));
  RandomPointForWheels =
      IAPWheelsObjects.empty() ? 0 : random.Range(0, static_cast<int>(IAPWheelsObjects.size()));
  prevRandomPoint = RandomPoint;
  prevRandomPointForWheels = RandomPointForWheels;
  ShowPads(true);
  CancelInvoke(kMovePads);
  // While a speed boost runs no further move is planned; EndBoost plans the next one. Otherwise
  // the pads move again after kPadMove.
  if (!isRiderActive && !isMovingItemActive)
    Invoke(std::string(kMovePads), kPadMove, [this] { ActiveRandomPoints(); });
}

void PlayerIAP::OnTriggerStay(Entity& other) {
  if (!other.CompareTag(kPadTag)) return;
  // This is called repeatedly during a stay, so isOpened makes the panel open once. With the
  // pointer held nothing is latched, and the panel opens on a later call after release.
  if (world().input().primaryPointerHeld() || isOpened) return;
  // Latched before the purpose is checked, so a pad that offers nothing is not looked up again
  // until the character leaves or a grant clears the flag.
  isOpened = true;
  const AdsType* pad = other.GetComponent<AdsType>();
  if (!pad || !IsBoostPurpose(pad->Type)) return;
  SetArrowImage(false);
  types = pad->Type;
  if (BoostHud* panels = hud.get()) SetShown(panels->OfferPanel(pad->Type), true);
}

void PlayerIAP::OnTriggerExit(Entity& other) {
  if (!other.CompareTag(kPadTag)) return;
  // Cleared for any tagged pad, so the next one entered can open its panel.
  isOpened = false;
  const AdsType* pad = other.GetComponent<AdsType>();
  if (!pad || !IsBoostPurpose(pad->Type)) return;
  SetArrowImage(true);
  if (BoostHud* panels = hud.get()) SetShown(panels->OfferPanel(pad->Type), false);
  if (pad->Type == AdsTypes::IAPPlayerCapacity) types = AdsTypes::IAPPlayerCapacity;
}

void PlayerIAP::SetArrowImage(bool shown) {
  GameFlowManager* flow = GameFlowManager::Instance.get();
  Entity* arrow = flow ? flow->Arrow.get() : nullptr;
  ArrowController* controller = arrow ? arrow->GetComponent<ArrowController>() : nullptr;
  Entity* indicator = controller ? controller->LookAtArrow.get() : nullptr;
  // Only the image is switched off; the arrow's entity stays active. Each link of the chain may be
  // missing, and then nothing changes.
  if (HudImage* image = indicator ? indicator->GetComponent<HudImage>() : nullptr) image->SetEnabled(shown);
}

// ---------------------------------------------------------------- grants

void PlayerIAP::RewardMoney(int amount) {
  isOpened = false;
  ShowPads(false);
  if (BoostHud* panels = hud.get()) SetShown(panels->IAPMoneyPanel.get(), false);
  SoundManager::Instance(world()).Play("CashCollect");
  if (VibrationExample* vibration = VibrationExample::Find(world())) vibration->VibrateSelection();
  GlobalEvents::InvokeCoinsAddition(Helper::CurrencyTypes::Cash, amount);
  // Picks new pads at once, since the ones just used were hidden above.
  ActiveRandomPoints();
}

void PlayerIAP::StartCountdownPanel(Entity* panel, HudImage* icon, HudImage* circle, int sprite) {
  // Entry 0 is the rider, 1 the moving item and 2 the gloves; with a shorter list the previous
  // icon stays.
  if (icon && sprite < static_cast<int>(RewardSprite.size()))
    icon->sprite = RewardSprite[static_cast<std::size_t>(sprite)];
  SetShown(panel, true);
  // A null circle keeps the fill as it is, which EndBoost relies on when it only swaps the icon.
  if (circle) circle->SetFillAmount(1.f);
}

void PlayerIAP::ActiveIAPRider() { StartSpeedBoost(Boost::Rider); }

void PlayerIAP::ActiveMovingItem() { StartSpeedBoost(Boost::MovingItem); }

void PlayerIAP::StartSpeedBoost(Boost boost) {
  // Must come before the active flag is raised, because it takes nothing while a boost is running.
  RememberBaseLevels();
  const bool rider = boost == Boost::Rider;
  StartCountdownPanel(TimerPanelWheels.get(), RewardedImageWheels.get(), TimerCircleWheels.get(),
                      rider ? 0 : 1);
  isOpened = false;
  if (rider) {
    isRiderActive = true;
    SetShown(IAPRider.get(), true);
  } else {
    isMovingItemActive = true;
    SetShown(IAPMovingItem, true);
  }
  // Follows the flag change, since the animations get copies of the flags.
  SyncAnimationFlags();
  // Keeps the pads from moving during the boost; only the wheels pad is hidden below, and the
  // other list's pad stays.
  CancelInvoke(kMovePads);
  SetShown(At(IAPWheelsObjects, prevRandomPointForWheels), false);
  if (BoostHud* panels = hud.get()) {
    SetShown(rider ? panels->IAPRiderPanel.get() : panels->IAPMovingItemPanel.get(), false);
    if (!rider) SetShown(panels->FreeMovingItemPanel.get(), false);
  }
  if (!rider) HideMapFreeOffer();
  // With the rider and the moving item both running, the factor is applied twice.
  MultiplySpeed();
}

void PlayerIAP::ActiveGloves() {
  RememberBaseLevels();
  StartCountdownPanel(TimerPanelCapacity.get(), RewardedImageCapacity.get(), TimerCircleCapacity.get(), 2);
  isOpened = false;
  isGlovesActive = true;
  SetShown(IAPGlovesItem, true);
  // As with the speed boosts, the pads stay put until EndBoost plans the next move.
  CancelInvoke(kMovePads);
  SetShown(At(IAPObjects, prevRandomPoint), false);
  if (BoostHud* panels = hud.get()) {
    SetShown(panels->IAPMovingItemPanel.get(), false);
    SetShown(panels->FreeMovingItemPanel.get(), false);
    SetShown(panels->GlovesItemPanel.get(), false);
  }
  HideMapFreeOffer();
  ApplyGloves();
}

void PlayerIAP::HideMapFreeOffer() {
  InstanceManager* registry = InstanceManager::instance.get();
  MapHud* mapHud = registry ? registry->uIManager.get() : nullptr;
  // This panel belongs to the map's own HUD and is separate from the one of the same name on the
  // boost HUD, so both have to be hidden.
  SetShown(mapHud ? mapHud->FreeMovingItemPanel.get() : nullptr, false);
}

// ---------------------------------------------------------------- the character

Quenholt::PlayerMovement* PlayerIAP::Movement() const {
  // The character's own component wins and the map registry is the fallback; the result can still
  // be null. Carry and Upgrades search in the same order.
  if (auto* own = entity().GetComponent<Quenholt::PlayerMovement>()) return own;
  InstanceManager* registry = InstanceManager::instance.get();
  return registry ? registry->playerMovement.get() : nullptr;
}

Stack_Controller* PlayerIAP::Carry() const {
  if (auto* own = entity().GetComponent<Stack_Controller>()) return own;
  InstanceManager* registry = InstanceManager::instance.get();
  return registry ? registry->playerStack.get() : nullptr;
}

PlayerUpgradeManager* PlayerIAP::Upgrades() const {
  if (PlayerUpgradeManager* own = playerManger.get()) return own;
  InstanceManager* registry = InstanceManager::instance.get();
  return registry ? registry->playerUpgradeManager.get() : nullptr;
}

void PlayerIAP::RememberBaseLevels() {
  // With a boost running the current values are already raised, and saving them would make the
  // boost permanent when they are restored.
  if (isRiderActive || isMovingItemActive || isGlovesActive) return;
  const Quenholt::PlayerMovement* movement = Movement();
  const Stack_Controller* carry = Carry();
  // Both parts are needed; with one missing nothing is saved, and ApplyBoughtLevels has no
  // fallback to restore.
  base_.taken = movement && carry;
  if (!base_.taken) return;
  base_.movementSpeed = movement->MovementSpeed();
  base_.rotationSpeed = movement->RotationSpeed();
  base_.carryLimit = carry->CheckMaxStack;
}

void PlayerIAP::MultiplySpeed() {
  if (Quenholt::PlayerMovement* movement = Movement()) {
    // Works on the current value, so a repeated call compounds. ApplyBoughtLevels therefore resets
    // the speeds before calling it.
    movement->SetMovementSpeed(movement->MovementSpeed() * kSpeedFactor);
    movement->SetRotationSpeed(movement->RotationSpeed() * kSpeedFactor);
  }
}

void PlayerIAP::ApplyGloves() {
  if (InstanceManager* registry = InstanceManager::instance.get())
    registry->playerProfiler.PlayerCapacity.CurrentLevelUpgrade = kGlovesCapacityLevel;
  // Assigned rather than multiplied, so applying the gloves again changes nothing.
  if (Stack_Controller* carry = Carry()) carry->CheckMaxStack = kGlovesCarryLimit;
}

void PlayerIAP::SyncAnimationFlags() {
  Quenholt::PlayerMovement* movement = Movement();
  Quenholt::PlayerAnimations* animations = movement ? movement->_playerAnimations.get() : nullptr;
  // Used when the movement component is missing or names no animations.
  if (!animations) animations = entity().GetComponent<Quenholt::PlayerAnimations>();
  if (!animations) return;
  animations->isRiderActive = isRiderActive;
  animations->isMovingItemActive = isMovingItemActive;
}

void PlayerIAP::ApplyBoughtLevels() {
  // The reset has to come before the boosts are put back. If the rider ends while the moving item
  // runs, the speed returns to its normal level and is multiplied once, not left at twice the
  // factor.
  if (PlayerUpgradeManager* upgrades = Upgrades()) {
    upgrades->ApplyStoredLevels();
  } else if (base_.taken) {
    // A map without an upgrade manager: the levels from before the first boost.
    if (Quenholt::PlayerMovement* movement = Movement()) {
      movement->SetMovementSpeed(base_.movementSpeed);
      movement->SetRotationSpeed(base_.rotationSpeed);
    }
    if (Stack_Controller* carry = Carry()) carry->CheckMaxStack = base_.carryLimit;
  }
  // The boosts still running keep their effect on top of the bought levels.
  if (isRiderActive) MultiplySpeed();
  if (isMovingItemActive) MultiplySpeed();
  if (isGlovesActive) ApplyGloves();
  // With no boost left the saved levels are dropped, and the next boost takes fresh ones that
  // include upgrades bought since.
  if (!isRiderActive && !isMovingItemActive && !isGlovesActive) base_.taken = false;
}

// ---------------------------------------------------------------- countdown

void PlayerIAP::Update() {
  // One countdown advances per frame: the rider first, then the moving item, then the gloves. The
  // others keep their time meanwhile, so gloves with 60 s left still have 60 s when a speed boost
  // ends.
  if (isRiderActive) {
    if (CountDown(tempTimeForIAPRider, MaxTimeForIAPRider, TimerTextWheels.get(), TimerCircleWheels.get()))
      EndBoost(Boost::Rider);
  } else if (isMovingItemActive) {
    if (CountDown(tempTimeForMovingItem, MaxTimeForMovingItem, TimerTextWheels.get(),
                  TimerCircleWheels.get()))
      EndBoost(Boost::MovingItem);
  } else if (isGlovesActive) {
    if (CountDown(tempTimeForGloves, MaxTimeForGloves, TimerTextCapacity.get(), TimerCircleCapacity.get()))
      EndBoost(Boost::Gloves);
  }
}

bool PlayerIAP::CountDown(float& left, float maximum, HudText* text, HudImage* circle) {
  left -= static_cast<float>(world().time().deltaTime);
  if (text) text->text = CountdownText(left);
  // A maximum of 0 would divide by zero, so the circle is left alone then.
  if (circle && maximum > 0.f) {
    const float from = circle->fillAmount();
    // The share of time left: 30 s of 120 s gives a fill of 0.25, and a time below zero gives 0.
    const float to = std::max(left, 0.f) / maximum;
    const Handle<HudImage> target(circle);
    // Each frame starts a short tween from the fill shown now, which smooths the circle instead of
    // setting it in jumps.
    world().tweens().Value(
        from, to, kCircleTween,
        [target](float fill) {
          if (HudImage* image = target.get()) image->SetFillAmount(fill);
        },
        Handle<Object>(this));
  }
  // Exactly 0 counts as finished. The caller ends the boost in the same frame, and EndBoost
  // refills the time, so the end is handled once.
  return left <= 0.f;
}

void PlayerIAP::EndBoost(Boost boost) {
  switch (boost) {
    case Boost::Rider:
      // The flag goes down first, because the panel choice, the animation flags and
      // ApplyBoughtLevels below all go by it.
      isRiderActive = false;
      SetShown(IAPRider.get(), false);
      // Refilled for the next grant, as the functions that start a boost do not set the time.
      tempTimeForIAPRider = MaxTimeForIAPRider;
      break;
    case Boost::MovingItem:
      isMovingItemActive = false;
      SetShown(IAPMovingItem, false);
      tempTimeForMovingItem = MaxTimeForMovingItem;
      GlobalData::WriteBool(GlobalData::OnMap(GlobalDataKeys::kFreeRiderUsed), true);
      break;
    case Boost::Gloves:
      isGlovesActive = false;
      SetShown(TimerPanelCapacity.get(), false);
      SetShown(IAPGlovesItem, false);
      tempTimeForGloves = MaxTimeForGloves;
      break;
  }
  if (boost != Boost::Gloves) {
    // The wheels countdown is shared: it stays for the other speed boost if that one runs.
    if (isRiderActive || isMovingItemActive) {
      // The ended boost's flag is already down, so this shows the icon of the one still running.
      // The null circle keeps the current fill, which the next countdown frame moves to that
      // boost's share.
      StartCountdownPanel(TimerPanelWheels.get(), RewardedImageWheels.get(), nullptr, isRiderActive ? 0 : 1);
    } else {
      SetShown(TimerPanelWheels.get(), false);
    }
  }
  SyncAnimationFlags();
  // Runs after the flags are settled, so the ended boost is not put back on.
  ApplyBoughtLevels();
  // Restarts the pad moves that the grant cancelled.
  Invoke(std::string(kMovePads), kPadMove, [this] { ActiveRandomPoints(); });
}

}  // namespace freshstand
