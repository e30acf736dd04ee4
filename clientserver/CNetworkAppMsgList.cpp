/*
 * Queues item pointers from Push to Pop in arrival order under one lock; a reference travels with
 * each item, and the destructor drains what was never popped.
 */
#include "clientserver/CNetworkAppMsgList.h"

#include "clientserver/Network_App_Item.h"

CNetworkAppMsgList::CNetworkAppMsgList() : items(CAPACITY, nullptr) {}

CNetworkAppMsgList::~CNetworkAppMsgList() {
  for (Network_App_Item *item = Pop(); item != nullptr; item = Pop()) {
    item->Release();
  }
}

bool CNetworkAppMsgList::Push(Network_App_Item *const item) {
  const std::lock_guard<std::mutex> guard(lock);
  const uint32_t next = (writePosition + 1) % CAPACITY;
  // Null is refused too, because Pop returns null to mean empty.
  if (item == nullptr || next == readPosition) {
    return false;
  }
  items[writePosition] = item;
  writePosition = next;
  return true;
}

Network_App_Item *CNetworkAppMsgList::Pop() {
  const std::lock_guard<std::mutex> guard(lock);
  if (readPosition == writePosition) {
    return nullptr;
  }
  Network_App_Item *const item = items[readPosition];
  items[readPosition] = nullptr;
  readPosition = (readPosition + 1) % CAPACITY;
  return item;
}

uint32_t CNetworkAppMsgList::Waiting_Count() const {
  const std::lock_guard<std::mutex> guard(lock);
  // Adding CAPACITY first keeps the difference from going negative after a wrap: write 3 and read
  // 8190 give 5.
  return (writePosition + CAPACITY - readPosition) % CAPACITY;
}
