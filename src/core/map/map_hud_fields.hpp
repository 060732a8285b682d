#pragma once
// The map HUD's fields as a map names them, for `MapHud` and for every HUD
// component built on it, so the two registrations cannot drift apart.

#include "core/map/map_hud.hpp"
#include "platform/maps/type_registry.hpp"

namespace freshstand {

template <class Hud>
FieldsBuilder<Hud>& MapHudFields(FieldsBuilder<Hud>& b) {
  return b.Field("CashText", &MapHud::CashText)
      .Field("DiamondText", &MapHud::DiamondText)
      .Field("CoinsText", &MapHud::CoinsText)
      .Field("IndicateInterTimerText", &MapHud::IndicateInterTimerText)
      .Field("FreeMovingItemPanel", &MapHud::FreeMovingItemPanel)
      .Field("MapPanel", &MapHud::MapPanel)
      .Field("EnterMapPanel", &MapHud::EnterMapPanel)
      .Field("EnterButton", &MapHud::EnterButton)
      .Field("MapIconImage", &MapHud::MapIconImage)
      .Field("MapNameText", &MapHud::MapNameText)
      .Field("MapsPanelData", &MapHud::MapsPanelData)
      .Field("MapTutorialHand", &MapHud::MapTutorialHand)
      .Field("AnimatedScreen", &MapHud::AnimatedScreen)
      .Field("CloseButtonForMap", &MapHud::CloseButtonForMap)
      .Field("CloseButtonForMapEnter", &MapHud::CloseButtonForMapEnter)
      .Field("TextNewMapForMapEnter", &MapHud::TextNewMapForMapEnter)
      .Field("MapPanelButton", &MapHud::MapPanelButton);
}

}  // namespace freshstand
