#pragma once
// The shared plain records. Fields are public and zero unless stated, and keep
// the names map data uses for them.

#include <string>
#include <vector>

#include "core/helper_enums.hpp"
#include "core/object_template.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Helper {

// One currency balance.
struct Currency {
  Helper::CurrencyTypes CurrencyTypes = Helper::CurrencyTypes::Cash;
  int CurrencyAmount = 0;
};

// One level of an upgradable property: its price and the property's value there.
struct Upgrade {
  int UpgradePrice = 0;
  float UpgradeValue = 0;
};

// One upgradable property: the level in use and the table of levels, indexed by level.
struct UpgradeInfo {
  int CurrentLevelUpgrade = 0;
  int MaxLevelUpgrade = 0;
  std::vector<Upgrade> UpgradeElement;
};

// Which template makes an item of a kind.
struct ItemData {
  ItemType Type = ItemType::Money;
  ObjectTemplate TypePrefsb;
};

// One machine upgrade level.
struct MachineUpgrade {
  float UpgradeTime = 0;
  int UpgradeValue = 0;
  int Price = 0;
};

// A machine's output limit, its current output count and its upgrade table.
struct MachineData {
  int MaxItemProduced = 0;
  int CurrentItemProcduced = 0;
  int CurrentUpgradeLevel = 0;
  int MaxUpgradeLevel = 0;
  std::vector<MachineUpgrade> MachineUpgrades;
};

// One chair of a dining table: the yaw a seated customer takes and the chair's resting yaw.
struct Chairs {
  Handle<Entity> Chair;
  bool isEmpty = false;
  float RotationAtY = 0;
  float DefaultAtY = 0;
};

// One tutorial step.
struct GameFlow {
  Handle<Entity> Object;
  bool isMessageShow = false;
  std::string Description;
  bool isCameraFocus = false;
  float OffsetAtX = 0;
  float OffsetAtZ = 0;
  float TimeDelayToStart = 0;
  bool isSkip = false;
  bool isArrow = false;
  int NumberOfStepToMoveForward = 0;
};

// One point of a couple's walk.
struct CoupleWayPoint {
  Handle<Entity> Point;
  float timeToTravel = 0;
  float timeToRotate = 0;
};

// One entry of the map-selection panel. The picture is named by its image
// asset; the button is the HUD element's entity.
struct MapPanelData {
  std::string MapName;
  std::string MapIconImage;
  Handle<Entity> MapButton;
};

}  // namespace freshstand::Helper
