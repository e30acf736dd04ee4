#pragma once

#include "platform/Net_Event_Queue.h"

#include <asio.hpp>

#include <deque>
#include <string>
#include <vector>

namespace platform {

// The joining side of enumeration: sends queries for an application to the
// host the user named (or, with no name, as a broadcast on the local network
// and to this machine, where a game beside the player may not hear the
// broadcast) until stopped, repeating them at an interval, and turns each
// answer into a Host_Found event. A target the queries cannot reach (no
// route, a name that does not resolve) is told once as an
// Enumeration_Failed event. An answer's round trip is measured from when
// this machine sent the query it echoes: a time the answer claims is only
// matched against the queries' own, never trusted. Transport thread only.
class Net_Host_Enumerator {
 public:
  Net_Host_Enumerator(asio::io_context &io, Net_Event_Queue &events);
  Net_Host_Enumerator(const Net_Host_Enumerator &) = delete;
  Net_Host_Enumerator &operator=(const Net_Host_Enumerator &) = delete;

  void Start(const std::string &host, uint16_t port, const Net_Guid &application);
  void Stop();

 private:
  void Begin(const std::vector<asio::ip::udp::endpoint> &targets);
  void Send_Queries();
  void Schedule_Queries(uint32_t serial);
  void Receive(uint32_t serial);
  void On_Answer(size_t size);
  void Report_Failure(const std::string &address, uint16_t port, const asio::error_code &error);

  Net_Event_Queue &events;
  asio::ip::udp::socket socket;
  asio::ip::udp::resolver resolver;
  asio::steady_timer timer;

  // Handlers of an earlier enumeration may still be queued when the next
  // starts; they compare their serial with this one and stand down.
  uint32_t serial = 0;
  uint32_t token = 0;
  Net_Guid application{};
  std::vector<asio::ip::udp::endpoint> targets;
  // Parallel to targets: failures already told.
  std::vector<bool> failureTold;
  // The send times of the latest queries, newest last, each with its
  // number: an answer echoing none of them answers no query of this
  // enumeration.
  struct Sent_Query {
    uint32_t sentTime = 0;
    uint32_t number = 0;
  };
  static constexpr size_t QUERIES_REMEMBERED = 4;
  std::deque<Sent_Query> sentQueries;
  uint32_t queriesSent = 0;

  asio::ip::udp::endpoint sender;
  uint8_t datagram[Net_Enumeration_Datagram_Size] = {};
};

}  // namespace platform
