/*
 * Runs a client's networking on one thread of its own. Enumeration and connecting are posted to
 * io, whose thread resolves the host, connects, sends the request frame and waits for the reply.
 * The stage records how far this has come, and the connect's callbacks check it so that late ones
 * do nothing. Once the host accepts, the connection is also stored in live, where the main thread
 * reaches it under a lock to send, receive and query. Outcomes go back as events. Shut_Down joins
 * the thread, so it must be called from another one.
 */
#include "platform/Net_Client_Transport.h"

#include "platform/Net_Handshake.h"

#include <string>
#include <utility>

namespace platform {

namespace {

// From the start of a connect to the host's reply: resolving, reaching the
// host and its admission together.
constexpr int64_t CONNECT_MILLISECONDS = 15000;

}  // namespace

Net_Client_Transport::Net_Client_Transport(Net_Event_Queue &events)
    : events(events), enumerator(io, events), resolver(io), socket(io), connectTimer(io) {
  // The guard keeps io.run() from returning while nothing is pending. The thread starts in the
  // body, when the members its handlers use have been constructed.
  work.emplace(io.get_executor());
  thread = std::thread([this] { io.run(); });
}

Net_Client_Transport::~Net_Client_Transport() {
  Shut_Down();
}

void Net_Client_Transport::Start_Enumeration(const std::string &host, const uint16_t port,
                                             const Net_Guid &application) {
  // The host is captured by value because the caller's string may be gone by the time the handler
  // runs.
  asio::post(io, [this, host, port, application] { enumerator.Start(host, port, application); });
}

void Net_Client_Transport::Cancel_Enumeration() {
  asio::post(io, [this] { enumerator.Stop(); });
}

void Net_Client_Transport::Connect(const std::string &host, const uint16_t port,
                                   const std::shared_ptr<const Net_Bytes> &frame) {
  asio::post(io, [this, host, port, frame] {
    requestFrame = frame;
    Begin_Connect(host, port);
  });
}

void Net_Client_Transport::Begin_Connect(const std::string &host, const uint16_t port) {
  stage = Stage::Resolving;
  connectTimer.expires_after(std::chrono::milliseconds(CONNECT_MILLISECONDS));
  connectTimer.async_wait([this](const asio::error_code &error) {
    // Cancelling the timer gives an error here and is ignored. A wait that had already expired
    // still arrives without one, and then the stage check in Fail_Connect stops it.
    if (!error) {
      Fail_Connect(Net_Result::Timed_Out);
    }
  });
  resolver.async_resolve(asio::ip::tcp::v4(), host, std::to_string(port),
                         [this](const asio::error_code &error,
                                const asio::ip::tcp::resolver::results_type &results) {
                           On_Resolved(error, results);
                         });
}

void Net_Client_Transport::On_Resolved(const asio::error_code &error,
                                       const asio::ip::tcp::resolver::results_type &results) {
  // A completion may already be queued when the timeout or a shutdown ends the attempt; the stage
  // is Finished by then and the result is dropped.
  if (stage != Stage::Resolving) {
    return;
  }
  if (error) {
    Fail_Connect(Net_Result::Connection_Failed);
    return;
  }
  stage = Stage::Connecting;
  asio::async_connect(socket, results,
                      [this](const asio::error_code &connectError, const asio::ip::tcp::endpoint &) {
                        On_Connected(connectError);
                      });
}

void Net_Client_Transport::On_Connected(const asio::error_code &error) {
  if (stage != Stage::Connecting) {
    return;
  }
  if (error) {
    Fail_Connect(Net_Result::Connection_Failed);
    return;
  }
  stage = Stage::Awaiting_Reply;
  connection = std::make_shared<Net_Connection>(std::move(socket), *this);
  connection->Send(requestFrame);
  connection->Start_Reading();
}

void Net_Client_Transport::On_Record(Net_Connection &from, Net_Bytes &&record) {
  if (&from != connection.get()) {
    return;
  }
  if (stage == Stage::Awaiting_Reply) {
    On_Reply(record);
    return;
  }
  Net_Event event;
  event.type = Net_Event_Type::Received;
  event.data = std::move(record);
  events.Push(std::move(event));
}

void Net_Client_Transport::On_Reply(const Net_Bytes &record) {
  Net_Connect_Reply reply;
  if (!Net_Handshake::Decode_Reply(record.data(), record.size(), reply)) {
    Fail_Connect(Net_Result::Protocol_Error);
    return;
  }
  connectTimer.cancel();
  if (reply.outcome != Net_Result::Ok) {
    // Finished is set before the close, so the On_Closed for this connection adds no Session_Ended
    // after the refusal.
    stage = Stage::Finished;
    Push_Connect_Complete(reply.outcome, 0, std::move(reply.reply));
    connection->Close_Now(reply.outcome);
    return;
  }
  stage = Stage::Connected;
  connection->Deliver_To(events);
  {
    // Both live and connected are set before the event is pushed, so a main thread that has polled
    // Connect_Complete can send at once.
    const std::lock_guard<std::mutex> lock(liveMutex);
    live = connection;
  }
  connected = true;
  Push_Connect_Complete(Net_Result::Ok, reply.playerId, std::move(reply.reply));
}

void Net_Client_Transport::On_Closed(Net_Connection &from, const Net_Result why) {
  if (&from != connection.get()) {
    return;
  }
  if (stage == Stage::Awaiting_Reply) {
    // Before the reply, a close counts as a failed connect: a timeout keeps its reason and other
    // reasons become Connection_Failed.
    Fail_Connect(why == Net_Result::Timed_Out ? why : Net_Result::Connection_Failed);
    return;
  }
  if (stage != Stage::Connected) {
    return;
  }
  stage = Stage::Finished;
  connected = false;
  {
    const std::lock_guard<std::mutex> lock(liveMutex);
    live.reset();
  }
  Net_Event event;
  event.type = Net_Event_Type::Session_Ended;
  event.result = why;
  events.Push(std::move(event));
}

void Net_Client_Transport::Fail_Connect(const Net_Result why) {
  // Lets one outcome through per attempt: whichever of timeout, error or shutdown comes first
  // moves the stage to Finished, and later calls return here.
  if (stage != Stage::Resolving && stage != Stage::Connecting && stage != Stage::Awaiting_Reply) {
    return;
  }
  stage = Stage::Finished;
  connectTimer.cancel();
  resolver.cancel();
  asio::error_code ignored;
  socket.close(ignored);
  // From On_Connected on, the open socket belongs to the connection, so closing the member socket
  // above does not end it.
  if (connection) {
    connection->Close_Now(why);
  }
  Push_Connect_Complete(why, 0, Net_Bytes());
}

void Net_Client_Transport::Push_Connect_Complete(const Net_Result result, const uint32_t playerId,
                                                 Net_Bytes &&reply) {
  Net_Event event;
  event.type = Net_Event_Type::Connect_Complete;
  event.result = result;
  event.playerId = playerId;
  event.data = std::move(reply);
  events.Push(std::move(event));
}

std::shared_ptr<Net_Connection> Net_Client_Transport::Live_Connection() const {
  const std::lock_guard<std::mutex> lock(liveMutex);
  // The returned copy keeps the connection alive for the caller even if On_Closed resets live
  // meanwhile, and the lock is not held while it is used.
  return live;
}

Net_Result Net_Client_Transport::Send(const uint8_t *const bytes, const uint32_t size) {
  const std::shared_ptr<Net_Connection> target = Live_Connection();
  if (!target) {
    return Net_Result::Not_Connected;
  }
  target->Send(bytes, size);
  return Net_Result::Ok;
}

void Net_Client_Transport::Receive_Waiting() {
  if (const std::shared_ptr<Net_Connection> target = Live_Connection()) {
    target->Receive_Waiting();
  }
}

int64_t Net_Client_Transport::Send_Queue_Bytes() const {
  const std::shared_ptr<Net_Connection> target = Live_Connection();
  return target ? target->Queued_Bytes() : -1;
}

int64_t Net_Client_Transport::Milliseconds_Since_Received() const {
  const std::shared_ptr<Net_Connection> target = Live_Connection();
  return target ? target->Milliseconds_Since_Received() : -1;
}

void Net_Client_Transport::Shut_Down() {
  // A second call, such as the destructor's after Net_Client::Close, finds the thread joined and
  // does nothing.
  if (!thread.joinable()) {
    return;
  }
  // Posted before the guard is released, since otherwise io.run() could return with End_Everything
  // still waiting. The join then lasts until the remaining handlers have finished, and only after
  // it may this thread touch connection.
  asio::post(io, [this] { End_Everything(); });
  work.reset();
  thread.join();
  const std::lock_guard<std::mutex> lock(liveMutex);
  live.reset();
  connection.reset();
}

void Net_Client_Transport::End_Everything() {
  enumerator.Stop();
  if (stage == Stage::Connected) {
    connection->Close_After_Flush(Net_Result::Closed_Locally);
  } else {
    // Does nothing when no connect was begun or it has already finished.
    Fail_Connect(Net_Result::Closed_Locally);
  }
}

}  // namespace platform
