/*
 * Moves events through two deques: Push fills the shared one under the lock, and Poll swaps it
 * whole into its own and serves from that until it is empty.
 */
#include "platform/Net_Event_Queue.h"

#include <utility>

namespace platform {

void Net_Event_Queue::Push(Net_Event &&event) {
  const std::lock_guard<std::mutex> lock(mutex);
  events.push_back(std::move(event));
  waiting.store(true, std::memory_order_release);
}

bool Net_Event_Queue::Poll(Net_Event &event) {
  if (taken.empty()) {
    if (!waiting.load(std::memory_order_acquire)) {
      return false;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    taken.swap(events);
    // Relaxed is enough: waiting is written only under the mutex, which orders these writes.
    waiting.store(false, std::memory_order_relaxed);
    if (taken.empty()) {
      return false;
    }
  }
  event = std::move(taken.front());
  taken.pop_front();
  return true;
}

void Net_Event_Queue::Clear() {
  const std::lock_guard<std::mutex> lock(mutex);
  events.clear();
  waiting.store(false, std::memory_order_relaxed);
  taken.clear();
}

}  // namespace platform
