#pragma once

#include "PelmWindows/CPwListItem.h"

#include <memory>
#include <vector>

// One row of a list: a cell per column, in column order, and a pointer of
// the owner's.
class CPwListRow {
 public:
  CPwListRow() = default;
  virtual ~CPwListRow() = default;
  CPwListRow(const CPwListRow &) = delete;
  CPwListRow &operator=(const CPwListRow &) = delete;

  std::vector<std::unique_ptr<CPwListItem>> items;
  // The owner's (borrowed, never read by the list).
  void *userData = nullptr;
  // Used in multi-select mode only.
  bool selected = false;
};
