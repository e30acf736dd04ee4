#pragma once

#include "orders/Tile_Search_Node.h"

#include <cstddef>
#include <cstdint>

struct Landscape_Tile;

// A neighbour of the node being expanded, waiting for its tests.
struct Search_Candidate {
  Landscape_Tile *tile = nullptr;
  int32_t direction = 0;
  int32_t column = 0;
  int32_t row = 0;
};

// The neighbours of one node, first listed first out: at most one per
// direction, so they fit in place and listing them allocates nothing.
class Search_Candidate_Queue {
 public:
  static constexpr size_t CAPACITY = Tile_Search_Node::MAX_SUCCESSORS;

  bool empty() const { return head == tail; }
  size_t size() const { return tail - head; }
  void clear() { head = tail = 0; }
  // Refused past the capacity: a node has no more neighbours than that.
  void push_back(const Search_Candidate &candidate) {
    if (tail < CAPACITY) {
      entries[tail++] = candidate;
    }
  }
  const Search_Candidate &front() const { return entries[head]; }
  void pop_front() {
    if (head < tail) {
      ++head;
    }
  }

 private:
  Search_Candidate entries[CAPACITY];
  size_t head = 0;
  size_t tail = 0;
};
