#pragma once
// Registers the platform-service components for map data: ServicesConnection,
// AnalyticsMediator, RemoteConfiguration, VibrationExample, AppRating,
// WiFiChecker and ImmersiveModeController.

namespace freshstand {

class TypeRegistry;

void RegisterServicesTypes(TypeRegistry& registry);

}  // namespace freshstand
