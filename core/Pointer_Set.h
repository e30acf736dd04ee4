#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// A set of pointers in one open-addressed table. Emptying it keeps its room,
// so a set filled and emptied every frame (a selection dragged over and over)
// takes no memory after its first fill, where a node-based set takes and
// returns one block per member.
template <typename T>
class Pointer_Set {
 public:
  bool Contains(const T *pointer) const {
    if (count == 0 || pointer == nullptr) {
      return false;
    }
    for (size_t slot = Home(pointer);; slot = Next(slot)) {
      if (slots[slot] == pointer) {
        return true;
      }
      if (slots[slot] == nullptr) {
        return false;
      }
    }
  }

  // False when the pointer was in the set already. Null is never a member.
  bool Insert(const T *pointer) {
    if (pointer == nullptr) {
      return false;
    }
    if (2 * (count + 1) > slots.size()) {
      Grow();
    }
    size_t slot = Home(pointer);
    for (; slots[slot] != nullptr; slot = Next(slot)) {
      if (slots[slot] == pointer) {
        return false;
      }
    }
    slots[slot] = pointer;
    ++count;
    return true;
  }

  // False when the pointer was not in the set.
  bool Erase(const T *pointer) {
    if (count == 0 || pointer == nullptr) {
      return false;
    }
    size_t slot = Home(pointer);
    for (; slots[slot] != pointer; slot = Next(slot)) {
      if (slots[slot] == nullptr) {
        return false;
      }
    }
    // Pulls back each later entry of the run that may stand in for the hole,
    // so that no search stops early at it.
    size_t hole = slot;
    for (size_t next = Next(hole); slots[next] != nullptr; next = Next(next)) {
      const size_t home = Home(slots[next]);
      if (((next - home) & Mask()) >= ((next - hole) & Mask())) {
        slots[hole] = slots[next];
        hole = next;
      }
    }
    slots[hole] = nullptr;
    --count;
    return true;
  }

  void Clear() {
    if (count != 0) {
      std::fill(slots.begin(), slots.end(), nullptr);
      count = 0;
    }
  }

  size_t Size() const { return count; }

 private:
  size_t Mask() const { return slots.size() - 1; }
  size_t Next(const size_t slot) const { return (slot + 1) & Mask(); }
  size_t Home(const T *pointer) const {
    // Fibonacci hashing: allocations share their low bits, the product's
    // high bits do not.
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> (64 - std::countr_zero(slots.size())));
  }

  void Grow() {
    std::vector<const T *> old(slots.size() < 8 ? 16 : 2 * slots.size(), nullptr);
    old.swap(slots);
    count = 0;
    for (const T *pointer : old) {
      if (pointer != nullptr) {
        Insert(pointer);
      }
    }
  }

  std::vector<const T *> slots;
  size_t count = 0;
};
