#pragma once

#include <cstdint>
#include <map>

// Amounts of items by item index. Ordered by index so that iteration, and
// whatever is sent or saved from it, is the same on every machine.
class Item_Value_Map {
 public:
  // 0 when the map holds no amount of the item.
  float Get_Value(const int16_t item) const {
    const auto found = values.find(item);
    return found == values.end() ? 0.0f : found->second;
  }
  void Set_Value(const int16_t item, const float amount) { values[item] = amount; }
  bool Empty() const { return values.empty(); }
  const std::map<int16_t, float> &Get_Values() const { return values; }

 private:
  std::map<int16_t, float> values;
};
