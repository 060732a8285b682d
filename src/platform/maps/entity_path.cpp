/*
 * Splits a path at its slashes in one pass, counting the leading ".." segments and collecting the
 * names after them: "../../Door" gives relative, up 2 and the name "Door".
 */
#include "platform/maps/entity_path.hpp"

#include "platform/maps/field_codec.hpp"

namespace freshstand {

bool ParseEntityPath(std::string_view text, EntityPath& out, std::string& error) {
  out = EntityPath{};
  bool inNames = false;
  std::size_t start = 0;
  // start may equal the size, for empty text or after a final slash; the empty segment found there
  // is what gets "a/" refused.
  while (start <= text.size()) {
    const std::size_t slash = text.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? text.size() : slash;
    const std::string_view segment = text.substr(start, end - start);
    if (segment.empty()) {
      error = "malformed entity path " + Quote(text) + " (empty name)";
      return false;
    }
    if (segment == "." || segment == "..") {
      // A "." is accepted only as the very first segment, while ".." may follow "." or another
      // "..".
      if (inNames || (segment == "." && out.relative)) {
        error = "malformed entity path " + Quote(text) + " (\".\" and \"..\" only lead a path)";
        return false;
      }
      out.relative = true;
      if (segment == "..") ++out.up;
    } else {
      inNames = true;
      out.names.push_back(segment);
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

}  // namespace freshstand
