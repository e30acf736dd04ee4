#pragma once

#include "platform/Net_Connection.h"
#include "platform/Net_Event_Queue.h"
#include "platform/Net_Host_Enumerator.h"

#include <asio.hpp>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

// The joining side's transport thread: enumeration, the connect with its
// opening exchange, the session's records and its end. The public operations
// are for the main thread.
class Net_Client_Transport : public Net_Connection_Owner {
 public:
  explicit Net_Client_Transport(Net_Event_Queue &events);
  ~Net_Client_Transport() override;
  Net_Client_Transport(const Net_Client_Transport &) = delete;
  Net_Client_Transport &operator=(const Net_Client_Transport &) = delete;

  void Start_Enumeration(const std::string &host, uint16_t port, const Net_Guid &application);
  void Cancel_Enumeration();
  // requestFrame is the framed opening record.
  void Connect(const std::string &host, uint16_t port,
               const std::shared_ptr<const Net_Bytes> &requestFrame);
  Net_Result Send(const uint8_t *bytes, uint32_t size);
  // Reads the host's records that have arrived into the event queue.
  void Receive_Waiting();
  bool Is_Connected() const { return connected; }
  int64_t Send_Queue_Bytes() const;
  int64_t Milliseconds_Since_Received() const;
  void Shut_Down();

  void On_Record(Net_Connection &connection, Net_Bytes &&record) override;
  // The host's records are bounded by the largest record alone.
  bool May_Buffer(Net_Connection &, size_t) override { return true; }
  void On_Closed(Net_Connection &connection, Net_Result why) override;

 private:
  enum class Stage { Idle, Resolving, Connecting, Awaiting_Reply, Connected, Finished };

  void Begin_Connect(const std::string &host, uint16_t port);
  void On_Resolved(const asio::error_code &error,
                   const asio::ip::tcp::resolver::results_type &results);
  void On_Connected(const asio::error_code &error);
  void On_Reply(const Net_Bytes &record);
  void Fail_Connect(Net_Result why);
  void Push_Connect_Complete(Net_Result result, uint32_t playerId, Net_Bytes &&reply);
  void End_Everything();
  std::shared_ptr<Net_Connection> Live_Connection() const;

  Net_Event_Queue &events;

  asio::io_context io{1};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  Net_Host_Enumerator enumerator;
  asio::ip::tcp::resolver resolver;
  asio::ip::tcp::socket socket;
  asio::steady_timer connectTimer;
  std::thread thread;

  // Transport thread only.
  Stage stage = Stage::Idle;
  std::shared_ptr<Net_Connection> connection;
  std::shared_ptr<const Net_Bytes> requestFrame;

  // The connection once the host admitted it, for the main thread's sends.
  mutable std::mutex liveMutex;
  std::shared_ptr<Net_Connection> live;
  std::atomic<bool> connected{false};
};

}  // namespace platform
