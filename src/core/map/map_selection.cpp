// The HUD's map selection: the map panel with one button per map, the enter
// panel that offers the chosen map, and the change of map; also the HUD's
// interstitial button and the quit answer.

#include <string>

#include "core/ads_manager.hpp"
#include "core/global_data.hpp"
#include "core/map/map_hud.hpp"
#include "core/map/map_scenes.hpp"
#include "platform/log/log.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// The second map's entry: the one the juice map's tutorial leads to.
constexpr std::size_t kSecondMapEntry = 1;

HudButton* ButtonOf(const Helper::MapPanelData& entry) {
  Entity* button = entry.MapButton.get();
  return button ? button->GetComponent<HudButton>() : nullptr;
}

void SetShown(const Handle<Entity>& panel, bool shown) {
  if (Entity* p = panel.get()) p->SetActive(shown);
}
}  // namespace

void MapHud::WireMapPanelButtons() {
  // The listeners hold a handle instead of `this`, so a click that arrives after the HUD is gone
  // finds null and does nothing.
  const Handle<MapHud> self(this);
  if (HudButton* open = MapPanelButton.get()) {
    open->onClick.AddListener([self] {
      MapHud* hud = self.get();
      if (!hud) return;
      SetShown(hud->MapPanel, true);
      hud->OpenMapPanelSetting();
    });
  }
  if (HudButton* close = CloseButtonForMap.get()) {
    close->onClick.AddListener([self] {
      if (MapHud* hud = self.get()) {
        // The enter panel closes along with the map panel, so the offer is not left open on its
        // own.
        SetShown(hud->EnterMapPanel, false);
        SetShown(hud->MapPanel, false);
      }
    });
  }
  if (HudButton* close = CloseButtonForMapEnter.get()) {
    close->onClick.AddListener([self] {
      if (MapHud* hud = self.get()) SetShown(hud->EnterMapPanel, false);
    });
  }
}

void MapHud::OpenMapPanelSetting() {
  const Handle<MapHud> self(this);
  // The tutorial request is used up here: it counts for this opening only, and the next press of
  // the map button takes the normal path.
  const bool tutorial = isMapTutorial;
  isMapTutorial = false;
  for (std::size_t i = 0; i < MapsPanelData.size(); ++i) {
    HudButton* button = ButtonOf(MapsPanelData[i]);
    if (!button) continue;
    const int index = static_cast<int>(i) + 1;
    // Replaced, not added, because this runs at each opening; added listeners would pile up and
    // one click would call UpdateCurrentMap several times.
    button->onClick.Replace([self, index] {
      if (MapHud* hud = self.get()) hud->UpdateCurrentMap(index);
    });
    // This disables the second map's button too, so enabling it again has to wait until after the
    // loop.
    if (tutorial) button->interactable = false;
  }
  // Stays null when the map lists fewer than two entries or the entry has no button.
  HudButton* second =
      MapsPanelData.size() > kSecondMapEntry ? ButtonOf(MapsPanelData[kSecondMapEntry]) : nullptr;
  if (tutorial) {
    if (second) second->interactable = true;
    SetShown(MapTutorialHand, true);
    return;
  }
  if (second) second->interactable = GlobalData::ReadBool(GlobalData::OnMap(GlobalDataKeys::kMapTutorial));
}

void MapHud::UpdateCurrentMap(int index) {
  // Indexes start at 1: with three entries, 1 to 3 pass. The lower bound is tested first, so a
  // negative index never reaches the unsigned cast.
  if (index < 1 || static_cast<std::size_t>(index) > MapsPanelData.size()) {
    Log::Error("MapHud: no map panel entry for map " + std::to_string(index));
    return;
  }
  // A visible hand marks the first choice after a tutorial opening. Hiding it below keeps later
  // choices from typing the text again.
  if (Entity* hand = MapTutorialHand.get(); hand && hand->activeSelf()) {
    if (HudText* text = TextNewMapForMapEnter.get()) {
      // Emptied first, so the old text does not stay until the tween's first write.
      text->text.clear();
      const Handle<HudText> target(text);
      world().tweens().Text(
          kNewMapText, kNewMapTextSeconds,
          [target](const std::string& typed) {
            if (HudText* t = target.get()) t->text = typed;
          },
          Handle<Object>(text));
    }
    hand->SetActive(false);
  }
  SetShown(EnterMapPanel, true);
  const Helper::MapPanelData& entry = MapsPanelData[static_cast<std::size_t>(index) - 1];
  if (HudText* name = MapNameText.get()) name->text = entry.MapName;
  if (HudImage* icon = MapIconImage.get()) icon->sprite = entry.MapIconImage;
  CurrentMapToGo = index;
  if (HudButton* enter = EnterButton.get()) {
    // Each choice replaces the previous listener, so Enter loads only the map chosen last. The
    // index is captured by value and does not depend on CurrentMapToGo.
    enter->onClick.Replace([self = Handle<MapHud>(this), index] {
      if (MapHud* hud = self.get()) hud->OnChangeMap(index);
    });
  }
}

void MapHud::OnChangeMap(int SceneIndex) {
  // Reloading the active map would restart it, so choosing it only closes the panels.
  if (SceneIndex == MapScenes::MapIndex()) {
    SetShown(MapPanel, false);
    SetShown(EnterMapPanel, false);
    return;
  }
  if (SceneIndex == MapScenes::kIceCreamMapIndex) {
    SetShown(AnimatedScreen, true);
    // The loading screen's bar fills while it waits.
    if (Entity* screen = AnimatedScreen.get();
        HudImage* bar = screen ? screen->GetComponentInChildren<HudImage>() : nullptr) {
      // Emptied before the tween starts, so the bar does not show an earlier fill. The tween lasts
      // as long as the load delay below, which keeps the two in step.
      bar->SetFillAmount(0.f);
      const Handle<HudImage> target(bar);
      world().tweens().Value(
          0.f, 1.f, kAnimatedLoadDelay,
          [target](float fill) {
            if (HudImage* b = target.get()) b->SetFillAmount(fill);
          },
          Handle<Object>(bar));
    }
    Log::Info("Scene is Loading");
    // Tied to this HUD: if the HUD goes away during the wait, the load is dropped with it. The
    // lambda captures only the scene index, so it needs no handle.
    world().tweens().DelayedCall(
        kAnimatedLoadDelay, [SceneIndex] { MapScenes::LoadScene(SceneIndex); }, false, Handle<Object>(this));
    return;
  }
  MapScenes::LoadScene(SceneIndex);
}

void MapHud::ShowInterAds() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowInteresAd();
}

void MapHud::OnQuitYes() { world().RequestQuit(); }

}  // namespace freshstand
