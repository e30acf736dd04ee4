#include "platform/Net_Connection.h"
#include "platform/Net_Event_Queue.h"
#include "tests/platform/Net_Raw_Peer.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace net_connection_test {

using namespace platform;

namespace {

constexpr int64_t DEADLINE_MILLISECONDS = 5000;

void Pause(const int64_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

class Recording_Owner : public Net_Connection_Owner {
 public:
  void On_Record(Net_Connection &, Net_Bytes &&) override {}
  bool May_Buffer(Net_Connection &, size_t) override { return true; }
  void On_Closed(Net_Connection &, const Net_Result why) override {
    closedAs = why;
    closed = true;
  }
  std::atomic<bool> closed{false};
  std::atomic<Net_Result> closedAs{Net_Result::Ok};
};

// A joined connection on its own transport thread, a raw peer at the other
// end, and a main loop that reads the connection by polling, with a pause
// between polls (0 for none) until it is stopped.
class Net_Connection_Polling : public ::testing::Test {
 protected:
  void SetUp() override {
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), 0));
    peer = std::make_unique<Net_Raw_Peer>(acceptor.local_endpoint().port());
    ASSERT_TRUE(peer->Connected());
    connection = std::make_shared<Net_Connection>(acceptor.accept(), owner);
    On_Transport_Thread([this] {
      connection->Deliver_To(events);
      connection->Start_Reading();
    });
  }

  void TearDown() override {
    Stop_Polling();
    if (connection) {
      On_Transport_Thread([this] { connection->Close_Now(Net_Result::Closed_Locally); });
    }
    work.reset();
    transport.join();
  }

  void On_Transport_Thread(std::function<void()> step) {
    std::promise<void> done;
    asio::post(io, [&] {
      step();
      done.set_value();
    });
    done.get_future().wait();
  }

  void Start_Polling(const int64_t pauseMilliseconds) {
    polling = true;
    poller = std::thread([this, pauseMilliseconds] {
      Net_Event event;
      while (polling) {
        connection->Receive_Waiting();
        while (events.Poll(event)) {
        }
        if (pauseMilliseconds > 0) {
          Pause(pauseMilliseconds);
        }
      }
    });
  }

  void Stop_Polling() {
    polling = false;
    if (poller.joinable()) {
      poller.join();
    }
  }

  // Records go on arriving while the poller reads, until the transport
  // thread leaves the connection to it; false if it never does.
  bool Leave_To_The_Poller() {
    const int64_t end = Net_Now_Milliseconds() + DEADLINE_MILLISECONDS;
    while (!connection->Left_To_Poller()) {
      if (Net_Now_Milliseconds() >= end || !peer->Send_Record({1, 2, 3})) {
        return false;
      }
      Pause(5);
    }
    return true;
  }

  asio::io_context io{1};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{io.get_executor()};
  std::thread transport{[this] { io.run(); }};
  Recording_Owner owner;
  Net_Event_Queue events;
  std::unique_ptr<Net_Raw_Peer> peer;
  std::shared_ptr<Net_Connection> connection;
  std::atomic<bool> polling{false};
  std::thread poller;
};

}  // namespace

TEST_F(Net_Connection_Polling, ProbesAreEchoedPromptlyHoweverOftenThePollerReads) {
  // The round trip is read in whole milliseconds; an echo waiting for the
  // next poll of a game's frame would add up to a frame to it. The bound is
  // far above a loopback round trip, yet far below the slow frame.
  constexpr int64_t PROMPT_MILLISECONDS = 150;
  struct Case {
    const char *what;
    int64_t pauseMilliseconds;
    bool leftToPoller;  // the poller reads without pause until the probe
    bool stopBeforeProbe;
  };
  const Case cases[] = {
      {"the poller reading without pause", 0, true, false},
      {"the poller stopped just before", 0, true, true},
      {"a poll each frame of a second", 1000, false, false},
  };
  uint64_t stamp = 0x2122232425262728u;
  for (const Case &c : cases) {
    Start_Polling(c.pauseMilliseconds);
    if (c.leftToPoller) {
      ASSERT_TRUE(Leave_To_The_Poller()) << c.what;
    } else {
      ASSERT_TRUE(peer->Send_Record({1})) << c.what;
      Pause(50);
    }
    if (c.stopBeforeProbe) {
      Stop_Polling();
    }
    const int64_t sent = Net_Now_Milliseconds();
    ASSERT_TRUE(peer->Send_Control(Net_Control_Size, static_cast<uint8_t>(Net_Control_Kind::Probe), ++stamp))
        << c.what;
    uint64_t echoed = 0;
    ASSERT_TRUE(peer->Read_Control(Net_Control_Kind::Echo, echoed)) << c.what;
    EXPECT_EQ(echoed, stamp) << c.what;
    EXPECT_LT(Net_Now_Milliseconds() - sent, PROMPT_MILLISECONDS) << c.what;
    Stop_Polling();
  }
  EXPECT_FALSE(owner.closed);
}

struct Broken_Control {
  const char *what;
  uint32_t size;
  uint8_t kind;
};

class Net_Connection_Broken_Control : public Net_Connection_Polling,
                                      public ::testing::WithParamInterface<Broken_Control> {};

TEST_P(Net_Connection_Broken_Control, EndsTheConnectionWhenThePollerReadsIt) {
  Start_Polling(0);
  ASSERT_TRUE(Leave_To_The_Poller());
  ASSERT_TRUE(peer->Send_Control(GetParam().size, GetParam().kind, 1));
  EXPECT_TRUE(peer->Sees_End());
  EXPECT_TRUE(owner.closed);
  EXPECT_EQ(owner.closedAs, Net_Result::Protocol_Error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Net_Connection_Broken_Control,
    ::testing::Values(Broken_Control{"too short", Net_Control_Size - 1, static_cast<uint8_t>(Net_Control_Kind::Probe)},
                      Broken_Control{"unknown kind", Net_Control_Size, 3},
                      // This end never probed.
                      Broken_Control{"echo", Net_Control_Size, static_cast<uint8_t>(Net_Control_Kind::Echo)}),
    [](const ::testing::TestParamInfo<Broken_Control> &info) {
      std::string name;
      for (const char *c = info.param.what; *c != 0; ++c) {
        if (*c != ' ') {
          name += *c;
        }
      }
      return name;
    });

}  // namespace net_connection_test
