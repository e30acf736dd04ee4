/*
 * Keeps the waiting requests as a binary max-heap in a vector, keyed by a sequence number that
 * counts down, so the oldest sits at index 0. A caller reads it with Front and hands the same
 * entry to Remove_Front, which uses the sequence number to tell whether it is still the front.
 */
#include "clientserver/Update_Request_Queue.h"

#include <utility>

int32_t Update_Request_Queue::Push(const int32_t networkId, const uint8_t updateCode) {
  entries.push_back(Entry{nextSequence, networkId, updateCode});
  --nextSequence;
  // A new number is below those already waiting, so the climb normally ends at its first
  // comparison.
  Sift_Up(entries.size() - 1);
  return Count();
}

bool Update_Request_Queue::Front(Entry &entry) {
  if (entries.empty()) {
    // With nothing waiting there is no order to upset.
    nextSequence = FIRST_SEQUENCE;
    return false;
  }
  entry = entries.front();
  return true;
}

bool Update_Request_Queue::Remove_Front(const Entry &entry) {
  if (entries.empty() || entries.front().sequence != entry.sequence) {
    return false;
  }
  // The last entry fills the root, which keeps the vector gapless, and then sinks to its place.
  entries.front() = entries.back();
  entries.pop_back();
  if (!entries.empty()) {
    Sift_Down(0);
  }
  return true;
}

void Update_Request_Queue::Sift_Up(size_t index) {
  while (index > 0) {
    // Entries 3 and 4 both have parent 1.
    const size_t parent = (index - 1) / 2;
    if (entries[parent].sequence >= entries[index].sequence) {
      return;
    }
    std::swap(entries[parent], entries[index]);
    index = parent;
  }
}

void Update_Request_Queue::Sift_Down(size_t index) {
  for (;;) {
    const size_t left = 2 * index + 1;
    const size_t right = left + 1;
    size_t largest = index;
    if (left < entries.size() && entries[left].sequence > entries[largest].sequence) {
      largest = left;
    }
    if (right < entries.size() && entries[right].sequence > entries[largest].sequence) {
      largest = right;
    }
    if (largest == index) {
      return;
    }
    std::swap(entries[index], entries[largest]);
    index = largest;
  }
}
