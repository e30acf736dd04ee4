/*
 * Builds the session settings and the one-message counter frames that both ends of the scripted
 * session use.
 */
#include "tools/qvtool/Net_Script.h"

#include "Build_Version.h"
#include "clientserver/CGamePacketBuffer.h"

#include <cstdio>

DirectPlay_Settings Net_Script_Settings(const int32_t port) {
  DirectPlay_Settings settings;
  settings.port = static_cast<uint16_t>(port);
  // Reads only the first two numbers: "1.4.2" would give major 1 and minor 4.
  std::sscanf(QV_VERSION_STRING, "%d.%d", &settings.versionMajor, &settings.versionMinor);
  return settings;
}

platform::Net_Bytes Counter_Frame(const int32_t counter) {
  CGamePacketBuffer frame(256);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  packet.Write_Int32(counter);
  frame.Add(0, packet);
  const uint8_t *const bytes = frame.Finish_For_Send();
  return platform::Net_Bytes(bytes, bytes + frame.Byte_Length());
}
