#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Records made in batches and never freed before the pool goes: taking and
// returning only moves a record between use and the free list, so that a
// search allocates nothing once the pool has grown to what it needs.
// RESET_ON_TAKE suits plain records that are written as soon as they are
// taken: a search returning tens of thousands of them then touches none.
template <typename Record, bool RESET_ON_TAKE = false>
class Search_Record_Pool {
 public:
  static constexpr size_t BATCH = 200;

  Search_Record_Pool() { Grow(); }

  // As constructed.
  Record *Take() {
    if (free.empty()) {
      Grow();
    }
    Record *const record = free.back();
    free.pop_back();
    if constexpr (RESET_ON_TAKE) {
      *record = Record{};
    }
    return record;
  }
  // The record must have come from this pool and be in use.
  void Return(Record *const record) {
    if constexpr (!RESET_ON_TAKE) {
      *record = Record{};
    }
    free.push_back(record);
  }

  // When every record is free, hands them out from now on in the order
  // they lie in memory: a search that then takes thousands walks its memory
  // forwards, which the processor fetches ahead, instead of all over it.
  // Costs one pass over every record made; false when some are in use.
  bool Restore_Memory_Order() {
    if (free.size() != Made()) {
      return false;
    }
    free.clear();
    for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
      for (size_t index = BATCH; index > 0; --index) {
        free.push_back(&(*batch)[index - 1]);
      }
    }
    return true;
  }

  size_t Made() const { return batches.size() * BATCH; }
  size_t Free() const { return free.size(); }

 private:
  void Grow() {
    batches.push_back(std::make_unique<Record[]>(BATCH));
    Record *const batch = batches.back().get();
    // Taken from the back: the batch's first record goes out first.
    for (size_t index = BATCH; index > 0; --index) {
      free.push_back(&batch[index - 1]);
    }
  }

  std::vector<std::unique_ptr<Record[]>> batches;
  std::vector<Record *> free;
};
