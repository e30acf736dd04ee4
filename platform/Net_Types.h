#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

// Shared vocabulary of the network layer: the session transport that carries
// the game's records between a hosting machine and the machines that join it.

namespace platform {

using Net_Bytes = std::vector<uint8_t>;
// A GUID as the 16 bytes it occupies on the wire.
using Net_Guid = std::array<uint8_t, 16>;

// Records larger than this are refused when sent and drop the peer that
// sends one: no game record comes near it, so a larger length is garbage or
// an attempt to make the receiver allocate without bound.
constexpr uint32_t Net_Maximum_Record_Size = 1024 * 1024;
// A length word with this bit set starts a control record of the transport
// itself rather than a record of the game: ordinary records are far smaller
// than the bit, so the two cannot be confused. The rest of the word is the
// control record's size, always Net_Control_Size: a kind byte, then an
// 8-byte little-endian stamp. Control records never reach the game.
constexpr uint32_t Net_Control_Flag = 0x80000000u;
constexpr uint32_t Net_Control_Size = 9;
enum class Net_Control_Kind : uint8_t {
  Probe = 1,  // asks the peer to send the stamp straight back
  Echo = 2,   // the stamp of the peer's probe, returned
};
// How often the host measures the round trip to each player.
constexpr int64_t Net_Probe_Interval_Milliseconds = 1000;
// Connect data and the host's reply travel in the opening records.
constexpr uint32_t Net_Maximum_Handshake_Data = 64 * 1024;
// Player and session names, in UTF-16 units.
constexpr uint32_t Net_Maximum_Name_Units = 262;
// Every enumeration query is padded to this size, and no answer may be
// larger than the query it answers, so a forged sender address cannot turn
// a host into an amplifier.
constexpr uint32_t Net_Enumeration_Datagram_Size = 1024;

// Outcomes of operations and the reasons connections end. The first four
// values also travel in the host's connect reply, so they are fixed.
enum class Net_Result : int32_t {
  Ok = 0,
  Host_Rejected = 1,      // the host's admission refused; its reply comes with it
  Session_Full = 2,       // the host already has its maximum of clients
  Wrong_Application = 3,  // the host serves another application
  Connection_Failed = 4,  // the name did not resolve or the host was not reached
  Timed_Out = 5,
  Connection_Closed = 6,  // the peer closed the connection
  Connection_Lost = 7,    // the connection broke
  Protocol_Error = 8,     // the peer sent something that is not this protocol
  Record_Too_Large = 9,   // over Net_Maximum_Record_Size, sent or received
  Closed_Locally = 10,    // this side closed the player or the session
  Not_Connected = 11,
  Unknown_Player = 12,
  Busy = 13,              // a session is already hosted, or a connect already made
  Bind_Failed = 14,
  Invalid_Argument = 15,
};

// What the transport knows of one connection, from its start.
struct Net_Link_Statistics {
  // The latest measured round trip; -1 until the first echo came back.
  int64_t roundTripMilliseconds = -1;
  int64_t queuedBytes = 0;  // handed to Send, not yet passed to the network
  // Records of the game, their length words counted in the bytes.
  uint64_t recordsSent = 0;
  uint64_t bytesSent = 0;
  uint64_t recordsReceived = 0;
  uint64_t bytesReceived = 0;
};

// Milliseconds of the monotonic clock; the origin is arbitrary, so only
// differences mean anything.
inline int64_t Net_Now_Milliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// The same clock, for round trips shorter than a millisecond.
inline uint64_t Net_Now_Microseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace platform
