/*
 * Opens pairs of connected TCP sockets over loopback and passes length-prefixed messages between
 * them, all on the caller's thread. The constructor makes every connection, and clients[i] and
 * hostSides[i] are the two ends of the same one. Callers check ready first, then Send on a peer of
 * one side and call Receive on the other side until the expected messages have been counted. Bytes
 * of an unfinished message wait in the receiving peer until a later Receive completes it.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The reference for the session benches: one host and its machines joined
// by plain loopback TCP sockets in this process, without the session layer.
// Each message travels as its length word and its bytes, as the session
// frames them, read back through one poll loop.
class Plain_Loopback_Peers {
 public:
  explicit Plain_Loopback_Peers(const int32_t clientCount) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    sockaddr *const bound = reinterpret_cast<sockaddr *>(&address);
    // The port was left at zero, so bind picks a free one and getsockname writes it back into
    // address for the connects below.
    if (listener < 0 || bind(listener, bound, sizeof address) != 0 || listen(listener, clientCount) != 0 ||
        getsockname(listener, bound, &length) != 0) {
      if (listener >= 0) {
        close(listener);
      }
      return;
    }
    for (int32_t i = 0; i < clientCount; ++i) {
      const int client = socket(AF_INET, SOCK_STREAM, 0);
      // Connecting before accepting works on one thread because the kernel completes the handshake
      // from the listener's backlog, which has room for clientCount.
      if (client < 0 || connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(listener);
        return;
      }
      const int host = accept(listener, nullptr, nullptr);
      clients.push_back({client});
      hostSides.push_back({host});
      for (const int each : {client, host}) {
        const int on = 1;
        // Without this, small writes could be held back until earlier data is acknowledged, and
        // the bench would measure that delay.
        setsockopt(each, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      }
    }
    close(listener);
    ready = true;
  }
  // Also closes the pairs made before a constructor that returned early.
  ~Plain_Loopback_Peers() {
    for (const std::vector<Peer> *side : {&clients, &hostSides}) {
      for (const Peer &peer : *side) {
        close(peer.socket);
      }
    }
  }
  // A copy would close the same descriptors a second time.
  Plain_Loopback_Peers(const Plain_Loopback_Peers &) = delete;
  Plain_Loopback_Peers &operator=(const Plain_Loopback_Peers &) = delete;

  struct Peer {
    int socket;
    std::vector<uint8_t> pending = {};
    int64_t messages = 0;
  };

  // The length goes first, lowest byte first: 300 is sent as 44, 1, 0, 0.
  static bool Send(const Peer &peer, const std::vector<uint8_t> &message) {
    uint8_t framed[4];
    const uint32_t size = static_cast<uint32_t>(message.size());
    for (int i = 0; i < 4; ++i) {
      framed[i] = static_cast<uint8_t>(size >> (8 * i));
    }
    return Write_All(peer.socket, framed, sizeof framed) && Write_All(peer.socket, message.data(), message.size());
  }

  // Reads what has arrived on every peer of the side, counting whole
  // messages; calls answer(index) for each one completed on peer index.
  template <typename Answer>
  bool Receive(std::vector<Peer> &side, Answer &&answer) {
    std::vector<pollfd> waiting;
    for (const Peer &peer : side) {
      waiting.push_back({peer.socket, POLLIN, 0});
    }
    // Waits up to 20 seconds for the first peer to have data; a timeout or an error gives false.
    if (poll(waiting.data(), waiting.size(), 20000) <= 0) {
      return false;
    }
    uint8_t buffer[65536];
    for (size_t i = 0; i < side.size(); ++i) {
      if ((waiting[i].revents & POLLIN) == 0) {
        continue;
      }
      // One read per ready peer, so the call cannot block; zero means that the other end has
      // closed.
      const ssize_t got = read(side[i].socket, buffer, sizeof buffer);
      if (got <= 0) {
        return false;
      }
      std::vector<uint8_t> &pending = side[i].pending;
      pending.insert(pending.end(), buffer, buffer + got);
      size_t used = 0;
      // With 10 bytes pending and a first length of 3, used becomes 7; the 3 bytes left are too
      // few for a length and stay for the next call.
      while (pending.size() - used >= 4) {
        uint32_t size = 0;
        for (int b = 0; b < 4; ++b) {
          size |= static_cast<uint32_t>(pending[used + b]) << (8 * b);
        }
        // The loop condition guarantees the 4 bytes subtracted here, so the unsigned difference
        // cannot wrap.
        if (pending.size() - used - 4 < size) {
          break;
        }
        used += 4 + size;
        side[i].messages++;
        answer(i);
      }
      // Erased once after the loop rather than per message, which would move the remaining bytes
      // each time.
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
    }
    return true;
  }

  static int64_t Messages(const std::vector<Peer> &side) {
    int64_t total = 0;
    for (const Peer &peer : side) {
      total += peer.messages;
    }
    return total;
  }

  bool ready = false;
  std::vector<Peer> clients;
  std::vector<Peer> hostSides;

 private:
  // A stream socket may accept only part of the data, so this goes on from where the last write
  // stopped.
  static bool Write_All(const int socket, const uint8_t *bytes, size_t size) {
    while (size > 0) {
      const ssize_t written = write(socket, bytes, size);
      if (written <= 0) {
        return false;
      }
      bytes += written;
      size -= static_cast<size_t>(written);
    }
    return true;
  }
};
