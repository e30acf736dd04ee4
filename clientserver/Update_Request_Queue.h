#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Requests of server objects to send a state update of some kind later
// instead of at every change. Requests come out first in, first out: each
// gets a sequence number below all earlier ones and the heap hands out the
// largest. A request names its object by network id, so one whose object is
// gone by the time it is handed out simply finds nothing.
class Update_Request_Queue {
 public:
  struct Entry {
    int32_t sequence = 0;
    int32_t networkId = 0;
    uint8_t updateCode = 0;
  };

  // The same id and code may be queued more than once; each request is
  // handed out. Returns the number of waiting requests.
  int32_t Push(int32_t networkId, uint8_t updateCode);
  // Copies the oldest request into entry; false when the queue is empty,
  // which also restarts the sequence numbers.
  bool Front(Entry &entry);
  // Removes the oldest request when entry is it (same sequence number);
  // false, changing nothing, otherwise.
  bool Remove_Front(const Entry &entry);

  int32_t Count() const { return static_cast<int32_t>(entries.size()); }

 private:
  static constexpr int32_t FIRST_SEQUENCE = 2147483647;

  void Sift_Up(size_t index);
  void Sift_Down(size_t index);

  std::vector<Entry> entries;
  int32_t nextSequence = FIRST_SEQUENCE;
};
