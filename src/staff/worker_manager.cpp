#include "staff/worker_manager.hpp"

#include <algorithm>

#include "core/global_data.hpp"
#include "core/global_events.hpp"
#include "core/map/map_scenes.hpp"
#include "core/sound/sound_manager.hpp"
#include "platform/log/log.hpp"
#include "platform/navigation/nav_agent.hpp"
#include "platform/world/world.hpp"
#include "services/analytics_mediator.hpp"
#include "services/services_connection.hpp"
#include "staff/worker.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/station_feedback.hpp"
#include "ui/ui_manager.hpp"

namespace freshstand {

namespace {

using Helper::CurrencyTypes;

bool Shown(const Handle<Entity>& target) {
  const Entity* e = target.get();
  return e && e->activeInHierarchy();
}

void SetInteractable(const Handle<HudButton>& button, bool on) {
  if (HudButton* b = button.get()) b->interactable = on;
}

void SetText(const Handle<HudText>& label, std::string_view text) {
  if (HudText* t = label.get()) t->text = std::string(text);
}

void ShowTab(const StaffPanelTrack& track, int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < track.ColorCurrentTab.size()) {
    SetShown(track.ColorCurrentTab[static_cast<std::size_t>(index)], true);
  }
}

std::string PriceLabel(int price) {
  return price == 0 ? std::string(WorkerManager::kFreeLabel) : std::to_string(price);
}

void ProgressTutorial() {
  if (GameFlowManager* flow = GameFlowManager::Instance.get())
    flow->UpgradeProgressBar(WorkerManager::kTutorialProgress);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void WorkerManager::Awake() {
  if (!Instance) Instance = this;
}

void WorkerManager::Start() {
  if (static_cast<int>(WorkerPrice.size()) < static_cast<int>(AllWorkers.size())) {
    Log::Error("WorkerManager " + entity().Path() + ": " + std::to_string(AllWorkers.size()) +
               " workers but only " + std::to_string(WorkerPrice.size()) +
               " hire prices; the workers without a price cannot be hired");
  }
  const int stored = GlobalData::WorkersUnlocked();
  if (stored != HiredCount()) {
    Log::Error("progress store: key \"" +
               GlobalData::Join(GlobalDataKeys::kWorkersUnlocked, GlobalData::MapName()) + "\" holds " +
               std::to_string(stored) + ", outside 0.." + std::to_string(HireableCount()) + "; " +
               std::to_string(HiredCount()) + " workers work");
  }
  JoinHud();
  UpdatePriceText();
  StartRoutine(CheckWorkersData());
}

namespace {
template <class T>
void Adopt(Handle<T>& mine, const Handle<T>& hud) {
  if (!mine) mine = hud;
}
void Adopt(std::vector<Handle<Entity>>& mine, const std::vector<Handle<Entity>>& hud) {
  if (mine.empty()) mine = hud;
}
void Adopt(StaffPanelTrack& mine, const Handle<HudText>& price, const Handle<HudButton>& button,
           const Handle<HudButton>& rewarded, const Handle<HudSparkles>& particle,
           const std::vector<Handle<Entity>>& tabs) {
  Adopt(mine.PriceText, price);
  Adopt(mine.Button, button);
  Adopt(mine.ButtonRewarded, rewarded);
  Adopt(mine.ButtonParticle, particle);
  Adopt(mine.ColorCurrentTab, tabs);
}
}  // namespace

void WorkerManager::JoinHud() {
  UIManager* ui = UIManager::Of();
  if (!ui) return;
  Adopt(HRPanel, ui->HRPanel);
  Adopt(HRPanelCloseButton, ui->HRPanelCloseButton);
  Adopt(HireEmployeePanel, ui->HireEmployeePanel);
  Adopt(WorkerHireMeFreePanel, ui->WorkerHireMeFreePanel);
  Adopt(HireMeCharacter, ui->HireMeCharacter);
  Adopt(SpeedTrack, ui->WorkerMovementSpeedPriceText, ui->WorkerSpeedButton, ui->WorkerSpeedButtonRewarded,
        ui->WorkerSpeedButtonParticle, ui->ColorCurrentTabForWorkerSpeed);
  Adopt(CapacityTrack, ui->WorkerCapacityPriceText, ui->WorkerCapacityButton,
        ui->WorkerCapacityButtonRewarded, ui->WorkerCapacityButtonParticle,
        ui->ColorCurrentTabForWorkerCapacity);
  Adopt(HireTrack, ui->WorkerHirePriceText, ui->WorkerHireButton, ui->WorkerHireButtonRewarded,
        ui->WorkerHireButtonParticle, ui->ColorCurrentTabForWorkerHire);
  ui->hireWorker = [self = Handle<WorkerManager>(this)] {
    if (WorkerManager* manager = self.get()) manager->HireWorker();
  };
}

void WorkerManager::OnDisable() {
  const int hired = HiredCount();
  for (int i = 0; i < hired; ++i) {
    if (const Entity* worker = AllWorkers[static_cast<std::size_t>(i)].get())
      GlobalData::SetWorkerPosition(*worker);
  }
}

Routine WorkerManager::CheckWorkersData() {
  co_await WaitForSeconds{kFirstCheckSeconds};
  WorkersUpgradeData.WorkerMoveSpeed.CurrentLevelUpgrade = StoredLevel(TrackKind::Speed);
  WorkersUpgradeData.WorkerCapacity.CurrentLevelUpgrade = StoredLevel(TrackKind::Capacity);
  const int hired = HiredCount();
  for (int i = 0; i < hired; ++i) {
    BringIn(i, false, false);
    co_await WaitForSeconds{kBetweenWorkersSeconds};
  }
  UpdateTabsForWorkerSpeedNCapacity();
}

// ---------------------------------------------------------------- counts

int WorkerManager::HireableCount() const {
  return static_cast<int>(std::min(AllWorkers.size(), WorkerPrice.size()));
}

int WorkerManager::HiredCount() const {
  return std::clamp(GlobalData::WorkersUnlocked(), 0, HireableCount());
}

Worker* WorkerManager::WorkerAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= AllWorkers.size()) return nullptr;
  Entity* e = AllWorkers[static_cast<std::size_t>(index)].get();
  return e ? e->GetComponent<Worker>() : nullptr;
}

bool WorkerManager::IsAnyWorkerNotAtTables() const {
  const int hired = HiredCount();
  if (hired >= kHireCharacterUntil) return true;
  for (int i = 0; i < hired; ++i) {
    const Worker* worker = WorkerAt(i);
    if (worker && worker->State == Helper::WorkerState::OnTable) return false;
  }
  return true;
}

bool WorkerManager::NextHireIsFree() const {
  const int n = HiredCount();
  return n < HireableCount() && WorkerPrice[static_cast<std::size_t>(n)] == 0;
}

void WorkerManager::ShowHireCharacterWhileFew() {
  SetShown(HireMeCharacter, HiredCount() < kHireCharacterUntil);
}

// ---------------------------------------------------------------- levels

Helper::UpgradeInfo& WorkerManager::Info(TrackKind kind) {
  return kind == TrackKind::Speed ? WorkersUpgradeData.WorkerMoveSpeed : WorkersUpgradeData.WorkerCapacity;
}

StaffPanelTrack& WorkerManager::Panel(TrackKind kind) {
  return kind == TrackKind::Speed ? SpeedTrack : CapacityTrack;
}

int WorkerManager::StoredLevel(TrackKind kind) {
  return kind == TrackKind::Speed ? GlobalData::WorkerMovementSpeed() : GlobalData::WorkerCapacity();
}

int WorkerManager::MaxLevel(TrackKind kind) {
  const Helper::UpgradeInfo& info = Info(kind);
  const int lastInTable = static_cast<int>(info.UpgradeElement.size()) - 1;
  return std::max(0, std::min(info.MaxLevelUpgrade, lastInTable));
}

const Helper::Upgrade* WorkerManager::Level(TrackKind kind, int level) {
  const Helper::UpgradeInfo& info = Info(kind);
  if (level < 0 || static_cast<std::size_t>(level) >= info.UpgradeElement.size()) return nullptr;
  return &info.UpgradeElement[static_cast<std::size_t>(level)];
}

void WorkerManager::ApplyLevel(Worker& worker) {
  // A stored level past the table (a damaged store) works at the last level there is.
  const Helper::UpgradeInfo& capacity = WorkersUpgradeData.WorkerCapacity;
  if (const Helper::Upgrade* level = Level(
          TrackKind::Capacity, std::clamp(capacity.CurrentLevelUpgrade, 0, MaxLevel(TrackKind::Capacity)))) {
    worker.MaxStack = static_cast<int>(level->UpgradeValue);
  }
  const Helper::UpgradeInfo& speed = WorkersUpgradeData.WorkerMoveSpeed;
  if (const Helper::Upgrade* level =
          Level(TrackKind::Speed, std::clamp(speed.CurrentLevelUpgrade, 0, MaxLevel(TrackKind::Speed)))) {
    if (NavAgent* agent = worker.agent.get()) agent->speed = level->UpgradeValue;
  }
}

void WorkerManager::ApplyLevelToHired() {
  const int hired = HiredCount();
  for (int i = 0; i < hired; ++i) {
    if (Worker* worker = WorkerAt(i)) ApplyLevel(*worker);
  }
}

void WorkerManager::UpdateTabsForWorkerSpeedNCapacity() {
  const int speed = GlobalData::WorkerMovementSpeed();
  for (int i = 0; i < speed; ++i) ShowTab(SpeedTrack, i);
  const int capacity = GlobalData::WorkerCapacity();
  for (int i = 0; i < capacity; ++i) ShowTab(CapacityTrack, i);
}

// ---------------------------------------------------------------- hiring

void WorkerManager::BringIn(int index, bool atHireSpot, bool firstMove) {
  Entity* e = index >= 0 && static_cast<std::size_t>(index) < AllWorkers.size()
                  ? AllWorkers[static_cast<std::size_t>(index)].get()
                  : nullptr;
  if (!e) {
    Log::Error("WorkerManager " + entity().Path() + ": no worker entity for hire " + std::to_string(index));
    ShowTab(HireTrack, index);
    return;
  }
  if (atHireSpot) {
    if (const Entity* spot = HireMeCharacter.get()) {
      const glm::vec3 at = spot->transform().position();
      e->transform().SetPosition(at);
      if (Worker* worker = e->GetComponent<Worker>()) {
        if (NavAgent* agent = worker->agent.get()) agent->Warp(at);
      }
    }
  }
  e->SetActive(true);
  if (Worker* worker = e->GetComponent<Worker>()) {
    if (!worker->HRRoom) worker->HRRoom = HRRoom;
    ApplyLevel(*worker);
    if (firstMove) {
      worker->MakeFirstMove();
    } else {
      worker->MakeDecision();
    }
  }
  ShowTab(HireTrack, index);
}

void WorkerManager::Celebrate(StaffPanelTrack& track) {
  ProgressTutorial();
  SoundManager::Instance(world()).PlayOnce(std::string(kUnlockSound));
  if (HudSparkles* particle = track.ButtonParticle.get()) particle->Play();
}

void WorkerManager::ReportHire(const std::string& story) {
  if (ServicesConnection* services = ServicesConnection::instance.get()) services->Buy_Worker(story);
  if (AnalyticsMediator* analytics = AnalyticsMediator::instance.get())
    analytics->LogGA_Event_Complete("", story);
}

void WorkerManager::HireWorker() { Hire(false); }

void WorkerManager::HireWorkerRewarded() { Hire(true); }

void WorkerManager::Hire(bool rewarded) {
  const int n = HiredCount();
  if (n >= HireableCount()) return;  // every worker is hired
  const int price = WorkerPrice[static_cast<std::size_t>(n)];
  if (!rewarded) {
    if (GlobalData::Cash() < price) return;
    ProgressTutorial();
    if (price > 0) GlobalEvents::InvokeCoinReduction(CurrencyTypes::Cash, price);
    SoundManager::Instance(world()).PlayOnce(std::string(kUnlockSound));
    if (HudSparkles* particle = HireTrack.ButtonParticle.get()) particle->Play();
    SetShown(HireMeCharacter, n < kHireCharacterUntil);
    ReportHire("Hire_Worker_" + std::to_string(n));
    const bool freePanel = Shown(WorkerHireMeFreePanel);
    if (freePanel) SetShown(HireMeCharacter, false);
    // Shown at the hire character's spot, the new worker starts with fruit work.
    BringIn(n, freePanel, freePanel);
  } else {
    Celebrate(HireTrack);
    ReportHire("Hire_Worker_Rewarded" + std::to_string(n));
    BringIn(n, Shown(HireEmployeePanel), false);
  }
  GlobalData::SetWorkersUnlocked(n + 1);
  UpdatePriceText();
  if (rewarded) SetShown(HireMeCharacter, false);
  SetShown(HireEmployeePanel, false);
  if (!rewarded) SetShown(WorkerHireMeFreePanel, false);
}

// ---------------------------------------------------------------- upgrades

void WorkerManager::UpdateWorkerMovementSpeed() { Upgrade(TrackKind::Speed, false); }
void WorkerManager::UpdateWorkerMovementSpeedRewarded() { Upgrade(TrackKind::Speed, true); }
void WorkerManager::UpdateWorkerCapacity() { Upgrade(TrackKind::Capacity, false); }
void WorkerManager::UpdateWorkerCapacityRewarded() { Upgrade(TrackKind::Capacity, true); }

void WorkerManager::Upgrade(TrackKind kind, bool rewarded) {
  Helper::UpgradeInfo& info = Info(kind);
  const int level = StoredLevel(kind);
  // A reward arriving at the last level (its buttons are off there) has no level to give.
  if (level >= MaxLevel(kind)) return;
  const Helper::Upgrade* next = Level(kind, level + 1);
  if (!next) return;
  const int price = next->UpgradePrice;
  if (!rewarded && GlobalData::Cash() < price) return;
  const int reached = level + 1;
  if (kind == TrackKind::Speed) {
    GlobalData::SetWorkerMovementSpeed(reached);
  } else {
    GlobalData::SetWorkerCapacity(reached);
  }
  info.CurrentLevelUpgrade = reached;
  if (!rewarded && price > 0) GlobalEvents::InvokeCoinReduction(CurrencyTypes::Cash, price);
  Celebrate(Panel(kind));
  const std::string story = kind == TrackKind::Speed ? (rewarded ? "Speed_Rewarded" : "Speed_") : "Capacity_";
  ReportHire(story + std::to_string(reached));
  ApplyLevelToHired();
  ShowTab(Panel(kind), level);
  UpdatePriceText();
}

// ---------------------------------------------------------------- the panel

void WorkerManager::UpdateTrackPrice(TrackKind kind) {
  StaffPanelTrack& track = Panel(kind);
  const int level = StoredLevel(kind);
  const Helper::Upgrade* next = level < MaxLevel(kind) ? Level(kind, level + 1) : nullptr;
  if (!next) {
    SetInteractable(track.Button, false);
    SetInteractable(track.ButtonRewarded, false);
    SetText(track.PriceText, kMaxLabel);
    return;
  }
  SetText(track.PriceText, PriceLabel(next->UpgradePrice));
}

void WorkerManager::UpdatePriceText() {
  UpdateTrackPrice(TrackKind::Speed);
  UpdateTrackPrice(TrackKind::Capacity);
  const int n = HiredCount();
  if (n < HireableCount()) {
    const int price = WorkerPrice[static_cast<std::size_t>(n)];
    SetText(HireTrack.PriceText, PriceLabel(price));
    if (price == 0) {
      // A free hire must be taken.
      SetInteractable(HireTrack.ButtonRewarded, false);
      SetShown(HRPanelCloseButton, false);
    }
  } else {
    SetInteractable(HireTrack.Button, false);
    SetInteractable(HireTrack.ButtonRewarded, false);
    SetText(HireTrack.PriceText, kMaxLabel);
  }
  CheckCashAvaialable();
}

void WorkerManager::TrackButtons(TrackKind kind, int cash) {
  const int level = StoredLevel(kind);
  const Helper::Upgrade* next = level < MaxLevel(kind) ? Level(kind, level + 1) : nullptr;
  if (!next) return;  // "MAX": both stay off
  StaffPanelTrack& track = Panel(kind);
  SetInteractable(track.Button, cash >= next->UpgradePrice);
  SetInteractable(track.ButtonRewarded, true);
}

void WorkerManager::HireButtons(int cash) {
  const int n = HiredCount();
  if (n >= HireableCount()) return;
  const int price = WorkerPrice[static_cast<std::size_t>(n)];
  SetInteractable(HireTrack.Button, cash >= price);
  const bool free = price == 0;
  SetInteractable(HireTrack.ButtonRewarded, !free);
  SetShown(HRPanelCloseButton, !free);
}

void WorkerManager::CheckCashAvaialable() {
  const int cash = GlobalData::Cash();
  HireButtons(cash);
  if (HiredCount() == 0) {
    for (StaffPanelTrack* track : {&SpeedTrack, &CapacityTrack}) {
      SetInteractable(track->Button, false);
      SetInteractable(track->ButtonRewarded, false);
    }
    return;
  }
  TrackButtons(TrackKind::Speed, cash);
  TrackButtons(TrackKind::Capacity, cash);
  const int map = MapScenes::MapIndex();
  if ((map == MapScenes::kJuiceMapIndex || map == MapScenes::kFruitMapIndex) &&
      GlobalData::WorkerTutorial() == 0) {
    GlobalData::SetWorkerTutorial(1);
    if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->MakeGameFlow();
  }
}

}  // namespace freshstand
