#pragma once

// Machines that answer a joining session's search over real UDP, each on a
// loopback address of its own, and a game reached through another address
// than its own.

#include "DirectPlay_Test_Peers.h"
#include "clientserver/Network_App_Message.h"
#include "platform/Net_Enumeration_Message.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

inline sockaddr_in Loopback_Endpoint(const char *address, const uint16_t port) {
  sockaddr_in endpoint = {};
  endpoint.sin_family = AF_INET;
  endpoint.sin_port = htons(port);
  inet_pton(AF_INET, address, &endpoint.sin_addr);
  return endpoint;
}

// A UDP socket on a loopback address: each stands for a machine of its own.
class Udp_Socket {
 public:
  explicit Udp_Socket(const char *address, const uint16_t port = 0) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    const timeval timeout = {0, 100000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const sockaddr_in own = Loopback_Endpoint(address, port);
    bound = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr *>(&own), sizeof own) == 0;
  }
  ~Udp_Socket() { close(fd); }
  Udp_Socket(const Udp_Socket &) = delete;
  Udp_Socket &operator=(const Udp_Socket &) = delete;

  uint16_t Port() const {
    sockaddr_in own = {};
    socklen_t size = sizeof own;
    getsockname(fd, reinterpret_cast<sockaddr *>(&own), &size);
    return ntohs(own.sin_port);
  }
  // A datagram and where it came from; false when none came in 100 ms.
  bool Receive(platform::Net_Bytes &bytes, sockaddr_in &from) {
    bytes.resize(platform::Net_Enumeration_Datagram_Size);
    socklen_t size = sizeof from;
    const ssize_t n = recvfrom(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&from), &size);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return n > 0;
  }
  // A search query and its asker; false when none came in 100 ms.
  bool Receive_Query(platform::Net_Enumeration_Query &query, sockaddr_in &from) {
    platform::Net_Bytes bytes;
    return Receive(bytes, from) && platform::Net_Enumeration_Message::Decode_Query(bytes.data(), bytes.size(), query);
  }
  void Send(const platform::Net_Bytes &bytes, const sockaddr_in &to) {
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
  }

  bool bound = false;

 private:
  int fd = -1;
};

inline platform::Net_Guid Instance_Of(const uint32_t number) {
  platform::Net_Guid instance{};
  for (size_t i = 0; i < 4; ++i) {
    instance[i] = static_cast<uint8_t>(number >> (8 * i));
  }
  return instance;
}

// An answer of the game's application to the query, echoing its token and
// the send time given.
inline platform::Net_Bytes Answer_To(const platform::Net_Enumeration_Query &query, const uint32_t instance,
                                     const std::u16string &name, const uint32_t players, const uint32_t maximum,
                                     const uint32_t sentTime) {
  platform::Net_Enumeration_Answer answer;
  answer.application = NETWORK_APPLICATION_GUID;
  answer.instance = Instance_Of(instance);
  answer.token = query.token;
  answer.sentTime = sentTime;
  answer.sessionName = name;
  answer.answer = Network_App_Message::Encode_Enumeration_Answer(players, maximum);
  platform::Net_Bytes bytes;
  platform::Net_Enumeration_Message::Encode_Answer(answer, bytes);
  return bytes;
}

inline platform::Net_Bytes Answer_To(const platform::Net_Enumeration_Query &query, const uint32_t instance,
                                     const std::u16string &name) {
  return Answer_To(query, instance, name, 1, 4, query.sentTime);
}

// A machine on each of COUNT loopback addresses 127.1.x.y; Answer_All has
// each answer with a game of its own, never the same twice.
class Flooding_Machines {
 public:
  explicit Flooding_Machines(const uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
      const std::string address = "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
      machines.push_back(std::make_unique<Udp_Socket>(address.c_str()));
      bound = bound && machines.back()->bound;
    }
  }
  void Answer_All(const platform::Net_Enumeration_Query &query, const sockaddr_in &asker) {
    for (const auto &machine : machines) {
      machine->Send(Answer_To(query, ++instance, u"Flood Game"), asker);
    }
  }

  bool bound = true;

 private:
  std::vector<std::unique_ptr<Udp_Socket>> machines;
  uint32_t instance = 1u << 20;
};

// A TCP listener on one address that carries each connection it takes to a
// game elsewhere and back, byte for byte, until either side closes: the game
// is then reached at the listener's address.
class Tcp_Relay {
 public:
  Tcp_Relay(const char *address, const uint16_t port, const sockaddr_in &game) : game(game) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in own = Loopback_Endpoint(address, port);
    bound = listener >= 0 && bind(listener, reinterpret_cast<const sockaddr *>(&own), sizeof own) == 0 &&
            listen(listener, 4) == 0;
    if (bound) {
      carrier = std::thread([this] { Carry(); });
    }
  }
  ~Tcp_Relay() {
    stop = true;
    if (carrier.joinable()) {
      carrier.join();
    }
    close(listener);
  }
  Tcp_Relay(const Tcp_Relay &) = delete;
  Tcp_Relay &operator=(const Tcp_Relay &) = delete;

  bool bound = false;
  std::atomic<int32_t> taken{0};

 private:
  void Carry() {
    int near = -1;
    int far = -1;
    while (!stop) {
      pollfd waiting[3] = {{listener, POLLIN, 0}, {near, POLLIN, 0}, {far, POLLIN, 0}};
      if (poll(waiting, 3, 50) <= 0) {
        continue;
      }
      if ((waiting[0].revents & POLLIN) != 0 && near < 0) {
        near = accept(listener, nullptr, nullptr);
        far = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(far, reinterpret_cast<const sockaddr *>(&game), sizeof game) != 0) {
          close(far);
          close(near);
          near = far = -1;
        }
        ++taken;
        continue;
      }
      if (!Pass(waiting[1], near, far) || !Pass(waiting[2], far, near)) {
        close(near);
        close(far);
        near = far = -1;
      }
    }
    if (near >= 0) {
      close(near);
      close(far);
    }
  }
  // False once the side has closed.
  static bool Pass(const pollfd &side, const int from, const int to) {
    if (side.fd < 0 || side.revents == 0) {
      return true;
    }
    uint8_t buffer[4096];
    const ssize_t got = read(from, buffer, sizeof buffer);
    return got > 0 && write(to, buffer, static_cast<size_t>(got)) == got;
  }

  sockaddr_in game;
  int listener = -1;
  std::atomic<bool> stop{false};
  std::thread carrier;
};

// The game a player means to join: a session hosted at 127.0.0.3, whose
// machine answers each search once from 127.0.0.1 and is reached there.
class Real_Game {
 public:
  static constexpr uint32_t INSTANCE = 77;

  // The session's settings but its address; searched for on searchPort,
  // or on a free port.
  explicit Real_Game(DirectPlay_Settings hosting = DirectPlay_Settings(), const uint16_t searchPort = 0) {
    hosting.bindAddress = "127.0.0.3";
    session = std::make_unique<CDirectPlay8Server>(hosting);
    if (session->Create() != platform::Net_Result::Ok ||
        session->Host(L"Hal", L"Real Game", 4, false) != platform::Net_Result::Ok) {
      return;
    }
    // The search port must be free for TCP on the address too.
    for (int32_t attempt = 0; attempt < 8 && !Ready(); ++attempt) {
      searches = std::make_unique<Udp_Socket>("127.0.0.1", searchPort);
      relay = std::make_unique<Tcp_Relay>("127.0.0.1", searches->Port(),
                                          Loopback_Endpoint("127.0.0.3", session->Port()));
    }
  }
  bool Ready() const { return searches && searches->bound && relay && relay->bound; }
  uint16_t Port() const { return searches->Port(); }
  void Answer(const platform::Net_Enumeration_Query &query, const sockaddr_in &asker) {
    searches->Send(Answer_To(query, INSTANCE, u"Real Game"), asker);
  }
  // Connects the client to the listed game of the key while the host is
  // pumped here.
  platform::Net_Result Join(CDirectPlay8Client &client, const int32_t key) {
    std::atomic<bool> done{false};
    platform::Net_Result result = platform::Net_Result::Timed_Out;
    std::thread connecting([&] {
      result = client.Connect(key, L"Guest");
      done = true;
    });
    Pump_Until([this] { session->Pump(); }, [&done] { return done.load(); });
    connecting.join();
    return result;
  }

  std::unique_ptr<CDirectPlay8Server> session;
  std::unique_ptr<Udp_Socket> searches;
  std::unique_ptr<Tcp_Relay> relay;
};

// Answers each search the real game receives, on a thread of its own, with
// the search's number (from 1), until stopped. Made after the machines its
// answer uses, so that it stops before they go.
class Search_Answerer {
 public:
  using Answer = std::function<void(uint32_t search, const platform::Net_Enumeration_Query &, const sockaddr_in &)>;

  Search_Answerer(Real_Game &game, Answer answer)
      : thread([this, &game, answer = std::move(answer)] {
          uint32_t searches = 0;
          sockaddr_in asker = {};
          platform::Net_Enumeration_Query query;
          while (!stop) {
            if (game.searches->Receive_Query(query, asker)) {
              answer(++searches, query, asker);
            }
          }
        }) {}
  ~Search_Answerer() { Stop(); }
  void Stop() {
    stop = true;
    if (thread.joinable()) {
      thread.join();
    }
  }

 private:
  std::atomic<bool> stop{false};
  std::thread thread;
};
