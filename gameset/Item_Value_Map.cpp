/*
 * Writes item amounts to a packet and merges received ones into the map; both ends need the same
 * itemCount, since it sets the range each index is coded in.
 */
#include "gameset/Item_Value_Map.h"

#include "clientserver/Bit_Stream.h"
#include "clientserver/Network_Packet.h"

#include <utility>
#include <vector>

void Item_Value_Map::Write(Network_Packet &packet, const int32_t itemCount) const {
  packet.Write_Int32(static_cast<int32_t>(values.size()));
  for (const auto &[item, amount] : values) {
    packet.Write_Ranged(item, 0, itemCount);
    packet.Write_Bytes(&amount, 4);
  }
}

bool Item_Value_Map::Read(Network_Packet &packet, const int32_t itemCount) {
  int32_t count = 0;
  packet.Read_Bytes(&count, 4);
  const uint64_t entryBits = Bit_Stream::Ranged_Bit_Count(0, itemCount) + 32u;
  // Checking the count before allocating keeps a bad one from reserving huge memory. If an index
  // takes 7 bits, an entry takes 39, so 10 entries need 390 unread bits.
  if (packet.Has_Error() || count < 0 || uint64_t(uint32_t(count)) * entryBits > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  std::vector<std::pair<int16_t, float>> read(static_cast<size_t>(count));
  for (auto &[item, amount] : read) {
    const int32_t index = packet.Read_Ranged(0, itemCount);
    packet.Read_Bytes(&amount, 4);
    // The coded range includes itemCount itself, which is one past the last item.
    if (index >= itemCount) {
      return false;
    }
    item = static_cast<int16_t>(index);
  }
  if (packet.Has_Error()) {
    return false;
  }
  for (const auto &[item, amount] : read) {
    values[item] = amount;
  }
  return true;
}
