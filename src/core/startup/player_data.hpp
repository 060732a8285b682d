#pragma once
// The component kit's player record and its text form, the document stored
// under "data_key": one JSON object with the members in this order
//
//   {"Sounds":true,"Vibration":true,"ResourcesCounts":[],
//    "UnlockableItemsData":[{"Id":3,"IsUnlocked":true}],
//    "UpgradableItemsData":[{"Id":1,"UpgradeLevel":2}]}
//
// Reading accepts the members in any order, fills absent ones with their
// defaults and ignores unknown ones; a value of the wrong type makes the
// document unreadable.

#include <string>
#include <string_view>
#include <vector>

namespace freshstand::Ravelin::Scripts::Components {

struct UnlockableItemData {
  int Id = 0;
  bool IsUnlocked = false;
  friend bool operator==(const UnlockableItemData&, const UnlockableItemData&) = default;
};

struct UpgradableItemData {
  int Id = 0;
  int UpgradeLevel = 0;
  friend bool operator==(const UpgradableItemData&, const UpgradableItemData&) = default;
};

}  // namespace freshstand::Ravelin::Scripts::Components

namespace freshstand::Quenholt {

struct PlayerData {
  bool Sounds = true;
  bool Vibration = true;
  // One count per kit resource type; empty until the resources system fills it.
  std::vector<int> ResourcesCounts;
  std::vector<Ravelin::Scripts::Components::UnlockableItemData> UnlockableItemsData;
  std::vector<Ravelin::Scripts::Components::UpgradableItemData> UpgradableItemsData;

  friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

std::string PlayerDataToText(const PlayerData& data);
// False with `problem` ("UnlockableItemsData[1].Id: expected an integer, got \"a\"")
// when the text is not a readable record; `out` is then unchanged.
bool PlayerDataFromText(std::string_view text, PlayerData& out, std::string& problem);

}  // namespace freshstand::Quenholt
