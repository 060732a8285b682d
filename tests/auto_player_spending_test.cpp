// The built-in player's spending on a tiny shop: the tutorial asks for a pad
// of kTutorialPrice, at its current step or at the next one, and a cheaper
// pad off the tutorial's path lies in reach. The player buys the cheaper pad
// only when the tutorial's price is left in the wallet afterwards: walking
// to it, and standing on it where the tutorial sends it (the pointer then
// stays down, as a person's finger does).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "area_rig.hpp"
#include "autoplay/auto_player.hpp"
#include "core/global_data.hpp"

namespace freshstand {
namespace {

using Helper::AreaType;
using testing::AreaRig;
using testing::kAreaFrame;
using testing::kCashMap;

constexpr int kTutorialPrice = 50;
constexpr int kSidePrice = 20;
constexpr glm::vec3 kStart{0.f, 0.f, 0.f};
constexpr glm::vec3 kSidePadAt{0.f, 0.f, 4.f};  // in reach of the start

struct SpendingCase {
  const char* name;
  // The pad is asked for at the next step; the current step waits on the cheaper pad.
  bool askedNext;
  int cash;
  bool buysSidePad;
  bool buysTutorialPad;
};
void PrintTo(const SpendingCase& c, std::ostream* out) { *out << c.name; }

class AutoPlayerSpending : public ::testing::TestWithParam<SpendingCase> {
 protected:
  AutoPlayerSpending() {
    const SpendingCase& c = GetParam();
    rig.cash.StandAt(kStart);
    side.transform().SetPosition(kSidePadAt);
    testing::CashRig::MakeVolume(side);
    sideRoom.SetActive(false);
    sidePad.Type = AreaType::HR;  // no tutorial follow-up
    sidePad.Price = kSidePrice;
    sidePad.UnLockedObject = &sideRoom;
    // Asked now: the pad, then a last step at the start. Asked next: a step
    // whose spot lies on the cheaper pad and that never completes, then the pad.
    Entity* first = rig.flow.Steps[0].Object.get();
    Entity* second = rig.flow.Steps[1].Object.get();
    if (c.askedNext) {
      first->transform().SetPosition(kSidePadAt);
      rig.flow.Steps[1].Object = &rig.pad;
      rig.pad.SetActive(false);
    } else {
      rig.flow.Steps[0].Object = &rig.pad;
      second->transform().SetPosition(kStart);
    }
    GlobalData::SetCash(c.cash);
  }

  void Play(double seconds) {
    for (double t = 0; t < seconds; t += kAreaFrame) {
      player.Drive(world.input());
      world.Frame(kAreaFrame);
    }
  }

  PrefStore store;
  GlobalData::Binding binding{store, [] { return std::string(kCashMap); }};
  World world{3};
  AreaRig rig{world, AreaType::Machine, kTutorialPrice};
  Entity& side = world.CreateEntity("Workshop");
  Entity& sideRoom = world.CreateEntity("WorkshopRoom");
  Area& sidePad = side.AddComponent<Area>();
  AutoPlayer player{world};
};

TEST_P(AutoPlayerSpending, BuysTheCheaperPadOnlyWithTheTutorialsPriceLeftOver) {
  const SpendingCase& c = GetParam();
  Play(45);
  EXPECT_EQ(sidePad.IsUnLocked, c.buysSidePad);
  EXPECT_EQ(sidePad.PriceLeft(), c.buysSidePad ? 0 : kSidePrice);
  EXPECT_EQ(rig.area.IsUnLocked, c.buysTutorialPad);
  // The tutorial has not reached its pad yet: the wallet keeps its price.
  if (c.askedNext) {
    EXPECT_GE(GlobalData::Cash(), kTutorialPrice);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TutorialPad, AutoPlayerSpending,
    ::testing::Values(
        SpendingCase{"AskedNowCashShortOfTheTutorialPad", false, kTutorialPrice - 1, false, false},
        SpendingCase{"AskedNowCashShortOfBoth", false, kTutorialPrice + kSidePrice - 1, false, true},
        SpendingCase{"AskedNowCashForBoth", false, kTutorialPrice + kSidePrice + 5, true, true},
        SpendingCase{"AskedNextCashShortOfBoth", true, kTutorialPrice + kSidePrice - 1, false, false},
        SpendingCase{"AskedNextCashForBoth", true, kTutorialPrice + kSidePrice + 5, true, false}),
    [](const ::testing::TestParamInfo<SpendingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace freshstand
