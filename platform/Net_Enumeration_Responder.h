#pragma once

#include "platform/Net_Types.h"

#include <asio.hpp>

#include <atomic>
#include <mutex>
#include <string>

namespace platform {

// The host's side of enumeration: answers queries for its application on the
// session port with the answer its application set. Transport thread, except
// for the two setters.
class Net_Enumeration_Responder {
 public:
  Net_Enumeration_Responder(asio::io_context &io, const Net_Guid &application,
                            const Net_Guid &instance, const std::u16string &sessionName);
  Net_Enumeration_Responder(const Net_Enumeration_Responder &) = delete;
  Net_Enumeration_Responder &operator=(const Net_Enumeration_Responder &) = delete;

  asio::error_code Open(const asio::ip::udp::endpoint &endpoint);
  void Start();
  void Close();

  // Any thread. The answer must fit Net_Maximum_Enumeration_Answer.
  void Set_Answer(const Net_Bytes &answer);
  void Set_Hidden(bool hidden) { this->hidden = hidden; }

 private:
  void Receive();
  void Answer(size_t size);

  asio::ip::udp::socket socket;
  asio::ip::udp::endpoint sender;
  // One byte more than a query, so that a longer datagram shows as too long.
  uint8_t datagram[Net_Enumeration_Datagram_Size + 1] = {};

  const Net_Guid application;
  const Net_Guid instance;
  const std::u16string sessionName;

  std::mutex answerMutex;
  Net_Bytes answer;
  std::atomic<bool> hidden{false};
};

}  // namespace platform
