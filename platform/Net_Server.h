#pragma once

#include "platform/Net_Admission_Handler.h"
#include "platform/Net_Event_Queue.h"
#include "platform/Net_Server_Limits.h"

#include <memory>
#include <string>

namespace platform {

class Net_Server_Transport;

struct Net_Server_Settings {
  std::string bindAddress;  // an IPv4 address; empty for every interface
  uint16_t port = 0;        // 0 takes a free port, which Net_Server::Port tells
  Net_Guid application{};   // only clients of this application are answered and admitted
  std::u16string sessionName;
  uint32_t maximumClients = 0;                 // 0 for no limit
  // Not owned, and must outlive the session; null admits every client.
  Net_Admission_Handler *admission = nullptr;
  // What joining and joined machines may cost the host.
  Net_Server_Limits limits;
};

// A hosted session: clients join over TCP on the session port, and
// enumeration queries are answered over UDP on the same port number. Every
// send is guaranteed and ordered. Events (players created and destroyed,
// records received) wait for Poll on the main thread; the operations here are
// all for the main thread. Machines that take too much while joining are cut
// off unheard; players who stop reading are destroyed as a Protocol_Error
// (the settings' limits).
class Net_Server {
 public:
  Net_Server();
  ~Net_Server();
  Net_Server(const Net_Server &) = delete;
  Net_Server &operator=(const Net_Server &) = delete;

  Net_Result Host(const Net_Server_Settings &settings);
  // Closes every player after what is queued for it (within a short linger)
  // and ends the session. Events not yet polled are discarded.
  void Close();
  bool Is_Hosting() const { return transport != nullptr; }
  uint16_t Port() const;

  // What enumeration queries are answered with, at most
  // Net_Maximum_Enumeration_Answer bytes (false and unchanged when longer).
  // May be set before or while hosting.
  bool Set_Enumeration_Answer(const Net_Bytes &answer);
  // A hidden session answers no enumeration query.
  void Set_Hidden(bool hidden);

  Net_Result Send_To_Player(uint32_t playerId, const uint8_t *bytes, uint32_t size);
  Net_Result Send_To_All(const uint8_t *bytes, uint32_t size);
  // The player's queued records are still sent; the player is destroyed.
  Net_Result Close_Player(uint32_t playerId);

  // Bytes handed to Send but not yet passed to the network, or -1 for a
  // player that does not exist.
  int64_t Send_Queue_Bytes(uint32_t playerId) const;
  // Time since the player's last record (or its connection), or -1 for a
  // player that does not exist: the game applies its own keep-alive rules.
  int64_t Milliseconds_Since_Received(uint32_t playerId) const;
  // The round trip to the player, measured about once a second from the
  // moment it joined, and its traffic. Unknown_Player (statistics
  // unchanged) for a player that does not exist, Not_Connected when not
  // hosting.
  Net_Result Link_Statistics(uint32_t playerId, Net_Link_Statistics &statistics) const;
  uint32_t Player_Count() const;

  // When nothing is waiting, first reads what has arrived on the
  // connections, so records need not wait for the transport thread.
  bool Poll(Net_Event &event);

 private:
  Net_Event_Queue events;
  Net_Bytes enumerationAnswer;
  bool hidden = false;
  std::unique_ptr<Net_Server_Transport> transport;
};

}  // namespace platform
