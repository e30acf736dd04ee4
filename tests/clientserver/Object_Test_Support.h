#pragma once

#include "clientserver/Association_Categories.h"
#include "clientserver/Network_Packet.h"
#include "core/Safe_Reference_Reason_Table.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Three associate categories, each with a reason of its own, installed
// while the fixture lives.
class Test_Categories : public Association_Categories {
 public:
  Test_Categories() {
    for (int32_t i = 0; i < 3; ++i) {
      reasons.push_back(Safe_Reference_Reason_Table::Register("Associate - Test " + std::to_string(i)));
    }
    Install(this);
  }
  ~Test_Categories() override { Install(nullptr); }

  int32_t Count() const override { return static_cast<int32_t>(reasons.size()); }
  int32_t Reason_Id(const int32_t category) const override {
    return category >= 0 && category < Count() ? reasons[category] : -1;
  }

  std::vector<int32_t> reasons;
};

// A message: its type byte, then 32-bit values.
inline std::unique_ptr<Network_Packet> Message(const uint8_t type, const std::initializer_list<int32_t> values = {}) {
  auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
  packet->Write_Bytes(&type, 1);
  for (const int32_t value : values) {
    packet->Write_Int32(value);
  }
  return packet;
}

// The same message cut short by one byte, as a received packet.
inline Network_Packet Truncated(Network_Packet &whole) {
  const uint32_t bytes = (whole.Stream().Write_Position() + 7) / 8;
  return Network_Packet(whole.Stream().Aligned_Data(), bytes - 1);
}
