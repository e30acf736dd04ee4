#pragma once

#include "platform/Net_Event_Queue.h"
#include "platform/Net_Handshake.h"

#include <memory>
#include <string>

namespace platform {

class Net_Client_Transport;

// The joining side of a session: finds hosts by enumeration and connects to
// one. Every send is guaranteed and ordered. Events (hosts found, the
// outcome of the connect, records received, the end of the session) wait for
// Poll on the main thread; the operations here are all for the main thread.
// The transport thread starts with the first enumeration or connect.
class Net_Client {
 public:
  Net_Client();
  ~Net_Client();
  Net_Client(const Net_Client &) = delete;
  Net_Client &operator=(const Net_Client &) = delete;

  // Asks the named host (an address or a name; empty broadcasts on the local
  // network) for sessions of the application, again and again until
  // cancelled; each answer is a Host_Found event. A new enumeration replaces
  // the running one.
  Net_Result Start_Enumeration(const std::string &host, uint16_t port, const Net_Guid &application);
  void Cancel_Enumeration();

  // Starts connecting; the outcome arrives as a Connect_Complete event. One
  // connect per session: Close before connecting again.
  Net_Result Connect(const std::string &host, uint16_t port, const Net_Connect_Request &request);
  Net_Result Send(const uint8_t *bytes, uint32_t size);
  bool Is_Connected() const;

  // Bytes handed to Send but not yet passed to the network; -1 when not
  // connected.
  int64_t Send_Queue_Bytes() const;
  // Time since the host's last record; -1 when not connected.
  int64_t Milliseconds_Since_Received() const;

  // Ends the enumeration and the connection (after what is queued, within a
  // short linger) and the transport thread. Events not yet polled are
  // discarded, so none of this session can be mistaken for the next one's.
  void Close();

  // When nothing is waiting, first reads what has arrived on the
  // connections, so records need not wait for the transport thread.
  bool Poll(Net_Event &event);

 private:
  Net_Client_Transport &Running_Transport();

  Net_Event_Queue events;
  bool connectMade = false;
  std::unique_ptr<Net_Client_Transport> transport;
};

}  // namespace platform
