/*
 * Answers enumeration queries over one UDP socket. Open must succeed before Start, which sets off
 * a chain of receives: each datagram is answered if it holds a fitting query, then the next
 * receive begins, until Close. The handlers use this object, so it must outlive the last of them,
 * even after Close. The answer is shared with the setter's thread under a mutex.
 */
#include "platform/Net_Enumeration_Responder.h"

#include "platform/Net_Enumeration_Message.h"

#include <memory>

namespace platform {

Net_Enumeration_Responder::Net_Enumeration_Responder(asio::io_context &io,
                                                     const Net_Guid &application,
                                                     const Net_Guid &instance,
                                                     const std::u16string &sessionName)
    : socket(io), application(application), instance(instance), sessionName(sessionName) {}

asio::error_code Net_Enumeration_Responder::Open(const asio::ip::udp::endpoint &endpoint) {
  asio::error_code error;
  socket.open(endpoint.protocol(), error);
  if (!error) {
    socket.bind(endpoint, error);
  }
  if (error) {
    asio::error_code ignored;
    socket.close(ignored);
  }
  return error;
}

void Net_Enumeration_Responder::Start() {
  Receive();
}

void Net_Enumeration_Responder::Close() {
  asio::error_code ignored;
  socket.close(ignored);
}

void Net_Enumeration_Responder::Set_Answer(const Net_Bytes &newAnswer) {
  const std::lock_guard<std::mutex> lock(answerMutex);
  answer = newAnswer;
}

void Net_Enumeration_Responder::Receive() {
  socket.async_receive_from(asio::buffer(datagram), sender,
                            [this](const asio::error_code &error, const size_t size) {
                              // Closing the socket ends the chain; any other receive error skips
                              // the answer and keeps listening.
                              if (error == asio::error::operation_aborted || !socket.is_open()) {
                                return;
                              }
                              if (!error) {
                                Answer(size);
                              }
                              // The next receive may begin only now, since it overwrites datagram
                              // and sender, which Answer reads.
                              Receive();
                            });
}

void Net_Enumeration_Responder::Answer(const size_t size) {
  Net_Enumeration_Query query;
  if (hidden || !Net_Enumeration_Message::Decode_Query(datagram, size, query) ||
      query.application != application) {
    return;
  }
  Net_Enumeration_Answer reply;
  reply.application = application;
  reply.instance = instance;
  reply.token = query.token;
  reply.sentTime = query.sentTime;
  reply.sessionName = sessionName;
  {
    const std::lock_guard<std::mutex> lock(answerMutex);
    reply.answer = answer;
  }
  auto bytes = std::make_shared<Net_Bytes>();
  // Here size is the full query size, so a reply is never longer than its query; an answer over
  // its limit gets no reply at all.
  if (!Net_Enumeration_Message::Encode_Answer(reply, *bytes) || bytes->size() > size) {
    return;
  }
  // The handler holds bytes because asio::buffer does not own them and the send may finish after
  // this method returns.
  socket.async_send_to(asio::buffer(*bytes), sender,
                       [bytes](const asio::error_code &, size_t) {});
}

}  // namespace platform
