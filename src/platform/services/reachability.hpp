#pragma once
// Whether the device can reach a network, as the phone's reachability check
// answered: not at all, through a carrier's data network, or through a local
// network. On the desktop: reachable when a network interface other than the
// loopback is up and running with an address (getifaddrs). Mobile-broadband
// interfaces (wwan*, ppp*, rmnet*) count as the carrier's network.
//
// Listing the interfaces is a system call: an answer is reused for
// kListingReuseSeconds of wall-clock time, so a game running many frames a
// second (headless, sped up) asks the system a few times a second at most. At
// the usual frame rate the checker's one check a second always lists afresh.
//
// Tests inject the answer (SetProbe), the interface list (SetInterfaceLister)
// or the wall clock (SetClock).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace freshstand {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
std::string_view NetworkReachabilityName(NetworkReachability reachability);

struct NetworkInterface {
  std::string name;
  bool up = false;
  bool running = false;
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address
};

// The reachability a list of interfaces gives.
NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces);

// The machine's interfaces; nullopt (with the reason) when they cannot be listed.
std::optional<std::vector<NetworkInterface>> ListNetworkInterfaces(std::string& problem);

class Reachability {
 public:
  using Probe = std::function<NetworkReachability()>;
  using InterfaceLister = std::function<std::optional<std::vector<NetworkInterface>>(std::string& problem)>;
  using Clock = std::function<double()>;  // wall-clock seconds from any fixed start
  static constexpr double kListingReuseSeconds = 0.5;

  Reachability();

  // One check; a listing failure reads as not reachable (reported once per failure streak).
  NetworkReachability Check();
  int checks() const { return checks_; }

  // Replaces the whole check (an empty probe restores the interface check).
  void SetProbe(Probe probe) { probe_ = std::move(probe); }
  void SetInterfaceLister(InterfaceLister lister);
  // An empty clock restores the steady clock.
  void SetClock(Clock clock);

 private:
  Probe probe_;
  InterfaceLister lister_;
  Clock clock_;
  int checks_ = 0;
  bool failing_ = false;
  bool listed_ = false;  // `answer_` holds the answer of the listing made at `listedAt_`
  double listedAt_ = 0;
  NetworkReachability answer_ = NetworkReachability::NotReachable;
};

}  // namespace freshstand
