/*
 * Polls the network state by counting frames and shows or hides a notice to match. Start makes the
 * first check and Update the later ones, both through CheckWiFiStatus. BuildWiFiChecker makes the
 * notice in code and wires it to a checker, for use without map data.
 */
#include "services/wifi_checker.hpp"

#include "platform/log/log.hpp"
#include "platform/services/panel_widgets.hpp"
#include "platform/world/world.hpp"
#include "services/game_services.hpp"

namespace freshstand {

namespace {
constexpr glm::vec2 kCardSize{900.f, 440.f};
constexpr glm::vec2 kTitleAt{0.f, -130.f};
constexpr glm::vec2 kMessageAt{0.f, -25.f};
constexpr glm::vec2 kConnectAt{0.f, 130.f};
constexpr glm::vec2 kTextSize{800.f, 100.f};
constexpr glm::vec2 kButtonSize{360.f, 110.f};
}  // namespace

void WiFiChecker::Awake() {
  // The first to wake keeps the slot; later checkers still work for their own panels.
  if (!Instance) Instance = this;
  if (HudButton* button = connectButton.get()) {
    Handle<WiFiChecker> self(this);
    button->onClick.AddListener([self] {
      if (WiFiChecker* checker = self.get()) checker->OpenWiFiSettings();
    });
  }
}

void WiFiChecker::Start() {
  // `a` is left as it is: with a = 0 the first Update already has timer 1 >= 0, so each frame
  // checks.
  if (a < 1) {
    Log::Warning("WiFiChecker " + entity().Path() + ": a = " + std::to_string(a) +
                 " frames between checks; checking every frame");
  }
  CheckWiFiStatus();
}

void WiFiChecker::Update() {
  // With a = 60 the timer counts 1 to 60, checks on the 60th update and starts again from 0.
  timer += 1;
  if (timer >= static_cast<float>(a)) {
    timer = 0;
    CheckWiFiStatus();
  }
}

void WiFiChecker::CheckWiFiStatus() {
  ++checks_;
  const NetworkReachability reachability = GameServices(world()).reachability().Check();
  // Only NotReachable shows the panel; a checker without a panel still counts its checks.
  if (Entity* panel = PopupPanel.get()) panel->SetActive(reachability == NetworkReachability::NotReachable);
}

void WiFiChecker::OpenWiFiSettings() { GameServices(world()).OpenNetworkSettings(); }

WiFiChecker& BuildWiFiChecker(Entity& parent, int checkFrames) {
  World& world = parent.world();
  world.BeginBatch();  // the checker wakes with its panel and button in place
  Entity& holder = world.CreateEntity("WiFiChecker", &parent);
  // A notice, not a modal: the shop plays on without a network.
  Entity& panel = world.CreateEntity("NoConnectionPanel", &holder);
  HudPanel& card = AddCard(panel, "Card", {0.f, 0.f}, kCardSize);
  AddLabel(card.entity(), "Title", "No connection", kTitleAt, kTextSize, panel_style::kTitleSize);
  AddLabel(card.entity(), "Message", "Check your Wi-Fi or mobile data, then come back to the shop.",
           kMessageAt, kTextSize, panel_style::kBodySize);
  HudButton& connect =
      AddButton(card.entity(), "Connect", "Connect", panel_style::kGo, kConnectAt, kButtonSize);
  panel.SetActive(false);
  auto& checker = holder.AddComponent<WiFiChecker>();
  // These must be set before EndBatch, because Awake adds the click listener only when
  // connectButton is already there.
  checker.PopupPanel = &panel;
  checker.connectButton = &connect;
  checker.a = checkFrames;
  world.EndBatch();
  return checker;
}

}  // namespace freshstand
