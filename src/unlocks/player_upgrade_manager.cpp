/*
 * Raises the character's speed and carry levels and pushes them to the movement and stack
 * components, while a snapshot of the character's place and wallet is kept in GlobalData. Both
 * tracks share one route: a paid event goes through Buy, an ad event through RequestReward and
 * later the ad's callback, and the two meet in GrantNextLevel. That step writes the new level to
 * the in-memory table and to GlobalData, applies it where allowed, then refreshes prices, buttons
 * and HUD through UpdatePriceText. Awake runs before Manager is filled by Start, so the first-run
 * code works from the static registry instead.
 */
#include "unlocks/player_upgrade_manager.hpp"

#include <algorithm>

#include "core/ads_manager.hpp"
#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/map/map_hud.hpp"
#include "core/map/map_scenes.hpp"
#include "core/sound/sound_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/world/world.hpp"
#include "player/player_animations.hpp"
#include "player/player_movement.hpp"
#include "player/stack_controller.hpp"
#include "services/analytics_mediator.hpp"
#include "services/services_connection.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/ui_manager.hpp"

namespace freshstand {

namespace {

using Helper::CurrencyTypes;

// The entry of `info` for `level`, clamped to the table; nullptr when it is empty.
const Helper::Upgrade* Entry(const Helper::UpgradeInfo& info, int level) {
  // Has to come before the clamp: an empty table gives last = -1, and std::clamp with its upper
  // bound below its lower one is undefined.
  if (info.UpgradeElement.empty()) return nullptr;
  const int last = static_cast<int>(info.UpgradeElement.size()) - 1;
  // With 5 entries, level 7 reads entry 4 and level -1 reads entry 0, so a stored level outside
  // the table still gives a usable value.
  return &info.UpgradeElement[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

// Goes through the static registry and not Manager, because the first-run check needs the
// character during Awake, before Manager is set. Null when the registry or its movement link is
// absent.
Entity* Character() {
  InstanceManager* registry = InstanceManager::instance.get();
  Quenholt::PlayerMovement* movement = registry ? registry->playerMovement.get() : nullptr;
  return movement ? &movement->entity() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void PlayerUpgradeManager::Awake() {
  if (InstanceManager* registry = InstanceManager::instance.get()) {
    // The first manager to register keeps the slot; a later one does not replace it.
    // PlayerUpgradeCabin finds its manager through this link.
    if (!registry->playerUpgradeManager) registry->playerUpgradeManager = this;
  }
  FirstRunCheck();
}

void PlayerUpgradeManager::OnEnable() {
  // The two plain events spend cash through Buy, while the two Rewarded ones only request an ad;
  // the level then comes from the ad's callback.
  GlobalEvents::OnUpdatePlayerCapacity.Subscribe<&PlayerUpgradeManager::UpgradeCapacity>(*this);
  GlobalEvents::UpgradePlayerSpeed.Subscribe<&PlayerUpgradeManager::UpgradeSpeed>(*this);
  GlobalEvents::OnUpdatePlayerCapacityRewarded.Subscribe<&PlayerUpgradeManager::ShowCapacityReward>(*this);
  GlobalEvents::UpgradePlayerSpeedRewarded.Subscribe<&PlayerUpgradeManager::ShowMoveSpeedReward>(*this);
}

// Must mirror OnEnable one for one. A handler left out here would go on answering purchases while
// the component is disabled.
void PlayerUpgradeManager::OnDisable() {
  GlobalEvents::OnUpdatePlayerCapacity.Unsubscribe<&PlayerUpgradeManager::UpgradeCapacity>(*this);
  GlobalEvents::UpgradePlayerSpeed.Unsubscribe<&PlayerUpgradeManager::UpgradeSpeed>(*this);
  GlobalEvents::OnUpdatePlayerCapacityRewarded.Unsubscribe<&PlayerUpgradeManager::ShowCapacityReward>(*this);
  GlobalEvents::UpgradePlayerSpeedRewarded.Unsubscribe<&PlayerUpgradeManager::ShowMoveSpeedReward>(*this);
}

void PlayerUpgradeManager::Start() { ApplyStoredLevels(); }

void PlayerUpgradeManager::OnApplicationPause(bool) { Save(); }

void PlayerUpgradeManager::OnApplicationQuit() { Save(); }

void PlayerUpgradeManager::OnDestroy() { Save(); }

// ---------------------------------------------------------------- tables

PlayerProfiler* PlayerUpgradeManager::Profiler() const {
  InstanceManager* registry = Manager.get();
  // Manager is empty until ApplyStoredLevels fills it, so earlier calls fall back to the static
  // registry.
  if (!registry) registry = InstanceManager::instance.get();
  return registry ? &registry->playerProfiler : nullptr;
}

// Hands out the live record in the registry, not a copy: a level written through this pointer is
// what NextPrice reads next. Null without a registry, which callers have to check.
Helper::UpgradeInfo* PlayerUpgradeManager::Info(Track track) const {
  PlayerProfiler* profiler = Profiler();
  if (!profiler) return nullptr;
  return track == Track::Speed ? &profiler->PlayerMoveSpeed : &profiler->PlayerCapacity;
}

int PlayerUpgradeManager::NextPrice(Track track) const {
  const Helper::UpgradeInfo* info = Info(track);
  // The sentinel is negative because 0 is a real price, shown as free. At level 2 of 5 the result
  // is the price in entry 3; at level 5 of 5 it is -1.
  if (!info || info->CurrentLevelUpgrade >= info->MaxLevelUpgrade) return -1;
  const auto next = static_cast<std::size_t>(info->CurrentLevelUpgrade + 1);
  // Guards against a table shorter than its declared maximum: at level 3 with a maximum of 5 but
  // only 4 entries, next is 4 and the track counts as finished. A negative level is refused as
  // well, before it can be used as an index.
  if (info->CurrentLevelUpgrade < 0 || next >= info->UpgradeElement.size()) return -1;
  return info->UpgradeElement[next].UpgradePrice;
}

// ---------------------------------------------------------------- applying levels

void PlayerUpgradeManager::ApplyStoredLevels() {
  // Taken first, since ApplySpeed and ApplyCapacity reach the character through Manager alone and
  // would return without effect if it were empty.
  Manager = InstanceManager::instance;
  Helper::UpgradeInfo* speed = Info(Track::Speed);
  Helper::UpgradeInfo* capacity = Info(Track::Capacity);
  if (!speed || !capacity) {
    Log::Error("PlayerUpgradeManager: " + entity().Path() + ": no map registry with the player's tables");
    return;
  }
  // The stored levels overwrite whatever the tables held, and this must precede UpdatePriceText,
  // which prices from CurrentLevelUpgrade.
  speed->CurrentLevelUpgrade = GlobalData::PlayerMovementSpeed();
  capacity->CurrentLevelUpgrade = GlobalData::PlayerCapacity();
  ApplySpeed(speed->CurrentLevelUpgrade);
  ApplyCapacity(capacity->CurrentLevelUpgrade);
  UpdatePriceText();
  UpdateTabsForPlayerSpeedNCapacity();
}

void PlayerUpgradeManager::ApplySpeed(int level) {
  InstanceManager* registry = Manager.get();
  Quenholt::PlayerMovement* movement = registry ? registry->playerMovement.get() : nullptr;
  PlayerProfiler* profiler = Profiler();
  if (!movement || !profiler) return;
  if (const Helper::Upgrade* entry = Entry(profiler->PlayerMoveSpeed, level)) {
    movement->SetMovementSpeed(entry->UpgradeValue);
  }
  // Clamped against its own length, so a shorter rotation table stays on its last entry: speed
  // level 4 with 3 rotation entries uses entry 2. An empty table leaves the current turning speed
  // untouched.
  if (const Helper::Upgrade* entry = Entry(profiler->PlayerRotationSpeed, level)) {
    movement->SetRotationSpeed(entry->UpgradeValue);
  }
}

void PlayerUpgradeManager::ApplyCapacity(int level) {
  InstanceManager* registry = Manager.get();
  Stack_Controller* stack = registry ? registry->playerStack.get() : nullptr;
  PlayerProfiler* profiler = Profiler();
  if (!stack || !profiler) return;
  if (const Helper::Upgrade* entry = Entry(profiler->PlayerCapacity, level))
    stack->SetCapacity(entry->UpgradeValue);
}

void PlayerUpgradeManager::UpdateTabsForPlayerSpeedNCapacity() {
  for (Track track : {Track::Speed, Track::Capacity}) {
    if (const Helper::UpgradeInfo* info = Info(track)) {
      // Lit pips only ever grow: with 3 lit and a level of 2, 3 stay lit.
      View(track).litPips = std::max(View(track).litPips, info->CurrentLevelUpgrade);
    }
  }
  Present();
}

void PlayerUpgradeManager::Present() {
  UIManager* ui = UIManager::Of();
  // Returning here leaves the presented counters behind, so a purchase made without a full HUD
  // still plays its particle at the first draw that has one.
  if (!ui) return;
  const auto draw = [](const UIManager::TrackElements& elements, const TrackView& view, int& presented) {
    UIManager::DrawTrack(elements, view.priceText, view.paidButtonEnabled, view.rewardedButtonEnabled,
                         view.litPips);
    // Compares running totals instead of using a flag, so redraws for other reasons play nothing.
    // Several purchases since the last draw, say 3 against 1, give a single burst before the
    // totals are level again.
    if (view.particlePlays > presented) UIManager::PlayParticle(elements);
    presented = view.particlePlays;
  };
  draw(ui->PlayerSpeedElements(), SpeedTrack, presentedSpeedParticles_);
  draw(ui->PlayerCapacityElements(), CapacityTrack, presentedCapacityParticles_);
}

// ---------------------------------------------------------------- panel state

void PlayerUpgradeManager::UpdatePriceText() {
  for (Track track : {Track::Speed, Track::Capacity}) {
    const Helper::UpgradeInfo* info = Info(track);
    if (!info) {
      Log::Error("PlayerUpgradeManager: " + entity().Path() + ": no player tables to price");
      return;
    }
    TrackView& view = View(track);
    const int price = NextPrice(track);
    if (price < 0) {
      // CheckCashAvaialable skips tracks without a next price, so a finished track's paid button
      // has to be switched off here.
      view.paidButtonEnabled = false;
      view.rewardedButtonEnabled = false;
      view.priceText = kMaxText;
    } else {
      view.rewardedButtonEnabled = true;
      view.priceText = price == 0 ? std::string(kFreeText) : std::to_string(price);
    }
  }
  // Completes the refresh: the paid buttons of unfinished tracks are set there, and that call also
  // draws the panel.
  CheckCashAvaialable();
}

void PlayerUpgradeManager::CheckCashAvaialable() {
  const int cash = GlobalData::Cash();
  for (Track track : {Track::Speed, Track::Capacity}) {
    const int price = NextPrice(track);
    // Having exactly the price is enough, and a free level is enabled at zero cash. Texts and
    // rewarded buttons are left as UpdatePriceText set them.
    if (price >= 0) View(track).paidButtonEnabled = cash >= price;
  }
  Present();
}

// ---------------------------------------------------------------- buying

void PlayerUpgradeManager::UpgradeCapacity() { Buy(Track::Capacity); }

void PlayerUpgradeManager::UpgradeSpeed() { Buy(Track::Speed); }

void PlayerUpgradeManager::Buy(Track track) {
  const int price = NextPrice(track);
  // Checked again here instead of relying on the button state, which dates from the last refresh.
  // A refused purchase leaves before tutorial progress, cash or level is touched.
  if (price < 0 || GlobalData::Cash() < price) return;
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->UpgradeProgressBar(kTutorialProgress);
  // A free level raises no reduction event. The payment goes ahead of the grant because the grant
  // ends by comparing cash with the following price.
  if (price > 0) GlobalEvents::InvokeCoinReduction(CurrencyTypes::Cash, price);
  GrantNextLevel(track, {"UnlockItem", track == Track::Capacity ? "Capacity_" : "Speed_"});
}

void PlayerUpgradeManager::UpgradeCapacityRewarded() {
  // Runs when the ad pays out, not when it was requested, so the track may have reached its top in
  // between; then nothing is granted.
  if (NextPrice(Track::Capacity) < 0) return;
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->UpgradeProgressBar(kTutorialProgress);
  GrantNextLevel(Track::Capacity, {"UnlockItem", "Capacity_Rewarded"});
}

void PlayerUpgradeManager::UpgradeSpeedRewarded() {
  if (NextPrice(Track::Speed) < 0) return;
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->UpgradeProgressBar(kTutorialProgress);
  GrantNextLevel(Track::Speed, {"Unlock Item", "Speed_"});
}

// Does no price or maximum check of its own, so callers must first have seen NextPrice return 0 or
// more. Otherwise the level would climb past the table.
void PlayerUpgradeManager::GrantNextLevel(Track track, const Grant& grant) {
  Helper::UpgradeInfo* info = Info(track);
  if (!info) return;
  const int level = info->CurrentLevelUpgrade + 1;
  SoundManager::Instance(world()).PlayOnce(std::string(grant.sound));
  TrackView& view = View(track);
  ++view.particlePlays;
  // Carries the level being reached, not the one left: going from 2 to 3 with the prefix
  // "Capacity_" reports "Capacity_3".
  const std::string label = grant.label + std::to_string(level);
  if (ServicesConnection* services = ServicesConnection::instance.get()) services->Buy_Player(label);
  if (AnalyticsMediator* analytics = AnalyticsMediator::instance.get())
    analytics->LogGA_Event_Complete("", label);
  // Raised before UpdatePriceText at the end, which would otherwise show the price of the level
  // just bought.
  info->CurrentLevelUpgrade = level;
  if (track == Track::Capacity) {
    GlobalData::SetPlayerCapacity(level);
    ApplyCapacity(level);
  } else {
    GlobalData::SetPlayerMovementSpeed(level);
    // A running boost keeps its speed; its end applies the stored levels.
    InstanceManager* registry = Manager.get();
    Quenholt::PlayerMovement* movement = registry ? registry->playerMovement.get() : nullptr;
    const Quenholt::PlayerAnimations* animations = movement ? movement->_playerAnimations.get() : nullptr;
    // A missing movement or animation link counts as not boosted, and ApplySpeed then makes its
    // own null check. The level is already stored by now, so holding back the speed loses nothing.
    const bool boosted = animations && (animations->isRiderActive || animations->isMovingItemActive);
    if (!boosted) ApplySpeed(level);
  }
  // Set ahead of UpdatePriceText, because that call draws the panel and would show the old pip
  // count.
  view.litPips = std::max(view.litPips, level);
  UpdatePriceText();
}

void PlayerUpgradeManager::ShowCapacityReward() { RequestReward(Track::Capacity); }

void PlayerUpgradeManager::ShowMoveSpeedReward() { RequestReward(Track::Speed); }

void PlayerUpgradeManager::RequestReward(Track track) {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) return;
  if (ServicesConnection* services = ServicesConnection::instance.get()) services->Show_Reward();
  const bool capacity = track == Track::Capacity;
  const Helper::AdsTypes type =
      capacity ? Helper::AdsTypes::PlayerCapacity : Helper::AdsTypes::PlayerMoveSpeed;
  // The ad manager drops the grant when this manager is gone by the time the ad ends.
  ads->SetRewardOwner(type, *this,
                      [this, capacity] { capacity ? UpgradeCapacityRewarded() : UpgradeSpeedRewarded(); });
  // Type and the reward owner are both set before the ad is shown, so the request and its callback
  // refer to the same track.
  ads->Type = type;
  ads->ShowRewardedAd();
}

// ---------------------------------------------------------------- first run and saving

void PlayerUpgradeManager::FirstRunCheck() {
  // Zero marks a map not loaded before. The flag is raised on that first pass, so later loads take
  // the restoring branch and do not overwrite the stored place with the starting one.
  if (GlobalData::FirstRunPlayerPosition() != 0) {
    if (InstanceManager* registry = InstanceManager::instance.get()) {
      if (MapHud* hud = registry->uIManager.get()) hud->OpenOfflineReward();
    }
    UpdatePlayerProfiler();
    LoadLastPlayerPosition();
    return;
  }
  GlobalData::SetFirstRunPlayerPosition(1);
  UpdatePlayerData();
  SaveLastPlayerPosition();
}

void PlayerUpgradeManager::SaveLastPlayerPosition() {
  const Entity* character = Character();
  // Without a character the three stored coordinates keep their earlier values, which matters when
  // saving during teardown.
  if (!character) return;
  const glm::vec3 at = character->transform().position();
  GlobalData::SetPlayerX(at.x);
  GlobalData::SetPlayerY(at.y);
  GlobalData::SetPlayerZ(at.z);
}

void PlayerUpgradeManager::LoadLastPlayerPosition() {
  if (Entity* character = Character()) {
    character->transform().SetPosition({GlobalData::PlayerX(), GlobalData::PlayerY(), GlobalData::PlayerZ()});
  }
}

void PlayerUpgradeManager::UpdatePlayerData() {
  InstanceManager* registry = InstanceManager::instance.get();
  if (!registry) return;
  // The wallet is shared by every map: a figure already stored (earned on another map) is kept,
  // and only a new player's wallet takes the profile's starting figures.
  const PrefStore& store = GlobalData::Store();
  for (const Helper::Currency& currency : registry->currencyProfiler.CurrencyHandler) {
    switch (currency.CurrencyTypes) {
      case CurrencyTypes::Cash:
        // Tests for the key and not for a zero amount: a player who has spent everything has a
        // stored 0 and must not receive the starting cash again.
        if (!store.HasKey(GlobalDataKeys::kCash)) GlobalData::SetCash(currency.CurrencyAmount);
        break;
      case CurrencyTypes::Diamonds:
        if (!store.HasKey(GlobalDataKeys::kDiamond)) GlobalData::SetDiamond(currency.CurrencyAmount);
        break;
      case CurrencyTypes::Coins:
        if (!store.HasKey(GlobalDataKeys::kCoins)) GlobalData::SetCoins(currency.CurrencyAmount);
        break;
    }
  }
}

void PlayerUpgradeManager::UpdatePlayerProfiler() {
  InstanceManager* registry = InstanceManager::instance.get();
  if (!registry) return;
  for (Helper::Currency& currency : registry->currencyProfiler.CurrencyHandler) {
    switch (currency.CurrencyTypes) {
      case CurrencyTypes::Cash: currency.CurrencyAmount = GlobalData::Cash(); break;
      case CurrencyTypes::Diamonds: currency.CurrencyAmount = GlobalData::Diamond(); break;
      case CurrencyTypes::Coins: currency.CurrencyAmount = GlobalData::Coins(); break;
    }
  }
}

void PlayerUpgradeManager::Save() {
  // Outside the scene list (a map opened by path) there is no build index to come back to.
  if (MapScenes::IsMapIndex(MapScenes::MapIndex())) GlobalData::SetLastMapPlay(MapScenes::MapIndex());
  SaveLastPlayerPosition();
  // Comes after the map index and position are set, so that both are part of what is flushed.
  GlobalData::Store().Flush();
  if (InstanceManager* registry = InstanceManager::instance.get()) {
    for (Helper::Currency& currency : registry->currencyProfiler.CurrencyHandler) {
      if (currency.CurrencyTypes == CurrencyTypes::Cash) currency.CurrencyAmount = GlobalData::Cash();
    }
  }
}

// ---------------------------------------------------------------- the upgrade room

void PlayerUpgradeCabin::OnTriggerEnter(Entity& other) {
  if (!other.CompareTag("Player")) return;
  InstanceManager* registry = InstanceManager::instance.get();
  if (!registry) return;
  // Cash may have changed since the last purchase or refresh, so the paid buttons are recomputed
  // before the panel opens.
  if (PlayerUpgradeManager* upgrades = registry->playerUpgradeManager.get()) upgrades->CheckCashAvaialable();
  world().input().ResetJoystick();
  if (MapHud* hud = registry->uIManager.get()) hud->OpenPlayerUpdatePanel();
}

}  // namespace freshstand
