/*
 * The main thread's face of a hosted session: it checks arguments, then passes the work to a
 * transport that exists only while hosting. A null transport is the sole sign of not hosting, and
 * each operation has its own answer for that case. The enumeration answer and the hidden flag are
 * kept here as well, so they outlive a session and apply to the next one. Events come back through
 * a queue that the transport fills and Poll empties.
 */
#include "platform/Net_Server.h"

#include "platform/Net_Enumeration_Message.h"
#include "platform/Net_Server_Transport.h"

namespace platform {

Net_Server::Net_Server() = default;

Net_Server::~Net_Server() {
  Close();
}

Net_Result Net_Server::Host(const Net_Server_Settings &settings) {
  if (transport) {
    return Net_Result::Busy;
  }
  if (settings.sessionName.size() > Net_Maximum_Name_Units) {
    return Net_Result::Invalid_Argument;
  }
  events.Clear();
  transport = std::make_unique<Net_Server_Transport>(settings, events);
  // Both settings go in before Open starts the responder, so even the first query sees them.
  transport->Responder().Set_Answer(enumerationAnswer);
  transport->Responder().Set_Hidden(hidden);
  const Net_Result result = transport->Open();
  if (result != Net_Result::Ok) {
    // A transport that failed to open must not stay, or Is_Hosting would report true and the next
    // Host would return Busy.
    transport.reset();
  }
  return result;
}

void Net_Server::Close() {
  if (transport) {
    transport->Shut_Down();
    transport.reset();
  }
  // Cleared only after Shut_Down has joined the transport thread, which could otherwise still push
  // events of the ended session.
  events.Clear();
}

uint16_t Net_Server::Port() const {
  return transport ? transport->Port() : 0;
}

bool Net_Server::Set_Enumeration_Answer(const Net_Bytes &answer) {
  if (answer.size() > Net_Maximum_Enumeration_Answer) {
    return false;
  }
  enumerationAnswer = answer;
  if (transport) {
    transport->Responder().Set_Answer(answer);
  }
  return true;
}

void Net_Server::Set_Hidden(const bool hidden) {
  this->hidden = hidden;
  if (transport) {
    transport->Responder().Set_Hidden(hidden);
  }
}

Net_Result Net_Server::Send_To_Player(const uint32_t playerId, const uint8_t *bytes,
                                      const uint32_t size) {
  if (!transport) {
    return Net_Result::Not_Connected;
  }
  if (size > Net_Maximum_Record_Size) {
    return Net_Result::Record_Too_Large;
  }
  return transport->Send_To_Player(playerId, bytes, size);
}

Net_Result Net_Server::Send_To_All(const uint8_t *bytes, const uint32_t size) {
  if (!transport) {
    return Net_Result::Not_Connected;
  }
  if (size > Net_Maximum_Record_Size) {
    return Net_Result::Record_Too_Large;
  }
  // The record is framed once and that buffer is shared by all players, not built again for each.
  transport->Send_To_All(Net_Connection::Frame(bytes, size));
  return Net_Result::Ok;
}

Net_Result Net_Server::Close_Player(const uint32_t playerId) {
  return transport ? transport->Close_Player(playerId) : Net_Result::Not_Connected;
}

int64_t Net_Server::Send_Queue_Bytes(const uint32_t playerId) const {
  return transport ? transport->Send_Queue_Bytes(playerId) : -1;
}

int64_t Net_Server::Milliseconds_Since_Received(const uint32_t playerId) const {
  return transport ? transport->Milliseconds_Since_Received(playerId) : -1;
}

Net_Result Net_Server::Link_Statistics(const uint32_t playerId,
                                       Net_Link_Statistics &statistics) const {
  return transport ? transport->Link_Statistics(playerId, statistics) : Net_Result::Not_Connected;
}

uint32_t Net_Server::Player_Count() const {
  return transport ? transport->Player_Count() : 0;
}

bool Net_Server::Poll(Net_Event &event) {
  // Queued events go out first, and the connections are read only when the queue is empty. One
  // call hands out at most one event, so a caller drains the queue by calling until it gets false.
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
