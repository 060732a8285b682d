/*
 * Ties the services to one world: it finds or creates their component, hands them the world,
 * folder and map name, and drives them from the frame update. Update uses unscaled time, so
 * answers and ads keep going when game time is slowed or stopped.
 */
#include "platform/services/offline_services.hpp"

#include "platform/log/log.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

OfflineServices::OfflineServices() {
  // Goes through mapName() at each event, so a map source set or replaced later is picked up
  // without wiring analytics again.
  analytics_.SetMapSource([this] { return mapName(); });
}

// Looks for the named root first, then for the component anywhere in the world, and creates one
// only when both fail, so repeated calls share one set.
OfflineServices& OfflineServices::Of(World& world) {
  constexpr const char* kRootName = "Services";
  if (Entity* root = world.FindRoot(kRootName)) {
    if (auto* services = root->GetComponent<OfflineServices>()) return *services;
  }
  if (auto* services = world.FindComponent<OfflineServices>(true)) return *services;
  Entity& root = world.CreateEntityInScene(kRootName, kPersistentScene);
  return root.AddComponent<OfflineServices>();
}

void OfflineServices::Awake() {
  review_.SetWorld(&world());
  ads_.SetWorld(&world());
  queue_.Run(world().time().unscaledTime);  // only sets the clock: nothing is posted yet
}

void OfflineServices::SetDataFolder(std::filesystem::path folder) {
  dataFolder_ = std::move(folder);
  hasDataFolder_ = true;
  analytics_.SetFolder(dataFolder_);
  remoteConfig_.SetFolder(dataFolder_);
}

void OfflineServices::SetMapSource(std::function<int()> index, std::function<std::string()> name) {
  mapIndex_ = std::move(index);
  mapName_ = std::move(name);
}

void OfflineServices::OpenNetworkSettings() {
  ++networkSettingsRequests_;
  if (networkSettings_) {
    networkSettings_();
    return;
  }
  if (!saidNoNetworkSettings_) {
    saidNoNetworkSettings_ = true;
    Log::Info("Services: this desktop has no network picker to open; use the system's own settings");
  }
}

void OfflineServices::Update() {
  const double now = world().time().unscaledTime;
  queue_.Run(now);
  ads_.Update(now);
}

void OfflineServices::OnApplicationPause(bool paused) {
  ads_.ReportAppState(paused ? AppState::Background : AppState::Foreground);
}

}  // namespace freshstand
