#pragma once

#include "platform/Net_Handshake.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace platform {

// A peer written by hand on plain sockets, to do what the real client never
// does: stop reading, or send what is not allowed.
class Net_Raw_Peer {
 public:
  // From the loopback address given, so that a test can stand for several
  // machines.
  explicit Net_Raw_Peer(const uint16_t port, const char *from = "127.0.0.1") {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    // A small window, so that what the server queues stays queued.
    const int window = 16 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &window, sizeof window);
    const timeval timeout = {5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in source = {};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected = bind(fd, reinterpret_cast<const sockaddr *>(&source), sizeof source) == 0 &&
                connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
  }
  ~Net_Raw_Peer() { close(fd); }

  bool Connected() const { return connected; }

  bool Send_All(const Net_Bytes &bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) {
        return false;
      }
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  bool Send_Record(const Net_Bytes &record) {
    return Send_Header(static_cast<uint32_t>(record.size())) && Send_All(record);
  }

  bool Send_Header(const uint32_t size) {
    return Send_All({static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                     static_cast<uint8_t>(size >> 16), static_cast<uint8_t>(size >> 24)});
  }

  bool Read_Exact(Net_Bytes &bytes, const size_t size) {
    bytes.resize(size);
    size_t got = 0;
    while (got < size) {
      const ssize_t n = recv(fd, bytes.data() + got, size - got, 0);
      if (n == 0 || (n < 0 && errno == ECONNRESET)) {
        ended = true;
      }
      if (n <= 0) {
        return false;
      }
      got += static_cast<size_t>(n);
    }
    return true;
  }

  // The next record of the game; control records met on the way are noted.
  bool Read_Record(Net_Bytes &record) {
    for (;;) {
      uint32_t word = 0;
      if (!Read_Frame(word, record)) {
        return false;
      }
      if ((word & Net_Control_Flag) == 0) {
        return true;
      }
      Note_Control(record);
    }
  }

  // Reads on, past records of the game, until a control record of the kind.
  bool Read_Control(const Net_Control_Kind kind, uint64_t &stamp) {
    Net_Bytes bytes;
    for (;;) {
      uint32_t word = 0;
      if (!Read_Frame(word, bytes)) {
        return false;
      }
      if ((word & Net_Control_Flag) != 0 && Note_Control(bytes) &&
          bytes[0] == static_cast<uint8_t>(kind)) {
        stamp = lastStamp;
        return true;
      }
    }
  }

  // A control record of the given size: the kind, then the stamp, cut or
  // padded with zeros to the size.
  bool Send_Control(const uint32_t size, const uint8_t kind, const uint64_t stamp) {
    Net_Bytes body = {kind};
    for (int shift = 0; shift < 64; shift += 8) {
      body.push_back(static_cast<uint8_t>(stamp >> shift));
    }
    body.resize(size);
    return Send_Header(Net_Control_Flag | size) && Send_All(body);
  }

  // True when the server ends the connection (closed or reset) in time.
  bool Sees_End() {
    uint8_t byte = 0;
    for (;;) {
      const ssize_t n = recv(fd, &byte, 1, 0);
      if (n == 0 || (n < 0 && errno == ECONNRESET)) {
        return true;
      }
      if (n < 0) {
        return false;  // timed out
      }
    }
  }

  // Sends the opening request and reads the reply; the admitted id or 0.
  uint32_t Join(const Net_Connect_Request &request) {
    Net_Bytes encoded;
    Net_Handshake::Encode_Request(request, encoded);
    return Send_Record(encoded) && Await_Reply() == Reply::Admitted ? reply.playerId : 0;
  }

  enum class Reply { Admitted, Refused, Garbled, Ended_Unanswered, Nothing };
  // What the host made of the opening request sent: its reply (or a record
  // that is none), an end without one, or nothing before the timeout.
  Reply Await_Reply() {
    Net_Bytes bytes;
    if (!Read_Record(bytes)) {
      return ended ? Reply::Ended_Unanswered : Reply::Nothing;
    }
    if (!Net_Handshake::Decode_Reply(bytes.data(), bytes.size(), reply)) {
      return Reply::Garbled;
    }
    return reply.outcome == Net_Result::Ok ? Reply::Admitted : Reply::Refused;
  }

 private:
  bool Read_Frame(uint32_t &word, Net_Bytes &bytes) {
    Net_Bytes header;
    if (!Read_Exact(header, 4)) {
      return false;
    }
    word = header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<uint32_t>(header[3]) << 24);
    const uint32_t size = word & ~Net_Control_Flag;
    return size <= Net_Maximum_Record_Size && Read_Exact(bytes, size);
  }

  // False for a control record that is not well formed.
  bool Note_Control(const Net_Bytes &bytes) {
    if (bytes.size() != Net_Control_Size) {
      return false;
    }
    lastStamp = 0;
    for (size_t i = Net_Control_Size - 1; i >= 1; --i) {
      lastStamp = (lastStamp << 8) | bytes[i];
    }
    return true;
  }

  int fd = -1;
  bool connected = false;
  bool ended = false;  // the host closed or reset the connection
  Net_Connect_Reply reply;
  uint64_t lastStamp = 0;
};

}  // namespace platform
