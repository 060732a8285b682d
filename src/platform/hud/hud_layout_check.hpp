#pragma once
// Checks a laid-out HUD the way a player would look at it on a screen of any
// shape: nothing cut by the screen's edge, no two children of one entity
// lying over each other, no text too small to read. Tests of maps and panels
// call it after Hud::Layout for each screen they care about:
//
//   hud.Layout({720, 1280});
//   EXPECT_THAT(FindLayoutProblems(hud), IsEmpty());
//
// Elements left out: those that cover their whole parent (backdrops, the
// joystick's zone), those pinned to points of the world (keepInside off: the
// guidance arrow, markers over heads), and empty texts. One element wholly
// within a sibling is a label laid on it, not an overlap.

#include <string>
#include <vector>

namespace freshstand {

class Hud;

// The smallest text a player reads without effort, in screen pixels of the em.
inline constexpr float kMinReadableTextPixels = 12.f;
// Overlaps thinner than this (screen pixels) are rounding, not a fault.
inline constexpr float kOverlapSlackPixels = 1.f;

// One line per problem of the last layout, naming the elements by path.
std::vector<std::string> FindLayoutProblems(const Hud& hud, float minTextPixels = kMinReadableTextPixels);

}  // namespace freshstand
