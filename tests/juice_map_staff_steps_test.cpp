// The juice map's tutorial steps 16 to 19 played from a shop stored at step
// 16 (the route test ends there): the staff room's pad, the free first hire
// in the room, the upgrade room's pad and its panel, and the cashier pad at
// the till, whose hire shows the till's upgrade pad. Each step completes on
// its own hook, each pad takes its price once, and a restart keeps it all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_data.hpp"
#include "juice_session_rig.hpp"
#include "platform/visual/world_label.hpp"

namespace freshstand {
namespace {

using testing::kHireDesk;
using testing::kShopFloor;
using testing::kUpgradeDesk;
using testing::OnMap;
using testing::Stored;

constexpr glm::vec2 kStaffRoomPad{-7.f, 10.6f};
constexpr glm::vec2 kUpgradeRoomPad{5.f, 10.6f};
constexpr glm::vec2 kCashierPad{6.4f, 6.6f};
constexpr int kCash = 400;
constexpr int kStaffRoomPrice = 80;
constexpr int kUpgradeRoomPrice = 120;
constexpr int kCashierPrice = 150;
// A step with a camera swing starts after its delay and the swing out, the look and the swing back.
constexpr double kSwingStepSeconds = 1.0 + 3 * 0.75 + 0.3;

class JuiceStaffSteps : public testing::JuiceSession {
 protected:
  template <class F>
  bool RunUntil(F&& done, double limit) {
    return world().RunUntil(std::forward<F>(done), limit, testing::kFrame);
  }
  // Stands on a pad until it has taken its price.
  void Pay(glm::vec2 pad, const std::string& opens) {
    Put(pad);
    EXPECT_TRUE(RunUntil([&] { return Shown(opens); }, 10.0)) << opens << " did not open";
    Put(kShopFloor);
    Run(0.2);
  }
};

TEST_F(JuiceStaffSteps, TheStaffRoomTheFirstHireTheUpgradeRoomAndTheCashierEachCompleteTheirStep) {
  std::vector<Stored> shop = testing::ShopAt(16);
  std::erase_if(shop, [](const Stored& v) {
    return v.key == OnMap("AreaStaffRoomPad") || v.key == OnMap("AreaUpgradeRoomPad") ||
           v.key == OnMap("HRTutorial") || v.key == OnMap("PlayerUpgradTutorial") ||
           v.key == "workerTutorial";
  });
  Open(shop);
  GlobalData::SetCash(kCash);
  Run(kSwingStepSeconds);
  EXPECT_TRUE(Shown("StaffRoom/StaffRoomPad"));
  EXPECT_FALSE(Shown("UpgradeRoom/UpgradeRoomPad"));
  EXPECT_FALSE(Shown("Shop/CashierPad"));

  // 16: the staff room opens but its step waits for the room's panel.
  Pay(kStaffRoomPad, "StaffRoom/Room");
  EXPECT_EQ(Step(), 16) << "the staff room advances nothing when bought";
  EXPECT_EQ(GlobalData::Cash(), kCash - kStaffRoomPrice);
  Enter(kHireDesk);
  EXPECT_TRUE(Shown("PanelsUI/FreeHire"));
  EXPECT_EQ(Step(), 17);

  // 17: the free hire.
  Tap("PanelsUI/FreeHire/Card/Hire");
  EXPECT_EQ(Step(), 18);
  EXPECT_TRUE(At("Staff/Worker1").activeSelf());
  EXPECT_EQ(GlobalData::Cash(), kCash - kStaffRoomPrice) << "the first worker is free";
  Put(kShopFloor);
  Run(kSwingStepSeconds);
  EXPECT_TRUE(Shown("CanvasUI"));

  // 18: the upgrade room, completed by its panel.
  ASSERT_TRUE(Shown("UpgradeRoom/UpgradeRoomPad"));
  Pay(kUpgradeRoomPad, "UpgradeRoom/Room");
  EXPECT_EQ(Step(), 18);
  EXPECT_EQ(GlobalData::Cash(), kCash - kStaffRoomPrice - kUpgradeRoomPrice);
  Enter(kUpgradeDesk);
  EXPECT_TRUE(Shown("PanelsUI/PlayerUpgrade"));
  EXPECT_EQ(Step(), 19);
  Tap("PanelsUI/PlayerUpgrade/Card/Close");
  Put(kShopFloor);
  Run(2.0);

  // 19: the cashier, whose step follows after the pad's own delay.
  ASSERT_TRUE(Shown("Shop/CashierPad"));
  EXPECT_FALSE(Shown("Shop/Till/Cashier"));
  Pay(kCashierPad, "Shop/Till/Cashier");
  EXPECT_EQ(session->store().GetInt(OnMap("CashierAtCustomerCounter")), 1);
  EXPECT_EQ(GlobalData::Cash(), kCash - kStaffRoomPrice - kUpgradeRoomPrice - kCashierPrice);
  EXPECT_EQ(Step(), 20);
  Run(2.5);
  EXPECT_FALSE(Shown("Garden/StrawberryTreePad"));
  EXPECT_TRUE(RunUntil([&] { return Shown("Garden/StrawberryTreePad"); }, 1.5))
      << "the next step starts after the cashier pad's own delay";
  EXPECT_TRUE(RunUntil([&] { return Shown("Reserved/UpgradeNodeSaleCounter"); }, 6.0))
      << "the till's upgrade pad comes once the cashier works";
  EXPECT_EQ(Get<WorldLabel>("Reserved/UpgradeNodeSaleCounter/Look").text, "100");

  Reopen();
  Run(6.0);
  EXPECT_EQ(Step(), 20);
  EXPECT_EQ(GlobalData::Cash(), kCash - kStaffRoomPrice - kUpgradeRoomPrice - kCashierPrice)
      << "nothing is paid twice";
  for (const char* open : {"StaffRoom/Room", "UpgradeRoom/Room", "Shop/Till/Cashier", "Staff/Worker1",
                           "Reserved/UpgradeNodeSaleCounter"}) {
    EXPECT_TRUE(Shown(open)) << open;
  }
  for (const char* closed :
       {"StaffRoom/StaffRoomPad/Look", "UpgradeRoom/UpgradeRoomPad/Look", "Shop/CashierPad/Look"}) {
    EXPECT_FALSE(Shown(closed)) << closed;
  }
}

}  // namespace
}  // namespace freshstand
