#pragma once

#include "platform/Net_Types.h"

#include <string>

namespace platform {

// A joining machine's question "who hosts this application here?".
struct Net_Enumeration_Query {
  Net_Guid application{};
  uint32_t token = 0;     // tells this enumeration's answers from stale ones
  uint32_t sentTime = 0;  // the asker's clock, echoed to measure the round trip
};

struct Net_Enumeration_Answer {
  Net_Guid application{};
  Net_Guid instance{};    // this hosting of the session
  uint32_t token = 0;     // echoed from the query
  uint32_t sentTime = 0;  // echoed from the query
  std::u16string sessionName;
  Net_Bytes answer;       // opaque: set by the host's application
};

// Enumeration datagrams. The size header of the answer leaves this much room
// for the application's answer next to the longest session name.
constexpr uint32_t Net_Maximum_Enumeration_Answer =
    Net_Enumeration_Datagram_Size - 48 - 4 - 2 * Net_Maximum_Name_Units - 4;

class Net_Enumeration_Message {
 public:
  // Always Net_Enumeration_Datagram_Size bytes.
  static void Encode_Query(const Net_Enumeration_Query &query, Net_Bytes &out);
  // False when the name or the answer is over its limit.
  static bool Encode_Answer(const Net_Enumeration_Answer &answer, Net_Bytes &out);

  static bool Decode_Query(const uint8_t *bytes, size_t size, Net_Enumeration_Query &query);
  static bool Decode_Answer(const uint8_t *bytes, size_t size, Net_Enumeration_Answer &answer);
};

}  // namespace platform
