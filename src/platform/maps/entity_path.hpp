#pragma once
// Entity paths as map files write references:
//   "Shop/Counter1/GeneratePoint"   from a root of the map
//   "./Visual", "."                 from the entity that holds the field
//   "../Sibling", "../../Door"      from its parent, grandparent, ...
// Names are matched exactly; among siblings of one name the first is taken.

#include <string>
#include <string_view>
#include <vector>

namespace freshstand {

struct EntityPath {
  bool relative = false;
  int up = 0;                           // leading ".." segments
  std::vector<std::string_view> names;  // views into the parsed text
};

// False for a malformed path ("a//b", "a/", "a/../b"); `error` then says why.
bool ParseEntityPath(std::string_view text, EntityPath& out, std::string& error);

}  // namespace freshstand
