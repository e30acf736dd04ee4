#pragma once

#include "platform/Net_Event.h"

#include <deque>
#include <mutex>

namespace platform {

// Hands events from the transport thread to the main thread in the order they
// happened. It grows as needed: the main thread drains it every frame, and
// nothing may be dropped or reordered.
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
};

}  // namespace platform
