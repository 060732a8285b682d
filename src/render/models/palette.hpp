#pragma once
// The colours of the game, as a C++ table (sRGB). Furniture, stations and the
// floor take their colours from one of three shop themes, chosen by a model's
// `variant`: 0 "Sunny" (cream, orange and warm wood, the default), 1 "Mint"
// (white, teal and pale wood), 2 "Berry" (blush pink, plum and white). Goods,
// fruit, characters and vehicles have fixed colours listed here too, so that
// the whole game can be retuned in one place.

#include <cstdint>
#include <glm/glm.hpp>

namespace freshstand::render {

struct Theme {
  std::uint32_t floorA, floorB, floorGrout;
  std::uint32_t wall, wallTrim, baseboard;
  std::uint32_t wood, woodDark;
  std::uint32_t tableTop, tableLeg;
  std::uint32_t chairSeat, chairFrame;
  std::uint32_t counterBody, counterTop, counterStripe;
  std::uint32_t juiceBody, juiceTrim;
  std::uint32_t iceBody, iceTrim;
  std::uint32_t washBody, washTrim;
  std::uint32_t bin, binLid;
  std::uint32_t doorFrame, awning, awningStripe;
  std::uint32_t shelf, plantPot;
};

inline constexpr int kThemeCount = 3;
// The theme of a variant; any variant maps to one (they wrap).
const Theme& ThemeFor(int variant);

namespace colours {
// Fruit and goods.
inline constexpr std::uint32_t kOrange = 0xFF9A1F, kOrangeDark = 0xF07A0A, kLeaf = 0x4CBF3A,
                               kLeafDark = 0x2E9A35;
inline constexpr std::uint32_t kStrawberry = 0xF2334B, kStrawberryDark = 0xC81E3A, kSeed = 0xFFE08A;
inline constexpr std::uint32_t kOrangeJuice = 0xFFA51E, kStrawberryJuice = 0xFF4E72, kEmptyCup = 0xEAF3F8;
inline constexpr std::uint32_t kCupWhite = 0xFFFFFF, kStrawRed = 0xFF4D5E;
inline constexpr std::uint32_t kCardboard = 0xD9A25F, kCardboardDark = 0xB98143, kTape = 0xF0D39A;
inline constexpr std::uint32_t kNoteGreen = 0x5CC45A, kNoteDark = 0x2F9046, kNoteLight = 0xA6E69A;
inline constexpr std::uint32_t kWaffle = 0xE9B062, kWaffleDark = 0xC98A3E;
inline constexpr std::uint32_t kScoopPink = 0xFF8FB8, kScoopVanilla = 0xFFF1C9, kScoopChoco = 0x8B5A3C;
inline constexpr std::uint32_t kScoopMint = 0x9BF0D2, kCherry = 0xE8243C;
// Trees and plants.
inline constexpr std::uint32_t kTrunk = 0x9A6238, kTrunkDark = 0x7A4A28, kCanopy = 0x59C143,
                               kCanopyLight = 0x7ED957;
inline constexpr std::uint32_t kCanopyDark = 0x3FA33A, kBush = 0x3DAE4A, kFlowerWhite = 0xFFF6E8,
                               kSoil = 0x8A5A3A;
inline constexpr std::uint32_t kGrass = 0x8CD65A, kGrassDark = 0x72C24A;
// Metal, glass and machines.
inline constexpr std::uint32_t kSteel = 0xC9D3DC, kSteelDark = 0x8C99A6, kRubber = 0x3A3D46,
                               kGlass = 0xA8E4FF;
inline constexpr std::uint32_t kGlassDark = 0x6FC3EC, kScreen = 0x7CF0C8, kWater = 0x6ED3FF, kFoam = 0xF4FCFF;
inline constexpr std::uint32_t kBulb = 0xFFF0A8, kHeadlight = 0xFFF6C8, kTaillight = 0xFF5048;
// Floors outside.
inline constexpr std::uint32_t kAsphalt = 0x5B6270, kRoadLine = 0xFFF2C2, kCarpet = 0xE63946,
                               kGold = 0xFFC93C;
// Price pads.
inline constexpr std::uint32_t kPadRim = 0xFFFFFF, kPadEmpty = 0x2F6F8F, kPadFill = 0x6BE36B;
// People.
inline constexpr std::uint32_t kSkinLight = 0xFFD3B0, kSkinMedium = 0xE9AE83, kSkinTan = 0xC98A5E,
                               kSkinDeep = 0x8E5B3E;
inline constexpr std::uint32_t kEye = 0x2B2735, kBlush = 0xFF9AA2, kShoe = 0x3B3F4C, kSole = 0xFFFFFF;
}  // namespace colours

}  // namespace freshstand::render
