#include "DirectPlay_Test_Peers.h"

#include "platform/Net_Enumeration_Message.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace directplay_enumeration_flood_test {

using platform::Net_Bytes;
using platform::Net_Result;

namespace {

// A UDP socket on a loopback address: each stands for a machine of its own.
class Udp_Socket {
 public:
  explicit Udp_Socket(const char *address, const uint16_t port = 0) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    const timeval timeout = {0, 100000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in own = {};
    own.sin_family = AF_INET;
    own.sin_port = htons(port);
    inet_pton(AF_INET, address, &own.sin_addr);
    bound = bind(fd, reinterpret_cast<const sockaddr *>(&own), sizeof own) == 0;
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
  bool Receive(Net_Bytes &bytes, sockaddr_in &from) {
    bytes.resize(platform::Net_Enumeration_Datagram_Size);
    socklen_t size = sizeof from;
    const ssize_t n = recvfrom(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&from), &size);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return n > 0;
  }
  void Send(const Net_Bytes &bytes, const sockaddr_in &to) {
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof to);
  }

  bool bound = false;

 private:
  int fd = -1;
};

Net_Bytes Answer_To(const platform::Net_Enumeration_Query &query, const uint32_t instance,
                    const std::u16string &name, const uint32_t players, const uint32_t maximum,
                    const uint32_t sentTime) {
  platform::Net_Enumeration_Answer answer;
  answer.application = NETWORK_APPLICATION_GUID;
  for (size_t i = 0; i < 4; ++i) {
    answer.instance[i] = static_cast<uint8_t>(instance >> (8 * i));
  }
  answer.token = query.token;
  answer.sentTime = sentTime;
  answer.sessionName = name;
  answer.answer = Network_App_Message::Encode_Enumeration_Answer(players, maximum);
  Net_Bytes bytes;
  platform::Net_Enumeration_Message::Encode_Answer(answer, bytes);
  return bytes;
}

size_t Count_From(const CDirectPlay8Client &client, const std::string &address) {
  size_t count = 0;
  for (const DirectPlay_Host_Record &record : client.Hosts()) {
    count += record.answer.address == address ? 1 : 0;
  }
  return count;
}

const DirectPlay_Host_Record *Host_From(const CDirectPlay8Client &client, const std::string &address) {
  for (const DirectPlay_Host_Record &record : client.Hosts()) {
    if (record.answer.address == address) {
      return &record;
    }
  }
  return nullptr;
}

}  // namespace

// Machines on the network answer each search: one with a thousand fresh
// instance ids, one with a name holding a line break and player counts of
// 2^32-1, one with a send time from the future. The list keeps the
// flooder's share, counts that a session can seat and a round trip of this
// machine's own clock; an answer to no query sent is no host.
TEST(DirectPlay_Enumeration_Flood, Hostile_Answers_Leave_A_Bounded_List_Of_Plain_Values) {
  constexpr uint32_t FLOOD = 1000;
  constexpr uint32_t SEARCHES = 2;
  Udp_Socket listener("127.0.0.1");
  Udp_Socket flooder("127.0.0.2");
  Udp_Socket forger("127.0.0.3");
  Udp_Socket timeTraveller("127.0.0.4");
  Udp_Socket marker("127.0.0.5");
  ASSERT_TRUE(listener.bound && flooder.bound && forger.bound && timeTraveller.bound && marker.bound);

  std::atomic<bool> stop{false};
  std::atomic<uint32_t> searches{0};
  std::thread answering([&] {
    uint32_t instance = 1000;
    platform::Net_Enumeration_Query last;
    sockaddr_in asker = {};
    while (!stop) {
      Net_Bytes bytes;
      platform::Net_Enumeration_Query query;
      if (listener.Receive(bytes, asker) &&
          platform::Net_Enumeration_Message::Decode_Query(bytes.data(), bytes.size(), query) &&
          searches < SEARCHES) {
        forger.Send(Answer_To(query, 1, u"Evil\r\nForged row", UINT32_MAX, UINT32_MAX, query.sentTime), asker);
        timeTraveller.Send(Answer_To(query, 2, u"Future", 1, 4, query.sentTime + 100000), asker);
        for (uint32_t i = 0; i < FLOOD; ++i) {
          flooder.Send(Answer_To(query, ++instance, u"Flood", 1, 4, query.sentTime), asker);
        }
        last = query;
        ++searches;
      }
      // Once every search is answered the marker repeats until it is listed:
      // what came before it has been taken in by then.
      if (searches == SEARCHES) {
        marker.Send(Answer_To(last, 3, u"Marker", 1, 4, last.sentTime), asker);
      }
    }
  });

  DirectPlay_Settings settings;
  settings.port = listener.Port();
  settings.bindAddress = "127.0.0.1";
  Client_Log log;
  CDirectPlay8Client client(settings);
  log.Listen_To(client);
  ASSERT_EQ(Net_Result::Ok, client.Create());
  ASSERT_EQ(Net_Result::Ok, client.Start_Enumeration("127.0.0.1"));
  const bool marked = Pump_Until([&] { client.Pump(); }, [&] { return Host_From(client, "127.0.0.5") != nullptr; });
  stop = true;
  answering.join();
  ASSERT_TRUE(marked);

  EXPECT_EQ(Count_From(client, "127.0.0.2"), DirectPlay_Host_List::PER_ADDRESS);
  EXPECT_EQ(Count_From(client, "127.0.0.4"), 0u);
  EXPECT_LE(client.Hosts().size(), DirectPlay_Host_List::PER_ADDRESS + 2);
  EXPECT_GT(log.Count("host Flood"), static_cast<int32_t>(DirectPlay_Host_List::PER_ADDRESS));
  EXPECT_EQ(log.Count("host Flood") - static_cast<int32_t>(DirectPlay_Host_List::PER_ADDRESS),
            static_cast<int32_t>(std::count_if(log.lines.begin(), log.lines.end(), [](const std::string &line) {
              return line.rfind("lost ", 0) == 0;
            })));
  const DirectPlay_Host_Record *const forged = Host_From(client, "127.0.0.3");
  ASSERT_NE(forged, nullptr);
  EXPECT_EQ(forged->answer.currentPlayers, static_cast<uint32_t>(CDirectPlay8Server::MOST_PLAYERS));
  EXPECT_EQ(forged->answer.maximumPlayers, static_cast<uint32_t>(CDirectPlay8Server::MOST_PLAYERS));
  EXPECT_LT(forged->answer.latencyMilliseconds, 10000u);
}

}  // namespace directplay_enumeration_flood_test
