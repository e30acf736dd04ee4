#pragma once

#include "platform/Net_Connection.h"
#include "platform/Net_Enumeration_Responder.h"
#include "platform/Net_Event_Queue.h"
#include "platform/Net_Pending_Connections.h"
#include "platform/Net_Server.h"

#include <asio.hpp>

#include <poll.h>

#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

// The hosting side's transport thread: accepts connections, runs the opening
// exchange, turns records and ends into events, and carries the main
// thread's sends. The public operations are for the main thread.
class Net_Server_Transport : public Net_Connection_Owner {
 public:
  Net_Server_Transport(const Net_Server_Settings &settings, Net_Event_Queue &events);
  ~Net_Server_Transport() override;
  Net_Server_Transport(const Net_Server_Transport &) = delete;
  Net_Server_Transport &operator=(const Net_Server_Transport &) = delete;

  // Binds the session port (stream and datagram alike) and starts the thread.
  Net_Result Open();
  // Closes every connection after what is queued for it, then ends the thread.
  void Shut_Down();
  uint16_t Port() const { return port; }

  Net_Enumeration_Responder &Responder() { return responder; }

  Net_Result Send_To_Player(uint32_t playerId, const uint8_t *bytes, uint32_t size);
  void Send_To_All(const std::shared_ptr<const Net_Bytes> &framed);
  // Reads the players' records that have arrived into the event queue.
  void Receive_Waiting();
  Net_Result Close_Player(uint32_t playerId);
  int64_t Send_Queue_Bytes(uint32_t playerId) const;
  int64_t Milliseconds_Since_Received(uint32_t playerId) const;
  Net_Result Link_Statistics(uint32_t playerId, Net_Link_Statistics &statistics) const;
  uint32_t Player_Count() const;

  void On_Record(Net_Connection &connection, Net_Bytes &&record) override;
  bool May_Buffer(Net_Connection &connection, size_t byteCount) override;
  void On_Closed(Net_Connection &connection, Net_Result why) override;

 private:
  Net_Result Bind(const asio::ip::address_v4 &address);
  void Accept();
  void Begin_Handshake(asio::ip::tcp::socket socket);
  void Answer_Request(Net_Connection &connection, const Net_Bytes &record);
  Net_Result Judge(const Net_Connect_Request &request, Net_Bytes &reply) const;
  void Send_Reply(Net_Connection &connection, Net_Connect_Reply &reply);
  void Close_Everything();
  std::shared_ptr<Net_Connection> Find(uint32_t playerId) const;

  const Net_Server_Settings settings;
  Net_Event_Queue &events;

  asio::io_context io{1};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  asio::ip::tcp::acceptor acceptor;
  asio::steady_timer acceptRetry;
  Net_Enumeration_Responder responder;
  std::thread thread;
  uint16_t port = 0;

  // Transport thread only.
  Net_Pending_Connections pending;
  uint32_t nextPlayerId = 1;

  // Written on the transport thread, looked up by the main thread.
  mutable std::mutex playersMutex;
  std::map<uint32_t, std::shared_ptr<Net_Connection>> players;
  // Receive_Waiting's question and whom it asks, kept to spare an
  // allocation per poll.
  std::vector<pollfd> waitingChecks;
  std::vector<Net_Connection *> asked;
};

}  // namespace platform
