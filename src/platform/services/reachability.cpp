/*
 * Turns the machine's network interfaces into one of three reachability answers and holds that
 * answer for a short time. Check asks an injected probe first; without one it reads the clock and,
 * once the held answer is too old, calls the lister and passes the result to ReachabilityOf.
 * Lister and clock are replaceable functions, and an empty replacement brings back the system one.
 */
#include "platform/services/reachability.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/log/log.hpp"

namespace freshstand {

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Interface names of mobile broadband modems and point-to-point dial-ups.
constexpr std::string_view kCarrierPrefixes[] = {"wwan", "ppp", "rmnet"};

bool IsCarrier(std::string_view name) {
  for (std::string_view prefix : kCarrierPrefixes) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

std::string_view NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces) {
  bool carrier = false;
  for (const NetworkInterface& i : interfaces) {
    if (!i.up || !i.running || i.loopback || !i.hasAddress) continue;
    // One usable non-carrier interface settles the answer whatever the order: with wwan0 and eth0
    // both usable, the result is the local network. The carrier flag counts only when the loop
    // reaches its end.
    if (!IsCarrier(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::optional<std::vector<NetworkInterface>> ListNetworkInterfaces(std::string& problem) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    problem = std::string("getifaddrs: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<NetworkInterface> out;
  // getifaddrs gives one entry per address; merge them by interface name.
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    NetworkInterface* entry = nullptr;
    for (NetworkInterface& i : out) {
      if (i.name == a->ifa_name) entry = &i;
    }
    if (!entry) {
      out.emplace_back();
      // This pointer holds only until the next emplace_back, which may move the elements, so each
      // round looks its entry up again.
      entry = &out.back();
      entry->name = a->ifa_name;
    }
    entry->up = entry->up || (a->ifa_flags & IFF_UP) != 0;
    entry->running = entry->running || (a->ifa_flags & IFF_RUNNING) != 0;
    entry->loopback = entry->loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
    // An entry may carry no address at all; AF_UNSPEC then leaves hasAddress as it was.
    const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
    entry->hasAddress = entry->hasAddress || family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return out;
}

Reachability::Reachability() : lister_(ListNetworkInterfaces), clock_(SteadySeconds) {}

void Reachability::SetInterfaceLister(InterfaceLister lister) {
  lister_ = lister ? std::move(lister) : InterfaceLister(ListNetworkInterfaces);
  listed_ = false;
}

void Reachability::SetClock(Clock clock) {
  clock_ = clock ? std::move(clock) : Clock(SteadySeconds);
  // listedAt_ was read from the old clock and cannot be compared with the new one, so the next
  // Check lists again.
  listed_ = false;
}

NetworkReachability Reachability::Check() {
  ++checks_;
  // The probe's answer is not stored, so the held listing stays as it was.
  if (probe_) return probe_();
  const double now = clock_();
  // A clock that went back (a test's, a changed one) never keeps an old answer.
  if (listed_ && now >= listedAt_ && now - listedAt_ < kListingReuseSeconds) return answer_;
  std::string problem;
  const auto interfaces = lister_(problem);
  // Set before the result is looked at, so a failure is held too: after one at 10.0, a Check at
  // 10.3 answers NotReachable without listing, and one at 10.5 lists again.
  listed_ = true;
  listedAt_ = now;
  if (!interfaces) {
    if (!failing_)
      Log::Warning("Reachability: cannot list the network interfaces (" + problem + "); treated as offline");
    failing_ = true;
    answer_ = NetworkReachability::NotReachable;
    return answer_;
  }
  // Ends the failure streak, so the next failure is logged again.
  failing_ = false;
  answer_ = ReachabilityOf(*interfaces);
  return answer_;
}

}  // namespace freshstand
