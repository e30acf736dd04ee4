#pragma once

#include "platform/Net_Event.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace platform {

// Hands events from the transport thread to the main thread in the order they
// happened. It grows as needed: the main thread drains it every frame, and
// nothing may be dropped or reordered. Push may come from any thread; Poll
// and Clear are the main thread's.
class Net_Event_Queue {
 public:
  Net_Event_Queue() = default;
  Net_Event_Queue(const Net_Event_Queue &) = delete;
  Net_Event_Queue &operator=(const Net_Event_Queue &) = delete;

  void Push(Net_Event &&event);
  // Never blocks: false when nothing is waiting.
  bool Poll(Net_Event &event);
  void Clear();

 private:
  std::mutex mutex;
  std::deque<Net_Event> events;
  // Tells Poll without the lock whether events holds anything.
  std::atomic<bool> waiting{false};
  // Taken from events in one piece and handed out one by one, so a burst
  // costs the main thread one lock.
  std::deque<Net_Event> taken;
};

}  // namespace platform
