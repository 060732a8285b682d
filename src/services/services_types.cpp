/*
 * Tells the type registry which service components map data may create and which of their members
 * it may fill. Each entry ties a text name to a member pointer, so the strings are part of the map
 * data's format: a member can be renamed in C++ as long as its string stays.
 */
#include "services/services_types.hpp"

#include "core/map/instance_manager.hpp"
#include "platform/maps/type_registry.hpp"
#include "services/analytics_mediator.hpp"
#include "services/app_rating.hpp"
#include "services/immersive_mode_controller.hpp"
#include "services/mediation_manager.hpp"
#include "services/remote_configuration.hpp"
#include "services/services_connection.hpp"
#include "services/vibration_example.hpp"
#include "services/wifi_checker.hpp"

namespace freshstand {

// Call this after the core types are registered: the "vibrationManager" field is added to
// InstanceManager only if the registry already knows that type. Without the field a map cannot
// name its vibration manager, and VibrationExample::Awake fills the empty slot instead.
void RegisterServicesTypes(TypeRegistry& r) {
  r.Component<MediationNetworkManager>("MediationNetworkManager")
      .Field("fillRate", &MediationNetworkManager::fillRate)
      .Field("loadLatency", &MediationNetworkManager::loadLatency)
      .Field("loadTimeout", &MediationNetworkManager::loadTimeout)
      .Field("interstitialSeconds", &MediationNetworkManager::interstitialSeconds)
      .Field("rewardedSeconds", &MediationNetworkManager::rewardedSeconds)
      .Field("appOpenSeconds", &MediationNetworkManager::appOpenSeconds);
  r.Component<MediationManager>("MediationManager")
      .Field("AppOpenPanel", &MediationManager::AppOpenPanel)
      .Field("_AdoptiveBannerAdUnitId", &MediationManager::_AdoptiveBannerAdUnitId)
      .Field("_InterstitialAdUnitId", &MediationManager::_InterstitialAdUnitId)
      .Field("_RewardedAdUnitId", &MediationManager::_RewardedAdUnitId)
      .Field("_AppOpenAdUnitId_1", &MediationManager::_AppOpenAdUnitId_1)
      .Field("_AppOpenAdUnitId_2", &MediationManager::_AppOpenAdUnitId_2)
      .Field("_AppOpenAdUnitId_3", &MediationManager::_AppOpenAdUnitId_3);
  // The field stays registered so that map data holding "isOK" still finds a member to go to.
  r.Component<ServicesConnection>("ServicesConnection").Field("isOK", &ServicesConnection::isOK);
  r.Component<AnalyticsMediator>("AnalyticsMediator");
  r.Component<RemoteConfiguration>("RemoteConfiguration");
  r.Component<VibrationExample>("VibrationExample");
  // The map registry's haptics field, when the registry is registered (the core types).
  if (r.IsRegistered<InstanceManager>())
    r.MoreFields<InstanceManager>().Field("vibrationManager", &InstanceManager::vibrationManager);
  r.Component<AppRating>("AppRating")
      .Field("storeAddress", &AppRating::storeAddress)
      .Field("applicationId", &AppRating::applicationId);
  // Only the settings are exposed; the running state, `timer` and the check count, starts from its
  // defaults.
  r.Component<WiFiChecker>("WiFiChecker")
      .Field("PopupPanel", &WiFiChecker::PopupPanel)
      .Field("connectButton", &WiFiChecker::connectButton)
      .Field("a", &WiFiChecker::a);
  r.Component<ImmersiveModeController>("ImmersiveModeController");
}

}  // namespace freshstand
