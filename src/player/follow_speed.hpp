#pragma once
// How fast the carried tower's tip follows the character while the player
// steers, by station family. The acting station sets it after every item it
// gives to or takes from the player: more items make the tower trail further
// behind (a lower rate).

namespace freshstand::FollowSpeed {

// Machines, fruit trees, fruit crate collection, counters, the couple, the
// delivery boy and the special table, from the player's item count after the
// transfer.
float ForStations(int stackCount);
// The package pickup, whatever the count.
float ForPackagePickup();
// Garbage collection from tables, from the number of items on the carry stack.
float ForGarbageCollection(int itemsOnStack);

}  // namespace freshstand::FollowSpeed
