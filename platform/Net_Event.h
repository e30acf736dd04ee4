#pragma once

#include "platform/Net_Types.h"

#include <string>

namespace platform {

enum class Net_Event_Type : int32_t {
  Player_Created,    // server: playerId, name (the player's), data (its connect data)
  Player_Destroyed,  // server: playerId, result (why)
  Received,          // both: data (one record); on the server also playerId
  Connect_Complete,  // client: result, data (the host's reply); playerId when admitted
  Session_Ended,     // client: result (why)
  Host_Found,        // client: one enumeration answer, see the host fields
  // client: the queries of an enumeration could not be sent to hostAddress
  // (and hostPort), for the reason; told once per target and enumeration.
  Enumeration_Failed,
};

// One happening on the transport thread, handed to the main thread whole.
// Which fields carry meaning depends on the type, as listed above.
struct Net_Event {
  Net_Event_Type type = Net_Event_Type::Received;
  uint32_t playerId = 0;
  Net_Result result = Net_Result::Ok;
  Net_Bytes data;
  std::u16string name;

  // Host_Found: where the host answered from (its session port), the round
  // trip of the query, the host's session instance and its session name (in
  // name); data holds the answer the host's application set.
  std::string hostAddress;
  uint16_t hostPort = 0;
  uint32_t latencyMilliseconds = 0;
  Net_Guid instance{};
  // Host_Found: the number of the enumeration's query that the answer
  // echoes, counted from 1 as the queries go out; every answer to one query
  // belongs to one search.
  uint32_t search = 0;
  // Enumeration_Failed: the system's words for what went wrong.
  std::string reason;
};

}  // namespace platform
