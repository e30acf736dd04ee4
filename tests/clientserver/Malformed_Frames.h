#pragma once

#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Network_Packet.h"
#include "tests/clientserver/Test_Worlds.h"

#include <cstdint>
#include <string>
#include <vector>

// Wire frames that a reader must reject, each built from a good frame of
// two test messages, 11 and then 22, to targetId.
struct Malformed_Frame {
  std::string name;
  std::vector<uint8_t> bytes;
  // Messages a reader may still hand on before it finds the fault.
  std::vector<int32_t> deliverable;
};

inline std::vector<uint8_t> Two_Message_Wire_Frame(const int32_t targetId) {
  CGamePacketBuffer frame(64);
  for (const int32_t value : {11, 22}) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    Write_Test_Message(packet, value);
    frame.Add(targetId, packet);
  }
  const uint8_t *bytes = frame.Finish_For_Send();
  return std::vector<uint8_t>(bytes, bytes + frame.Byte_Length());
}

// Message 11, then message 22 with a percentage whose bits are percentBits.
inline std::vector<uint8_t> Percent_Wire_Frame(const int32_t targetId, const uint32_t percentBits) {
  CGamePacketBuffer frame(64);
  Network_Packet first(Network_Packet::MESSAGE_CAPACITY);
  Write_Test_Message(first, 11);
  frame.Add(targetId, first);
  Network_Packet second(Network_Packet::MESSAGE_CAPACITY);
  Write_Test_Percent_Message(second, percentBits, 22);
  frame.Add(targetId, second);
  const uint8_t *bytes = frame.Finish_For_Send();
  return std::vector<uint8_t>(bytes, bytes + frame.Byte_Length());
}

inline std::vector<Malformed_Frame> Malformed_Frames(const int32_t targetId) {
  const std::vector<uint8_t> good = Two_Message_Wire_Frame(targetId);
  std::vector<Malformed_Frame> frames;

  std::vector<uint8_t> wrongMarker = good;
  wrongMarker[0] = 0x32;
  frames.push_back({"wrong leading word", wrongMarker, {}});

  frames.push_back({"shorter than marker, stamp and count", std::vector<uint8_t>(good.begin(), good.begin() + 11), {}});

  std::vector<uint8_t> hugeCount = good;
  hugeCount[hugeCount.size() - 1] = 0x7F;
  frames.push_back({"count beyond its bytes", hugeCount, {}});

  std::vector<uint8_t> negativeCount = good;
  negativeCount[negativeCount.size() - 1] = 0xFF;
  frames.push_back({"negative count", negativeCount, {}});

  // Messages of 5 bytes: the second one loses its last three bytes, and the
  // stamp and count are moved up to follow.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 4 + 9 + 6);
  cut.insert(cut.end(), good.end() - 8, good.end());
  frames.push_back({"second message cut short", cut, {11}});

  // One more message counted than sent: the third runs into the trailer.
  std::vector<uint8_t> overrun = good;
  overrun[overrun.size() - 4] = 3;
  frames.push_back({"count one too many", overrun, {11, 22}});

  // Seven bits carry a percentage, and could carry up to 127.
  frames.push_back({"percentage one above its range", Percent_Wire_Frame(targetId, 101), {11}});
  frames.push_back({"percentage at the top of its bits", Percent_Wire_Frame(targetId, 127), {11}});
  return frames;
}
