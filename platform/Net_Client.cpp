/*
 * Passes the main thread's calls to a Net_Client_Transport that is created when first needed and
 * reports back through the shared event queue. Start_Enumeration and Connect check their arguments
 * before asking for the transport, so a call refused for them starts no thread. Close brings the
 * object back to its first state, ready for another session.
 */
#include "platform/Net_Client.h"

#include "platform/Net_Client_Transport.h"

namespace platform {

Net_Client::Net_Client() = default;

Net_Client::~Net_Client() {
  Close();
}

Net_Client_Transport &Net_Client::Running_Transport() {
  if (!transport) {
    transport = std::make_unique<Net_Client_Transport>(events);
  }
  return *transport;
}

Net_Result Net_Client::Start_Enumeration(const std::string &host, const uint16_t port,
                                         const Net_Guid &application) {
  if (port == 0) {
    return Net_Result::Invalid_Argument;
  }
  Running_Transport().Start_Enumeration(host, port, application);
  return Net_Result::Ok;
}

void Net_Client::Cancel_Enumeration() {
  if (transport) {
    transport->Cancel_Enumeration();
  }
}

Net_Result Net_Client::Connect(const std::string &host, const uint16_t port,
                               const Net_Connect_Request &request) {
  // The flag outlives a failed connect and an ended session, so a retry gets Busy until Close
  // clears it.
  if (connectMade) {
    return Net_Result::Busy;
  }
  Net_Bytes encoded;
  if (host.empty() || port == 0 || !Net_Handshake::Encode_Request(request, encoded)) {
    return Net_Result::Invalid_Argument;
  }
  // Set only after the checks, so a call answered with Invalid_Argument can be corrected and
  // repeated without a Close.
  connectMade = true;
  Running_Transport().Connect(
      host, port, Net_Connection::Frame(encoded.data(), static_cast<uint32_t>(encoded.size())));
  return Net_Result::Ok;
}

Net_Result Net_Client::Send(const uint8_t *bytes, const uint32_t size) {
  if (!transport) {
    return Net_Result::Not_Connected;
  }
  if (size > Net_Maximum_Record_Size) {
    return Net_Result::Record_Too_Large;
  }
  return transport->Send(bytes, size);
}

bool Net_Client::Is_Connected() const {
  return transport && transport->Is_Connected();
}

int64_t Net_Client::Send_Queue_Bytes() const {
  return transport ? transport->Send_Queue_Bytes() : -1;
}

int64_t Net_Client::Milliseconds_Since_Received() const {
  return transport ? transport->Milliseconds_Since_Received() : -1;
}

void Net_Client::Close() {
  if (transport) {
    // Shut_Down joins the transport thread, so that thread can push nothing more once the queue is
    // cleared below.
    transport->Shut_Down();
    transport.reset();
  }
  connectMade = false;
  events.Clear();
}

bool Net_Client::Poll(Net_Event &event) {
  if (events.Poll(event)) {
    return true;
  }
  if (!transport) {
    return false;
  }
  transport->Receive_Waiting();
  return events.Poll(event);
}

}  // namespace platform
