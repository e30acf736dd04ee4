#include "platform/Net_Event_Queue.h"

#include <utility>

namespace platform {

void Net_Event_Queue::Push(Net_Event &&event) {
  const std::lock_guard<std::mutex> lock(mutex);
  events.push_back(std::move(event));
}

bool Net_Event_Queue::Poll(Net_Event &event) {
  const std::lock_guard<std::mutex> lock(mutex);
  if (events.empty()) {
    return false;
  }
  event = std::move(events.front());
  events.pop_front();
  return true;
}

void Net_Event_Queue::Clear() {
  const std::lock_guard<std::mutex> lock(mutex);
  events.clear();
}

}  // namespace platform
