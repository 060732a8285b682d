#pragma once
// Whether the device can reach a network, as the phone's reachability check
// answered: not at all, through a carrier's data network, or through a local
// network. On the desktop: reachable when a network interface other than the
// loopback is up and running with an address (getifaddrs). Mobile-broadband
// interfaces (wwan*, ppp*, rmnet*) count as the carrier's network.
//
// Tests inject the answer (SetProbe) or the interface list (SetInterfaceLister).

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

  Reachability();

  // One check; a listing failure reads as not reachable (reported once per failure streak).
  NetworkReachability Check();
  int checks() const { return checks_; }

  // Replaces the whole check (an empty probe restores the interface check).
  void SetProbe(Probe probe) { probe_ = std::move(probe); }
  void SetInterfaceLister(InterfaceLister lister);

 private:
  Probe probe_;
  InterfaceLister lister_;
  int checks_ = 0;
  bool failing_ = false;
};

}  // namespace freshstand
