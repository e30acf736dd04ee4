#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class Network_App_Item;

// The hand-over of session items to the main thread: a ring of item pointers
// under one lock, filled as the session reports and emptied once per frame.
// Equal read and write positions mean empty, so at most CAPACITY - 1 items
// wait. A full ring refuses further items rather than overwrite waiting ones.
class CNetworkAppMsgList {
 public:
  static constexpr uint32_t CAPACITY = 8192;

  CNetworkAppMsgList();
  // Releases the items still waiting.
  virtual ~CNetworkAppMsgList();
  CNetworkAppMsgList(const CNetworkAppMsgList &) = delete;
  CNetworkAppMsgList &operator=(const CNetworkAppMsgList &) = delete;

  // Takes over the caller's reference. False when the ring is full: the item
  // then stays the caller's.
  bool Push(Network_App_Item *item);
  // The oldest item, whose reference passes to the caller; null when empty.
  Network_App_Item *Pop();
  uint32_t Waiting_Count() const;

 private:
  mutable std::mutex lock;
  std::vector<Network_App_Item *> items;
  uint32_t writePosition = 0;
  uint32_t readPosition = 0;
};
