/*
 * Checks that a lease gives its packet back to the pool when it ends, that the packet comes out
 * again cleared but with its buffer kept, and that two open leases do not share one.
 */
#include "clientserver/Network_Packet_Pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace network_packet_pool_test {

TEST(Network_Packet_Pool, APacketGivenBackIsTakenAgainEmptyWithItsBuffer) {
  Network_Packet_Pool pool;
  const Network_Packet *first = nullptr;
  uint32_t grown = 0;
  {
    const Network_Packet_Pool::Lease packet = pool.Take();
    const std::vector<uint8_t> bytes(3000, 0x5A);
    packet->Write_Bytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
    packet->Set_Time_Stamp(1234);
    // Address and capacity are noted here because the lease ends with this block.
    first = &*packet;
    grown = packet->Stream().Capacity_Bits();
  }
  EXPECT_EQ(pool.Idle_Count(), 1u);
  const Network_Packet_Pool::Lease again = pool.Take();
  EXPECT_EQ(&*again, first);
  EXPECT_TRUE(again->Stream().Is_Empty());
  EXPECT_FALSE(again->Is_Time_Stamped());
  EXPECT_EQ(again->Stream().Capacity_Bits(), grown);
}

TEST(Network_Packet_Pool, AMessageWrittenWhileAnotherIsOutGetsItsOwnPacket) {
  Network_Packet_Pool pool;
  {
    const Network_Packet_Pool::Lease outer = pool.Take();
    outer->Write_Int32(1);
    {
      const Network_Packet_Pool::Lease inner = pool.Take();
      EXPECT_NE(&*inner, &*outer);
      inner->Write_Int32(2);
    }
    // One shared packet would hold both values, 64 bits instead of 32.
    EXPECT_EQ(outer->Stream().Unread_Bit_Count(), 32u);
    EXPECT_EQ(outer->Read_Int32(), 1);
  }
  EXPECT_EQ(pool.Idle_Count(), 2u);
}

}  // namespace network_packet_pool_test
