#pragma once

#include <cstdint>
#include <map>

class Network_Packet;

// Amounts of items by item index. Ordered by index so that iteration, and
// whatever is sent or saved from it, is the same on every machine.
class Item_Value_Map {
 public:
  // 0 when the map holds no amount of the item.
  float Get_Value(const int16_t item) const {
    const auto found = values.find(item);
    return found == values.end() ? 0.0f : found->second;
  }
  bool Has_Value(const int16_t item) const { return values.count(item) != 0; }
  void Set_Value(const int16_t item, const float amount) { values[item] = amount; }
  bool Empty() const { return values.empty(); }
  const std::map<int16_t, float> &Get_Values() const { return values; }

  // The entry count, then each item ranged over [0, itemCount] and its
  // amount as 4 bytes.
  void Write(Network_Packet &packet, int32_t itemCount) const;
  // Inserts or overwrites every entry the message names; entries it does
  // not name stay. False, with nothing stored, when the message is short,
  // its count cannot fit in it, or it names an index outside the items.
  bool Read(Network_Packet &packet, int32_t itemCount);

 private:
  std::map<int16_t, float> values;
};
