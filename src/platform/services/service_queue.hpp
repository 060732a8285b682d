#pragma once
// Answers of the offline services. A back-end that stands in for a network
// service posts its answer here with a delay in real seconds; the services hub
// (OfflineServices) delivers the due answers on the main thread during the
// world's frame, never inside the call that asked, as the phone services did.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace freshstand {

class ServiceQueue {
 public:
  // Delivered at the first Run at or after now() + delaySeconds.
  void Post(double delaySeconds, std::function<void()> call);
  // Sets the clock (real seconds) and runs every due call, earliest first,
  // in posting order among equal times. Calls posted meanwhile wait for the next Run.
  void Run(double now);
  double now() const { return now_; }
  std::size_t pending() const { return entries_.size(); }

 private:
  struct Entry {
    double due;
    std::uint64_t order;
    std::function<void()> call;
  };
  std::vector<Entry> entries_;
  double now_ = 0;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace freshstand
