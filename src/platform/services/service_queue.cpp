/*
 * Holds posted calls until the clock passed to Run reaches their due time.
 */
#include "platform/services/service_queue.hpp"

#include <algorithm>
#include <utility>

namespace freshstand {

void ServiceQueue::Post(double delaySeconds, std::function<void()> call) {
  if (!call) return;
  entries_.push_back(Entry{now_ + std::max(0.0, delaySeconds), nextOrder_++, std::move(call)});
}

void ServiceQueue::Run(double now) {
  now_ = now;
  std::vector<Entry> due;
  // Due calls leave entries_ before the first one runs, because a call may Post and so change the
  // vector under this loop.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->due <= now_) {
      due.push_back(std::move(*it));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Entry& e : due) e.call();
}

}  // namespace freshstand
