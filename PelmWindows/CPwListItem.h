#pragma once

#include <cstdint>
#include <string>

class CPwListColumn;

// One cell of a list row: a text in a colour, under one column.
class CPwListItem {
 public:
  static constexpr uint32_t DEFAULT_COLOUR = 0xFFFFFFFF;

  explicit CPwListItem(CPwListColumn *column) : column(column) {}
  virtual ~CPwListItem() = default;

  // The column the cell is drawn under (borrowed from the list).
  CPwListColumn *column;
  std::wstring text;
  uint32_t colour = DEFAULT_COLOUR;
};
