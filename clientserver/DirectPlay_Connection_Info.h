#pragma once

#include <cstdint>

// What the session knows of the connection to one player, in the record of
// 23 32-bit words the game keeps for it. Our transport runs over TCP, which
// hides retries, drops and packets, and it has neither unguaranteed sends
// nor send priorities: the words for those, and the throughput it does not
// estimate, stay 0. Sends are all guaranteed and of normal priority, so the
// record counts go in those words.
struct DirectPlay_Connection_Info {
  static constexpr uint32_t SIZE = 92;

  uint32_t size = SIZE;
  uint32_t roundTripLatencyMilliseconds = 0;
  uint32_t throughputBitsPerSecond = 0;
  uint32_t peakThroughputBitsPerSecond = 0;
  uint32_t bytesSentGuaranteed = 0;
  uint32_t packetsSentGuaranteed = 0;
  uint32_t bytesSentNonGuaranteed = 0;
  uint32_t packetsSentNonGuaranteed = 0;
  uint32_t bytesRetried = 0;
  uint32_t packetsRetried = 0;
  uint32_t bytesDropped = 0;
  uint32_t packetsDropped = 0;
  uint32_t messagesTransmittedHighPriority = 0;
  uint32_t messagesTimedOutHighPriority = 0;
  uint32_t messagesTransmittedNormalPriority = 0;
  uint32_t messagesTimedOutNormalPriority = 0;
  uint32_t messagesTransmittedLowPriority = 0;
  uint32_t messagesTimedOutLowPriority = 0;
  uint32_t bytesReceivedGuaranteed = 0;
  uint32_t packetsReceivedGuaranteed = 0;
  uint32_t bytesReceivedNonGuaranteed = 0;
  uint32_t packetsReceivedNonGuaranteed = 0;
  uint32_t messagesReceived = 0;
};

static_assert(sizeof(DirectPlay_Connection_Info) == DirectPlay_Connection_Info::SIZE);
