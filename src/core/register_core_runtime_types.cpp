/*
 * Ties the names used in map files to the C++ types and members of the map runtime and the
 * start-up, so that map data can fill those components. RegisterCoreRuntimeTypes is the way in and
 * hands one registry to three helpers in turn; nothing is kept here, so every declaration lands in
 * that registry. Each Field call pairs a text key with a member pointer. Renaming a member touches
 * only the pointer, while changing a key also means changing the maps that use it.
 */
#include "core/register_core_runtime_types.hpp"

#include "core/ads_manager.hpp"
#include "core/map/data_handler.hpp"
#include "core/map/game_manager.hpp"
#include "core/map/instance_manager.hpp"
#include "core/map/map_hud_fields.hpp"
#include "core/profilers.hpp"
#include "core/startup/bootstrap.hpp"
#include "core/startup/initializable.hpp"
#include "core/startup/load_environment_theme.hpp"
#include "core/startup/save_system.hpp"
#include "core/startup/splash_screen.hpp"
#include "platform/maps/type_registry.hpp"

namespace freshstand {

namespace {

void RegisterMapManager(TypeRegistry& r) {
  // The builder is held in a variable because MapHudFields takes it to declare the fields; a new
  // MapHud field belongs there, not here.
  auto hud = r.Component<MapHud>("MapHud");
  MapHudFields(hud);
  // StoreManager is registered with the stations, whose classes its fields name.
  r.Component<InstanceManager>("InstanceManager")
      .Field("playerProfiler", &InstanceManager::playerProfiler)
      .Field("currencyProfiler", &InstanceManager::currencyProfiler)
      .Field("uIManager", &InstanceManager::uIManager)
      .Field("storeManager", &InstanceManager::storeManager);
  r.Component<GameManager>("GameManager")
      .Field("AdsTimeInSec", &GameManager::AdsTimeInSec)
      .Field("TimeForIndicateInterAds", &GameManager::TimeForIndicateInterAds)
      .Field("cashText", &GameManager::cashText);
  r.Component<DataHandler>("DataHandler").Field("Items", &DataHandler::Items);
}

void RegisterStartup(TypeRegistry& r) {
  // These pairs are written by hand, so an enumerator added to LoadingBar also needs its own pair
  // here before the registry has a name for it.
  r.Enum<LoadingBar>("LoadingBar", {{"Slider", LoadingBar::Slider}, {"Image", LoadingBar::Image}});
  r.Component<SplashScreen>("SplashScreen")
      .Field("LoadingBarSlider", &SplashScreen::LoadingBarSlider)
      .Field("LoadingText", &SplashScreen::LoadingText)
      .Field("_LoadingBar", &SplashScreen::_LoadingBar)
      .Field("remoteConfigTimeout", &SplashScreen::remoteConfigTimeout);
  r.Record<ObjectsClass>("ObjectsClass").Field("_Objects", &ObjectsClass::_Objects);
  r.Component<LoadEnvironmentTheme>("LoadEnvironmentTheme")
      .Field("Environments", &LoadEnvironmentTheme::Environments)
      .Field("Tables", &LoadEnvironmentTheme::Tables)
      .Field("Machines", &LoadEnvironmentTheme::Machines)
      .Field("Counters", &LoadEnvironmentTheme::Counters)
      .Field("Chairs", &LoadEnvironmentTheme::Chairs)
      .Field("Managements", &LoadEnvironmentTheme::Managements)
      .Field("Doors", &LoadEnvironmentTheme::Doors)
      .Field("Trashes", &LoadEnvironmentTheme::Trashes);

  using Quenholt::Initializable;
  using Ravelin::Scripts::Systems::Bootstrap;
  // Only the interface's type and name are declared; this entry gives it no fields.
  r.Abstract<Initializable>("Initializable");
  r.Component<Bootstrap>("Bootstrap")
      .Field("_scriptsToInitializeOnAwake", &Bootstrap::_scriptsToInitializeOnAwake)
      .Field("_scriptsToInitializeOnStart", &Bootstrap::_scriptsToInitializeOnStart);
  r.Component<Quenholt::SaveSystem>("SaveSystem");
}

void RegisterServiceStandIns(TypeRegistry& r) { r.Abstract<AdsManager>("AdsManager"); }

}  // namespace

void RegisterCoreRuntimeTypes(TypeRegistry& registry) {
  // The maps' floors, decorations and cameras use the engine's look types;
  // they are registered here as long as the game's registry lacks them.
  RegisterMapManager(registry);
  RegisterStartup(registry);
  RegisterServiceStandIns(registry);
}

}  // namespace freshstand
