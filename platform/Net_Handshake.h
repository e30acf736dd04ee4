#pragma once

#include "platform/Net_Types.h"

#include <string>

namespace platform {

// What a joining machine sends in its first record.
struct Net_Connect_Request {
  Net_Guid application{};
  Net_Bytes connectData;      // opaque to the transport: the game's own blob
  std::u16string playerName;
};

// What the host sends back in its first record. On refusal the connection
// closes after it.
struct Net_Connect_Reply {
  Net_Result outcome = Net_Result::Ok;  // Ok, Host_Rejected, Session_Full or Wrong_Application
  uint32_t playerId = 0;                // the id the host gave the player; 0 when refused
  Net_Bytes reply;                      // opaque: the game's reply blob
};

// The opening exchange on a session connection: one record each way before
// any application record.
class Net_Handshake {
 public:
  // The longest opening record a joining machine can send: the fixed words,
  // the largest connect data and the longest name, with their counts.
  static constexpr uint32_t MAXIMUM_REQUEST_SIZE =
      4 + 4 + 16 + 4 + Net_Maximum_Handshake_Data + 4 + 2 * Net_Maximum_Name_Units;

  // False when a field is over its limit (nothing is encoded then).
  static bool Encode_Request(const Net_Connect_Request &request, Net_Bytes &out);
  static bool Encode_Reply(const Net_Connect_Reply &reply, Net_Bytes &out);

  // False for anything but exactly one well-formed record of our version.
  static bool Decode_Request(const uint8_t *bytes, size_t size, Net_Connect_Request &request);
  static bool Decode_Reply(const uint8_t *bytes, size_t size, Net_Connect_Reply &reply);
};

}  // namespace platform
