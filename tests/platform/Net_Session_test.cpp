/*
 * Runs a real server against real clients and hand-written raw peers over loopback sockets, and
 * checks admission, record delivery, closing, enumeration, link measurement and the limits that
 * protect the host. The fixture hosts a fresh session before each test; a test that needs other
 * limits calls Host again before anybody connects. Results come back as events, which the helpers
 * fetch by polling up to a deadline, one at a time and in order, so each test must consume the
 * events it causes before it expects the next. Raw peers do what a client does not: stop reading,
 * send partial records or break the protocol.
 */
#include "platform/Net_Client.h"
#include "platform/Net_Enumeration_Message.h"
#include "platform/Net_Server.h"
#include "tests/platform/Net_Raw_Peer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace net_session_test {

using namespace platform;

namespace {

// Bounds each single wait, not a whole test; it is only used up when something expected fails to
// happen.
constexpr int64_t DEADLINE_MILLISECONDS = 5000;

// The server and the clients must agree on this value. Tests make a stranger by flipping bits of
// its first or its last byte, so a comparison of only part of the guid would show.
const Net_Guid APPLICATION = {0x7D, 0x14, 0xE8, 0xD5, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Takes the characters without the terminating zero, so Bytes("v1") is two bytes and Bytes("") is
// empty.
Net_Bytes Bytes(const char *text) {
  return Net_Bytes(text, text + std::strlen(text));
}

void Pause(const int64_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Polls until an event arrives; false when none came within the deadline.
template <typename Session>
bool Next_Event(Session &session, Net_Event &event,
                const int64_t milliseconds = DEADLINE_MILLISECONDS) {
  // The session is polled before the clock is looked at, so an event that is already waiting is
  // returned even when the time is up.
  const int64_t end = Net_Now_Milliseconds() + milliseconds;
  while (!session.Poll(event)) {
    if (Net_Now_Milliseconds() >= end) {
      return false;
    }
    Pause(1);
  }
  return true;
}

template <typename Session>
Net_Event Expect_Event(Session &session, const Net_Event_Type type) {
  // Takes the next event whatever its type. One of another type is used up and reported as a
  // mismatch, not skipped, which is how the tests also prove that nothing else came in between.
  // Failures here do not stop the calling test.
  Net_Event event;
  EXPECT_TRUE(Next_Event(session, event)) << "no event of type " << static_cast<int>(type);
  EXPECT_EQ(event.type, type);
  return event;
}

// Admits connect data "v1" with a welcome, refuses anything else with the
// reason, as a game admits by version.
class Version_Admission : public Net_Admission_Handler {
 public:
  // The reply is filled in on both paths because a refused client receives it as well. The
  // comparison is of all the bytes: "v1" followed by anything is refused.
  bool Admit(const Net_Connect_Request &request, Net_Bytes &reply) override {
    const bool admitted = request.connectData == Bytes("v1");
    reply = Bytes(admitted ? "welcome" : "wrong version");
    return admitted;
  }
};

Net_Connect_Request Request(const char *data, const std::u16string &name,
                            const Net_Guid &application = APPLICATION) {
  Net_Connect_Request request;
  request.application = application;
  request.connectData = Bytes(data);
  request.playerName = name;
  return request;
}

// Record i of a numbered series: its number, then a pattern the number
// shifts, so a lost, doubled or reordered record shows.
Net_Bytes Numbered_Record(const uint32_t i, const size_t size) {
  // The first four bytes are the number in little-endian order, and byte j after them is i * 31 +
  // j cut to eight bits. For i = 1, byte 4 is 35. A record shorter than four bytes holds only part
  // of the number.
  Net_Bytes record(size);
  for (size_t j = 0; j < size; ++j) {
    record[j] = static_cast<uint8_t>(j < 4 ? i >> (8 * j) : i * 31 + j);
  }
  return record;
}

// Covers the empty record, one of exactly 100 KiB, and then sizes scattered below that: record 2
// has 15838 bytes, record 13 has 102947 - 102400 = 547. Sender and receiver compute the same size
// from the number alone.
size_t Record_Size(const uint32_t i) {
  return i == 0 ? 0 : i == 1 ? 100 * 1024 : (i * 7919) % (100 * 1024);
}

// Enough to outlast the kernel's socket buffers, so that a close that does
// not wait for its queue loses records.
constexpr uint32_t BURST_COUNT = 6;

// Made once, so that the sends go out faster than the network takes them.
const Net_Bytes &Burst_Record(const uint32_t i) {
  // Built on the first call and kept until the program ends, so references to the records stay
  // valid. The index must be below BURST_COUNT; it is not checked.
  static const std::vector<Net_Bytes> records = [] {
    std::vector<Net_Bytes> made;
    for (uint32_t j = 0; j < BURST_COUNT; ++j) {
      made.push_back(Numbered_Record(j, Net_Maximum_Record_Size));
    }
    return made;
  }();
  return records[i];
}

template <typename Session>
void Expect_Burst(Session &session) {
  // Reads the whole burst in order. A wrong record ends this helper only, and the calling test
  // goes on, so later failures in that test may just follow from the first.
  for (uint32_t i = 0; i < BURST_COUNT; ++i) {
    const Net_Event event = Expect_Event(session, Net_Event_Type::Received);
    ASSERT_EQ(event.data, Burst_Record(i)) << "record " << i;
  }
}


// The player's link once the condition holds, or as it was at the deadline.
template <typename Condition>
Net_Link_Statistics Link_Once(const Net_Server &server, const uint32_t id, const Condition &done) {
  // For an unknown player the loop ends at once and the default statistics are returned. The
  // caller therefore has to check the result itself; returning does not mean that the condition
  // was met.
  Net_Link_Statistics link;
  const int64_t end = Net_Now_Milliseconds() + DEADLINE_MILLISECONDS;
  while (server.Link_Statistics(id, link) == Net_Result::Ok && !done(link) &&
         Net_Now_Milliseconds() < end) {
    Pause(5);
  }
  return link;
}

// Waits until the host has passed everything queued for the player on.
bool Drained(const Net_Server &server, const uint32_t id) {
  // Send_Queue_Bytes gives -1 for a player the server does not know, which is not 0, so for a
  // dropped player this waits out the deadline and returns false.
  const int64_t end = Net_Now_Milliseconds() + DEADLINE_MILLISECONDS;
  while (server.Send_Queue_Bytes(id) != 0) {
    if (Net_Now_Milliseconds() >= end) {
      return false;
    }
    Pause(1);
  }
  return true;
}

// The round trip is negative until a first echo has been measured. Zero counts as measured, since
// a loopback trip can be shorter than one millisecond.
const auto MEASURED = [](const Net_Link_Statistics &link) { return link.roundTripMilliseconds >= 0; };

class Net_Session : public ::testing::Test {
 protected:
  // A maximum of 0 clients does not close the session to joiners: tests on this default host join
  // two clients at once.
  void SetUp() override { ASSERT_EQ(Host(0), Net_Result::Ok); }

  // Closes the running session first, so a test can host again with other settings. Clients must
  // read server.Port() after this call, as no port is set here and the new session may listen on
  // another one.
  Net_Result Host(const uint32_t maximumClients, const Net_Server_Limits &limits = {}) {
    server.Close();
    Net_Server_Settings settings;
    settings.bindAddress = "127.0.0.1";
    settings.application = APPLICATION;
    settings.sessionName = u"Test session";
    settings.maximumClients = maximumClients;
    settings.admission = &admission;
    settings.limits = limits;
    return server.Host(settings);
  }

  // Connects and waits until both sides know the player; its id.
  uint32_t Join(Net_Client &client, const std::u16string &name) {
    // The client's event is awaited before the server's. The server's next event must be this
    // player's creation, so anything still queued from earlier steps has to be read before calling
    // Join.
    EXPECT_EQ(client.Connect("127.0.0.1", server.Port(), Request("v1", name)), Net_Result::Ok);
    const Net_Event complete = Expect_Event(client, Net_Event_Type::Connect_Complete);
    EXPECT_EQ(complete.result, Net_Result::Ok);
    EXPECT_EQ(complete.data, Bytes("welcome"));
    const Net_Event created = Expect_Event(server, Net_Event_Type::Player_Created);
    EXPECT_EQ(created.playerId, complete.playerId);
    EXPECT_EQ(created.name, name);
    EXPECT_EQ(created.data, Bytes("v1"));
    EXPECT_TRUE(client.Is_Connected());
    return created.playerId;
  }

  // Declared before the server, which is handed a pointer to it: members are destroyed in reverse
  // order, so the handler outlives the server.
  Version_Admission admission;
  Net_Server server;
};

}  // namespace

TEST_F(Net_Session, AdmitsByConnectDataAndRefusedClientGetsTheReply) {
  Net_Client ann;
  Net_Client bob;
  const uint32_t annId = Join(ann, u"Ann");
  EXPECT_NE(annId, 0u);

  ASSERT_EQ(bob.Connect("127.0.0.1", server.Port(), Request("v0", u"Bob")), Net_Result::Ok);
  const Net_Event refused = Expect_Event(bob, Net_Event_Type::Connect_Complete);
  EXPECT_EQ(refused.result, Net_Result::Host_Rejected);
  EXPECT_EQ(refused.data, Bytes("wrong version"));
  EXPECT_FALSE(bob.Is_Connected());
  // An empty record is valid to send, so the refusal here comes from the missing connection and
  // not from the null pointer or the size.
  EXPECT_EQ(bob.Send(nullptr, 0), Net_Result::Not_Connected);
  EXPECT_EQ(server.Player_Count(), 1u);
  // A refusal does not return the client to its unused state: a second Connect on the same object
  // is Busy, even with data the host would admit.
  EXPECT_EQ(bob.Connect("127.0.0.1", server.Port(), Request("v1", u"Bob")), Net_Result::Busy);

  // The refused player left no trace on the server: Ann's next record is
  // the server's next event.
  ASSERT_EQ(ann.Send(nullptr, 0), Net_Result::Ok);
  // Had the refused attempt queued an event on the server, it would stand ahead of this record and
  // fail the type check.
  const Net_Event next = Expect_Event(server, Net_Event_Type::Received);
  EXPECT_EQ(next.playerId, annId);
}

TEST_F(Net_Session, RefusesFullSessionsOtherApplicationsAndUnreachableHosts) {
  ASSERT_EQ(Host(1), Net_Result::Ok);
  Net_Client first;
  Join(first, u"First");

  uint16_t closedPort = 0;
  {
    Net_Server unused;
    // Port 0 lets the system pick a free port. Closing this server at the end of the block leaves
    // a port number on which nobody listens.
    ASSERT_EQ(unused.Host({"127.0.0.1", 0, APPLICATION, u"", 0, nullptr, {}}), Net_Result::Ok);
    closedPort = unused.Port();
  }
  Net_Guid otherApplication = APPLICATION;
  otherApplication[0] ^= 0xFF;
  struct Case {
    const char *what;
    uint16_t port;
    Net_Guid application;
    Net_Result expected;
  };
  const Case cases[] = {
      {"full", server.Port(), APPLICATION, Net_Result::Session_Full},
      {"other application", server.Port(), otherApplication, Net_Result::Wrong_Application},
      {"nobody listening", closedPort, APPLICATION, Net_Result::Connection_Failed},
  };
  // Each failed attempt arrives as a Connect_Complete with the reason, while Connect itself
  // returns Ok because the outcome is only known later. The same client type sees a full session,
  // a foreign application and a dead port in the same way.
  for (const Case &c : cases) {
    Net_Client client;
    ASSERT_EQ(client.Connect("127.0.0.1", c.port, Request("v1", u"Late", c.application)),
              Net_Result::Ok);
    const Net_Event complete = Expect_Event(client, Net_Event_Type::Connect_Complete);
    EXPECT_EQ(complete.result, c.expected) << c.what;
    EXPECT_FALSE(client.Is_Connected()) << c.what;
  }
  EXPECT_EQ(server.Player_Count(), 1u);
}

TEST_F(Net_Session, RecordsOfEverySizeArriveInOrderBothWays) {
  Net_Client client;
  const uint32_t id = Join(client, u"Ann");
  constexpr uint32_t COUNT = 120;
  // All 120 records are queued in both directions before either side polls, so neither Send may
  // wait for the other end to read.
  for (uint32_t i = 0; i < COUNT; ++i) {
    const Net_Bytes record = Numbered_Record(i, Record_Size(i));
    const auto size = static_cast<uint32_t>(record.size());
    ASSERT_EQ(server.Send_To_Player(id, record.data(), size), Net_Result::Ok);
    ASSERT_EQ(client.Send(record.data(), size), Net_Result::Ok);
  }
  for (uint32_t i = 0; i < COUNT; ++i) {
    const Net_Bytes expected = Numbered_Record(i, Record_Size(i));
    const Net_Event atClient = Expect_Event(client, Net_Event_Type::Received);
    ASSERT_EQ(atClient.data, expected) << "record " << i << " at the client";
    const Net_Event atServer = Expect_Event(server, Net_Event_Type::Received);
    // The records are compared whole, so a boundary shifted by one byte fails at the record where
    // it happens and not only at the end.
    ASSERT_EQ(atServer.playerId, id);
    ASSERT_EQ(atServer.data, expected) << "record " << i << " at the server";
  }
}

TEST_F(Net_Session, SendsReachOnePlayerOrAll) {
  Net_Client ann;
  Net_Client bob;
  const uint32_t annId = Join(ann, u"Ann");
  Join(bob, u"Bob");
  const Net_Bytes one = Bytes("one");
  const Net_Bytes all = Bytes("all");
  ASSERT_EQ(server.Send_To_Player(annId, one.data(), 3), Net_Result::Ok);
  // Sent after "one", so Ann must get the two in this order while Bob gets just the second.
  ASSERT_EQ(server.Send_To_All(all.data(), 3), Net_Result::Ok);

  EXPECT_EQ(Expect_Event(ann, Net_Event_Type::Received).data, one);
  EXPECT_EQ(Expect_Event(ann, Net_Event_Type::Received).data, all);
  // Sends are ordered, so had Bob been sent "one" it would come first.
  EXPECT_EQ(Expect_Event(bob, Net_Event_Type::Received).data, all);

  // An id that was never given out is refused. The oversized records below are refused at the
  // call, and neither leaves anything queued or ends the session.
  EXPECT_EQ(server.Send_To_Player(999, one.data(), 3), Net_Result::Unknown_Player);
  const Net_Bytes huge(Net_Maximum_Record_Size + 1);
  const auto hugeSize = static_cast<uint32_t>(huge.size());
  EXPECT_EQ(server.Send_To_All(huge.data(), hugeSize), Net_Result::Record_Too_Large);
  EXPECT_EQ(ann.Send(huge.data(), hugeSize), Net_Result::Record_Too_Large);
}

TEST_F(Net_Session, QueuedBytesStayWhilePeerIsNotReadingAndDrainAfter) {
  // The raw peer reads only when told to and asks for a small receive window, so unread records
  // pile up on the server's side.
  Net_Raw_Peer peer(server.Port());
  ASSERT_TRUE(peer.Connected());
  const uint32_t id = peer.Join(Request("v1", u"Raw"));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Expect_Event(server, Net_Event_Type::Player_Created).playerId, id);

  constexpr uint32_t COUNT = 8;
  const Net_Bytes record(Net_Maximum_Record_Size, 0x5A);
  for (uint32_t i = 0; i < COUNT; ++i) {
    ASSERT_EQ(server.Send_To_Player(id, record.data(), Net_Maximum_Record_Size), Net_Result::Ok);
  }
  // More than the kernel's buffers hold stays queued while nobody reads.
  Pause(200);
  // The pause lets the server thread hand the kernel all it will take first; what is counted here
  // is what stays behind.
  EXPECT_GT(server.Send_Queue_Bytes(id), 4096);

  Net_Bytes received;
  for (uint32_t i = 0; i < COUNT; ++i) {
    ASSERT_TRUE(peer.Read_Record(received));
    ASSERT_EQ(received.size(), Net_Maximum_Record_Size);
  }
  // The peer may read the last record before the host marks it passed on.
  EXPECT_TRUE(Drained(server, id));
  EXPECT_EQ(server.Send_Queue_Bytes(id + 1), -1);
}

TEST_F(Net_Session, RecordOverTheLimitDropsThePeer) {
  Net_Raw_Peer peer(server.Port());
  ASSERT_TRUE(peer.Connected());
  const uint32_t id = peer.Join(Request("v1", u"Raw"));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Expect_Event(server, Net_Event_Type::Player_Created).playerId, id);

  // The largest allowed record still arrives whole.
  ASSERT_TRUE(peer.Send_Record(Net_Bytes(Net_Maximum_Record_Size, 1)));
  EXPECT_EQ(Expect_Event(server, Net_Event_Type::Received).data.size(), Net_Maximum_Record_Size);

  // Only the length word is sent, with no bytes after it. The drop must therefore come from the
  // announced size, one above the largest allowed.
  ASSERT_TRUE(peer.Send_Header(Net_Maximum_Record_Size + 1));
  const Net_Event dropped = Expect_Event(server, Net_Event_Type::Player_Destroyed);
  EXPECT_EQ(dropped.playerId, id);
  EXPECT_EQ(dropped.result, Net_Result::Record_Too_Large);
  EXPECT_TRUE(peer.Sees_End());
  EXPECT_EQ(server.Player_Count(), 0u);
}

TEST_F(Net_Session, MalformedOpeningRecordIsDroppedWithoutAPlayer) {
  Net_Raw_Peer peer(server.Port());
  ASSERT_TRUE(peer.Connected());
  ASSERT_TRUE(peer.Send_Record(Bytes("not a request")));
  // Waiting for the end of the connection first makes sure the host has dealt with the record, so
  // the empty event queue below means that no event was made and not that it is still to come.
  EXPECT_TRUE(peer.Sees_End());
  Net_Event event;
  EXPECT_FALSE(server.Poll(event));
  EXPECT_EQ(server.Player_Count(), 0u);
}

TEST_F(Net_Session, EnumerationIsAnsweredWithTheHostAnswerUnlessHidden) {
  const Net_Bytes answer = {1, 0, 0, 0, 8, 0, 0, 0};
  ASSERT_TRUE(server.Set_Enumeration_Answer(answer));
  // An answer over the limit is refused and the earlier one stays in force, as the search below
  // shows.
  EXPECT_FALSE(server.Set_Enumeration_Answer(Net_Bytes(Net_Maximum_Enumeration_Answer + 1)));

  Net_Client seeker;
  ASSERT_EQ(seeker.Start_Enumeration("127.0.0.1", server.Port(), APPLICATION), Net_Result::Ok);
  const Net_Event found = Expect_Event(seeker, Net_Event_Type::Host_Found);
  EXPECT_EQ(found.data, answer);
  EXPECT_EQ(found.name, u"Test session");
  EXPECT_EQ(found.hostAddress, "127.0.0.1");
  EXPECT_EQ(found.hostPort, server.Port());
  EXPECT_LT(found.latencyMilliseconds, static_cast<uint32_t>(DEADLINE_MILLISECONDS));
  // Ends the search so that it stops asking while the rest of the test goes on.
  seeker.Cancel_Enumeration();

  // The answer leads to a session that can be joined.
  Net_Client joiner;
  ASSERT_EQ(joiner.Connect(found.hostAddress, found.hostPort, Request("v1", u"Ann")),
            Net_Result::Ok);
  EXPECT_EQ(Expect_Event(joiner, Net_Event_Type::Connect_Complete).result, Net_Result::Ok);

  // Hidden, nobody gets an answer; a stranger never does.
  server.Set_Hidden(true);
  Net_Guid otherApplication = APPLICATION;
  // Only the last byte differs, so the host has to compare the guid to its end.
  otherApplication[15] ^= 1;
  Net_Client patient;
  Net_Client stranger;
  ASSERT_EQ(patient.Start_Enumeration("127.0.0.1", server.Port(), APPLICATION), Net_Result::Ok);
  ASSERT_EQ(stranger.Start_Enumeration("127.0.0.1", server.Port(), otherApplication),
            Net_Result::Ok);
  Net_Event event;
  // 600 milliseconds without an event stand for no answer. The search is not restarted afterwards:
  // the same one must find the host once it shows itself again.
  EXPECT_FALSE(Next_Event(patient, event, 600));
  server.Set_Hidden(false);
  EXPECT_EQ(Expect_Event(patient, Net_Event_Type::Host_Found).instance, found.instance);
  // The stranger has been asking for as long as the patient seeker, who has been answered by now,
  // so one look without waiting is enough.
  EXPECT_FALSE(stranger.Poll(event));
}

// A search with no host named asks this machine besides the local network,
// whose broadcast may have no route here: that is told, and the game on
// this machine is found all the same.
TEST_F(Net_Session, SearchingTheLocalNetworkAlsoAsksThisMachine) {
  ASSERT_TRUE(server.Set_Enumeration_Answer({1, 0, 0, 0, 8, 0, 0, 0}));
  Net_Client seeker;
  ASSERT_EQ(seeker.Start_Enumeration("", server.Port(), APPLICATION), Net_Result::Ok);
  Net_Event event;
  bool found = false;
  // A failed broadcast may be reported before the host is found, so events are read until
  // Host_Found. Any other event must be the failure, with the broadcast address and a reason.
  while (!found && Next_Event(seeker, event)) {
    found = event.type == Net_Event_Type::Host_Found;
    if (!found) {
      EXPECT_EQ(event.type, Net_Event_Type::Enumeration_Failed);
      EXPECT_EQ(event.hostAddress, "255.255.255.255");
      EXPECT_FALSE(event.reason.empty());
    }
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(event.name, u"Test session");
}

TEST_F(Net_Session, ClientCloseReachesTheServerAfterItsLastRecord) {
  Net_Client client;
  const uint32_t id = Join(client, u"Ann");
  for (uint32_t i = 0; i < BURST_COUNT; ++i) {
    ASSERT_EQ(client.Send(Burst_Record(i).data(), Net_Maximum_Record_Size), Net_Result::Ok);
  }
  // Close comes right after the sends, with most likely much of the burst still queued. The server
  // must get every record first and the end of the connection after them.
  client.Close();
  Expect_Burst(server);
  const Net_Event destroyed = Expect_Event(server, Net_Event_Type::Player_Destroyed);
  EXPECT_EQ(destroyed.playerId, id);
  EXPECT_EQ(destroyed.result, Net_Result::Connection_Closed);
  // The id is already unknown once the destroyed event has been read, and an empty record is
  // refused for it like any other.
  EXPECT_EQ(server.Send_To_Player(id, nullptr, 0), Net_Result::Unknown_Player);
}

TEST_F(Net_Session, ServerCloseEndsEverySessionAfterTheLastRecord) {
  Net_Client ann;
  Net_Client bob;
  Join(ann, u"Ann");
  Join(bob, u"Bob");
  for (uint32_t i = 0; i < BURST_COUNT; ++i) {
    ASSERT_EQ(server.Send_To_All(Burst_Record(i).data(), Net_Maximum_Record_Size), Net_Result::Ok);
  }
  // The clients have read nothing yet. Their records and the end of the session are read only
  // after the server has closed, so Close must see the queues out itself.
  server.Close();
  for (Net_Client *client : {&ann, &bob}) {
    Expect_Burst(*client);
    EXPECT_EQ(Expect_Event(*client, Net_Event_Type::Session_Ended).result,
              Net_Result::Connection_Closed);
    EXPECT_FALSE(client->Is_Connected());
  }
}

TEST_F(Net_Session, ClosingOnePlayerSendsItsQueueAndDestroysOnlyIt) {
  Net_Client ann;
  Net_Client bob;
  const uint32_t annId = Join(ann, u"Ann");
  const uint32_t bobId = Join(bob, u"Bob");
  for (uint32_t i = 0; i < BURST_COUNT; ++i) {
    ASSERT_EQ(server.Send_To_Player(annId, Burst_Record(i).data(), Net_Maximum_Record_Size),
              Net_Result::Ok);
  }
  ASSERT_EQ(server.Close_Player(annId), Net_Result::Ok);

  // On the server the player is gone at once, with Closed_Locally, although its queue is still on
  // the way. Ann sees the same close from the other end as Connection_Closed, after her last
  // record.
  const Net_Event destroyed = Expect_Event(server, Net_Event_Type::Player_Destroyed);
  EXPECT_EQ(destroyed.playerId, annId);
  EXPECT_EQ(destroyed.result, Net_Result::Closed_Locally);
  Expect_Burst(ann);
  EXPECT_EQ(Expect_Event(ann, Net_Event_Type::Session_Ended).result, Net_Result::Connection_Closed);
  EXPECT_EQ(server.Close_Player(annId), Net_Result::Unknown_Player);

  EXPECT_EQ(server.Player_Count(), 1u);
  const Net_Bytes still = Bytes("still here");
  // 10 is the length of "still here". Bob's next event must be this record, so neither Ann's burst
  // nor her closing reached him.
  ASSERT_EQ(server.Send_To_Player(bobId, still.data(), 10), Net_Result::Ok);
  EXPECT_EQ(Expect_Event(bob, Net_Event_Type::Received).data, still);
}

TEST_F(Net_Session, SilenceSinceTheLastRecordIsMeasured) {
  Net_Client client;
  const uint32_t id = Join(client, u"Ann");
  // -1 marks an unknown player and cannot be mistaken for a measured silence, which is 0 or more.
  EXPECT_EQ(server.Milliseconds_Since_Received(id + 1), -1);
  ASSERT_EQ(client.Send(nullptr, 0), Net_Result::Ok);
  Expect_Event(server, Net_Event_Type::Received);
  // The record has been received before the pause starts, so at least the paused time must show in
  // the silence.
  Pause(100);
  const int64_t silence = server.Milliseconds_Since_Received(id);
  EXPECT_GE(silence, 100);
  EXPECT_LT(silence, DEADLINE_MILLISECONDS);

  ASSERT_EQ(server.Send_To_Player(id, nullptr, 0), Net_Result::Ok);
  Expect_Event(client, Net_Event_Type::Received);
  EXPECT_GE(client.Milliseconds_Since_Received(), 0);
  EXPECT_LT(client.Milliseconds_Since_Received(), DEADLINE_MILLISECONDS);
}

TEST_F(Net_Session, RoundTripToAPlayerIsMeasuredWithoutCountingAsItsRecords) {
  Net_Client client;
  const uint32_t id = Join(client, u"Ann");
  Net_Link_Statistics unknown;
  // 77 is a marker: a failed call must leave the caller's statistics as they were.
  unknown.recordsSent = 77;
  EXPECT_EQ(server.Link_Statistics(id + 1, unknown), Net_Result::Unknown_Player);
  EXPECT_EQ(unknown.recordsSent, 77u);

  // The first probe goes out on joining; the client echoes it by itself.
  Net_Link_Statistics link = Link_Once(server, id, MEASURED);
  EXPECT_GE(link.roundTripMilliseconds, 0);
  EXPECT_LT(link.roundTripMilliseconds, DEADLINE_MILLISECONDS);

  // Probes and echoes go on past an interval, yet neither side sees a
  // record, and the silence of the player's game keeps growing.
  Pause(Net_Probe_Interval_Milliseconds + 300);
  Net_Event event;
  EXPECT_FALSE(server.Poll(event));
  EXPECT_FALSE(client.Poll(event));
  // Were a probe or an echo counted as a record, the silence would have started again during the
  // pause and come out shorter.
  EXPECT_GE(server.Milliseconds_Since_Received(id), Net_Probe_Interval_Milliseconds + 300);
  // So far only the opening exchange counts: one record each way.
  ASSERT_EQ(server.Link_Statistics(id, link), Net_Result::Ok);
  EXPECT_EQ(link.recordsReceived, 1u);
  EXPECT_EQ(link.recordsSent, 1u);
  EXPECT_EQ(link.queuedBytes, 0);

  const Net_Link_Statistics before = link;
  const Net_Bytes hello = Bytes("hello");
  ASSERT_EQ(client.Send(hello.data(), 5), Net_Result::Ok);
  ASSERT_EQ(server.Send_To_Player(id, hello.data(), 5), Net_Result::Ok);
  Expect_Event(server, Net_Event_Type::Received);
  Expect_Event(client, Net_Event_Type::Received);
  // The client may read the record before the server thread marks it written.
  link = Link_Once(server, id, [&](const Net_Link_Statistics &now) { return now.recordsSent > before.recordsSent; });
  EXPECT_EQ(link.recordsReceived - before.recordsReceived, 1u);
  // Each record counts with its four-byte length word: 5 + 4 = 9 bytes in either direction.
  EXPECT_EQ(link.bytesReceived - before.bytesReceived, 9u);
  EXPECT_EQ(link.recordsSent - before.recordsSent, 1u);
  EXPECT_EQ(link.bytesSent - before.bytesSent, 9u);
}

TEST_F(Net_Session, ProbesAreEchoedAndEchoesOfOwnProbesMeasure) {
  Net_Raw_Peer peer(server.Port());
  ASSERT_TRUE(peer.Connected());
  const uint32_t id = peer.Join(Request("v1", u"Raw"));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Expect_Event(server, Net_Event_Type::Player_Created).playerId, id);

  constexpr uint64_t MINE = 0x0102030405060708u;
  // The peer's probe is sent before the server's is read. Both directions have a probe open at
  // once, and the server must keep the two stamps apart.
  ASSERT_TRUE(peer.Send_Control(Net_Control_Size, static_cast<uint8_t>(Net_Control_Kind::Probe), MINE));
  uint64_t stamp = 0;
  // Read_Control drops control records of other kinds on its way. The server's probe goes out on
  // joining and so lies ahead of the echo; looking for the echo first would throw the probe away.
  ASSERT_TRUE(peer.Read_Control(Net_Control_Kind::Probe, stamp));
  ASSERT_TRUE(peer.Send_Control(Net_Control_Size, static_cast<uint8_t>(Net_Control_Kind::Echo), stamp));
  uint64_t echoed = 0;
  ASSERT_TRUE(peer.Read_Control(Net_Control_Kind::Echo, echoed));
  EXPECT_EQ(echoed, MINE);

  // The raw peer answered by hand, so a measured value shows that the server accepted this echo as
  // the answer to its own probe.
  EXPECT_GE(Link_Once(server, id, MEASURED).roundTripMilliseconds, 0);
  Net_Event event;
  EXPECT_FALSE(server.Poll(event));
}

TEST_F(Net_Session, AProbeArrivingBehindARecordIsEchoedWhileTheHostOnlyPolls) {
  Net_Raw_Peer peer(server.Port());
  ASSERT_TRUE(peer.Connected());
  const uint32_t id = peer.Join(Request("v1", u"Raw"));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Expect_Event(server, Net_Event_Type::Player_Created).playerId, id);

  // One write, so that whoever reads the record takes the probe with it.
  constexpr uint64_t MINE = 0x1112131415161718u;
  // The buffer is a game record, a length word of 3 and "abc", followed by a control record: the
  // length word with the control flag, the kind, and the eight stamp bytes in little-endian order.
  // That makes 7 + 4 + 9 = 20 bytes.
  Net_Bytes both = {3, 0, 0, 0, 'a', 'b', 'c'};
  const uint32_t controlWord = Net_Control_Flag | Net_Control_Size;
  for (int shift = 0; shift < 32; shift += 8) {
    both.push_back(static_cast<uint8_t>(controlWord >> shift));
  }
  both.push_back(static_cast<uint8_t>(Net_Control_Kind::Probe));
  for (int shift = 0; shift < 64; shift += 8) {
    both.push_back(static_cast<uint8_t>(MINE >> shift));
  }
  ASSERT_TRUE(peer.Send_All(both));
  const Net_Event record = Expect_Event(server, Net_Event_Type::Received);
  EXPECT_EQ(record.data, Bytes("abc"));

  // The host does nothing more than the polling above. The echo must go out without another byte
  // arriving to wake anything up.
  uint64_t echoed = 0;
  ASSERT_TRUE(peer.Read_Control(Net_Control_Kind::Echo, echoed));
  EXPECT_EQ(echoed, MINE);
}

TEST_F(Net_Session, MalformedControlRecordsDropThePeer) {
  constexpr auto PROBE_KIND = static_cast<uint8_t>(Net_Control_Kind::Probe);
  constexpr auto ECHO_KIND = static_cast<uint8_t>(Net_Control_Kind::Echo);
  struct Case {
    const char *what;
    uint32_t size;
    uint8_t kind;
    // With offset 0 the stamp is the one the server sent, so the first four cases fail for their
    // size or kind alone.
    uint64_t stampOffset;  // added to the stamp of the server's probe
  };
  const Case cases[] = {
      {"too short", Net_Control_Size - 1, PROBE_KIND, 0},
      {"too long", Net_Control_Size + 1, PROBE_KIND, 0},
      {"empty", 0, PROBE_KIND, 0},
      {"unknown kind", Net_Control_Size, 3, 0},
      {"echo of a stamp never sent", Net_Control_Size, ECHO_KIND, 1},
  };
  for (const Case &c : cases) {
    Net_Raw_Peer peer(server.Port());
    ASSERT_TRUE(peer.Connected());
    const uint32_t id = peer.Join(Request("v1", u"Raw"));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Expect_Event(server, Net_Event_Type::Player_Created).playerId, id);
    uint64_t stamp = 0;
    // Reading the probe first leaves one of the server's probes unanswered. The wrong echo is then
    // refused for its stamp and not because no echo was due.
    ASSERT_TRUE(peer.Read_Control(Net_Control_Kind::Probe, stamp)) << c.what;

    // Send_Control cuts or pads the body to the size, so "empty" sends a bare length word with the
    // control flag and no kind at all.
    ASSERT_TRUE(peer.Send_Control(c.size, c.kind, stamp + c.stampOffset)) << c.what;
    const Net_Event dropped = Expect_Event(server, Net_Event_Type::Player_Destroyed);
    EXPECT_EQ(dropped.playerId, id) << c.what;
    EXPECT_EQ(dropped.result, Net_Result::Protocol_Error) << c.what;
    EXPECT_TRUE(peer.Sees_End()) << c.what;
  }

  // An echo after the probe was answered is one too many.
  Net_Raw_Peer peer(server.Port());
  ASSERT_TRUE(peer.Connected());
  const uint32_t id = peer.Join(Request("v1", u"Raw"));
  EXPECT_EQ(Expect_Event(server, Net_Event_Type::Player_Created).playerId, id);
  uint64_t stamp = 0;
  ASSERT_TRUE(peer.Read_Control(Net_Control_Kind::Probe, stamp));
  ASSERT_TRUE(peer.Send_Control(Net_Control_Size, ECHO_KIND, stamp));
  // The first echo closes the open probe. The second is the same byte for byte, yet finds no probe
  // waiting and ends the connection.
  ASSERT_TRUE(peer.Send_Control(Net_Control_Size, ECHO_KIND, stamp));
  EXPECT_EQ(Expect_Event(server, Net_Event_Type::Player_Destroyed).result, Net_Result::Protocol_Error);
  EXPECT_EQ(server.Player_Count(), 0u);
}

TEST_F(Net_Session, PeerProbingWithoutReadingIsDropped) {
  Net_Raw_Peer peer(server.Port());
  ASSERT_TRUE(peer.Connected());
  const uint32_t id = peer.Join(Request("v1", u"Raw"));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Expect_Event(server, Net_Event_Type::Player_Created).playerId, id);

  // Echoes fill the kernel's buffers and then wait in the server's queue;
  // the peer is dropped long before the bound on the probes sent here.
  Net_Bytes probes;
  // Each probe takes 4 + 1 + 8 = 13 bytes, with a stamp of zero, so one batch is 65536 * 13 =
  // 851968 bytes and the 200 batches come to about 170 million.
  for (uint32_t i = 0; i < 64 * 1024; ++i) {
    const uint32_t length = Net_Control_Flag | Net_Control_Size;
    for (int shift = 0; shift < 32; shift += 8) {
      probes.push_back(static_cast<uint8_t>(length >> shift));
    }
    probes.push_back(static_cast<uint8_t>(Net_Control_Kind::Probe));
    probes.resize(probes.size() + 8, 0);
  }
  Net_Event event;
  for (int batch = 0; batch < 200 && !server.Poll(event); ++batch) {
    // A failed send is an expected way out: the server may have dropped the peer while it was
    // still writing, or stopped taking its bytes.
    if (!peer.Send_All(probes)) {
      break;
    }
  }
  // The loop condition polls too and may already have taken the event. Waiting for another would
  // then run into the deadline.
  if (event.type != Net_Event_Type::Player_Destroyed) {
    ASSERT_TRUE(Next_Event(server, event));
  }
  EXPECT_EQ(event.type, Net_Event_Type::Player_Destroyed);
  EXPECT_EQ(event.result, Net_Result::Protocol_Error);
}

namespace {

// The longest opening record there can be; the test admission refuses it
// for its connect data, after reading all of it.
Net_Bytes Longest_Request() {
  // Both variable fields are filled to their limits, and the connect data is a run of 'x', which
  // the admission handler does not accept. A Refused reply thus shows that the whole record was
  // read and decoded.
  Net_Connect_Request request = Request("", u"", APPLICATION);
  request.connectData.assign(Net_Maximum_Handshake_Data, 'x');
  request.playerName.assign(Net_Maximum_Name_Units, u'n');
  Net_Bytes encoded;
  Net_Handshake::Encode_Request(request, encoded);
  return encoded;
}

}  // namespace

TEST_F(Net_Session, OpeningRecordLongerThanTheLongestRequestEndsTheConnectionAtItsLengthWord) {
  const Net_Bytes longest = Longest_Request();
  // Ties the constant the host checks against to what the encoder really produces. If the layout
  // grows and the constant does not, it fails here first.
  ASSERT_EQ(longest.size(), Net_Handshake::MAXIMUM_REQUEST_SIZE);
  Net_Raw_Peer answered(server.Port());
  ASSERT_TRUE(answered.Connected());
  ASSERT_TRUE(answered.Send_Record(longest));
  EXPECT_EQ(answered.Await_Reply(), Net_Raw_Peer::Reply::Refused);

  // Nothing follows the length word: the host must not wait for the bytes.
  for (const uint32_t size : {Net_Handshake::MAXIMUM_REQUEST_SIZE + 1, Net_Maximum_Record_Size}) {
    Net_Raw_Peer peer(server.Port());
    ASSERT_TRUE(peer.Connected());
    ASSERT_TRUE(peer.Send_Header(size));
    EXPECT_EQ(peer.Await_Reply(), Net_Raw_Peer::Reply::Ended_Unanswered) << size;
  }
  Net_Event event;
  // None of these connections became a player, so the host has nothing to report about them.
  EXPECT_FALSE(server.Poll(event));
}

TEST_F(Net_Session, AtTheLimitFromOneAddressTheLongestWaitingJoinerGivesWay) {
  Net_Server_Limits limits;
  limits.mostPendingPerAddress = 2;
  ASSERT_EQ(Host(0, limits), Net_Result::Ok);
  // The host takes connections in the order they were made. Two from one
  // address are within the limit: neither gives way.
  Net_Raw_Peer first(server.Port());
  Net_Raw_Peer second(server.Port());
  ASSERT_TRUE(first.Connected() && second.Connected());
  // Joining takes the first peer out of the waiting ones, so second and third together are again
  // just at the limit of two. The reply must be in before the third connects, or three would be
  // waiting.
  EXPECT_NE(first.Join(Request("v1", u"First")), 0u);
  Net_Raw_Peer third(server.Port());
  ASSERT_TRUE(third.Connected());
  // One more than the limit: the one waiting longest is let go.
  Net_Raw_Peer fourth(server.Port());
  ASSERT_TRUE(fourth.Connected());
  // With the fourth there are three waiting: second, third and fourth. The second is the oldest
  // and has to go, though it did nothing wrong but wait.
  EXPECT_TRUE(second.Sees_End());
  EXPECT_NE(third.Join(Request("v1", u"Third")), 0u);
  EXPECT_NE(fourth.Join(Request("v1", u"Fourth")), 0u);
  // First, third and fourth were admitted. Reading the events in any order will do, so only their
  // type is checked.
  for (int i = 0; i < 3; ++i) {
    Expect_Event(server, Net_Event_Type::Player_Created);
  }
}

TEST_F(Net_Session, AtTheLimitInAllTheAddressHoldingMostPlacesGivesWay) {
  Net_Server_Limits limits;
  limits.mostPendingConnections = 3;
  // Set well above the four connections made here, so that only the limit on the total can take
  // effect.
  limits.mostPendingPerAddress = 8;
  ASSERT_EQ(Host(0, limits), Net_Result::Ok);
  // The lone joiner from elsewhere waited longest, yet keeps its place.
  Net_Raw_Peer elsewhere(server.Port(), "127.0.0.2");
  Net_Raw_Peer first(server.Port(), "127.0.0.1");
  Net_Raw_Peer second(server.Port(), "127.0.0.1");
  Net_Raw_Peer third(server.Port(), "127.0.0.1");
  for (const Net_Raw_Peer *peer : {&elsewhere, &first, &second, &third}) {
    ASSERT_TRUE(peer->Connected());
  }
  EXPECT_TRUE(first.Sees_End());
  EXPECT_NE(elsewhere.Join(Request("v1", u"Elsewhere")), 0u);
  EXPECT_NE(second.Join(Request("v1", u"Second")), 0u);
  EXPECT_NE(third.Join(Request("v1", u"Third")), 0u);
  for (int i = 0; i < 3; ++i) {
    Expect_Event(server, Net_Event_Type::Player_Created);
  }
}

TEST_F(Net_Session, SilentAndSlowConnectionsDoNotKeepARealPlayerOutOfATwoPlayerGame) {
  // The host is one player; one place is left for a client.
  ASSERT_EQ(Host(1), Net_Result::Ok);
  const Net_Bytes longest = Longest_Request();
  Net_Raw_Peer slow(server.Port());
  ASSERT_TRUE(slow.Connected());
  // Announces the full length and then sends only 100 bytes, so this connection stays in the
  // middle of its opening record.
  ASSERT_TRUE(slow.Send_Header(Net_Handshake::MAXIMUM_REQUEST_SIZE));
  ASSERT_TRUE(slow.Send_All(Net_Bytes(longest.begin(), longest.begin() + 100)));
  std::vector<std::unique_ptr<Net_Raw_Peer>> silent;
  // The silent peers take turns between two addresses, 100 each, so that the limit per address and
  // the limit on the total both come under pressure. They are kept in the vector because their
  // destructor would close them.
  for (int i = 0; i < 200; ++i) {
    silent.push_back(std::make_unique<Net_Raw_Peer>(server.Port(), i % 2 == 0 ? "127.0.0.1" : "127.0.0.2"));
    ASSERT_TRUE(silent.back()->Connected()) << i;
  }
  // Admitted well before the silent ones would have timed out.
  Net_Client client;
  const int64_t start = Net_Now_Milliseconds();
  Join(client, u"Real");
  // Join waits for more than one event, each with its own deadline, so the time for all of it
  // together is checked here.
  EXPECT_LT(Net_Now_Milliseconds() - start, 5000);
  EXPECT_EQ(server.Player_Count(), 1u);
}

TEST_F(Net_Session, UnfinishedOpeningRecordsHoldOnlyWhatHasArrived) {
  Net_Server_Limits limits;
  // All three joiners come from one address; this leaves room for them, so that only the limit on
  // bytes is under test.
  limits.mostPendingPerAddress = 8;
  limits.mostPendingBytes = 2 * uint64_t{Net_Handshake::MAXIMUM_REQUEST_SIZE};
  ASSERT_EQ(Host(0, limits), Net_Result::Ok);
  const Net_Bytes longest = Longest_Request();
  // Twelve bytes are enough to begin a request and too few to finish one.
  const Net_Bytes start(longest.begin(), longest.begin() + 12);
  const Net_Bytes rest(longest.begin() + 12, longest.end());

  // Three joiners announce the longest request and send only its start: had
  // the host made room for all of each, the third would not have fitted.
  std::vector<std::unique_ptr<Net_Raw_Peer>> slow;
  for (int i = 0; i < 3; ++i) {
    slow.push_back(std::make_unique<Net_Raw_Peer>(server.Port()));
    ASSERT_TRUE(slow.back()->Connected());
    ASSERT_TRUE(slow.back()->Send_Header(Net_Handshake::MAXIMUM_REQUEST_SIZE));
    ASSERT_TRUE(slow.back()->Send_All(start));
  }
  // Gives the host time to take in all three starts, so that they are held at the same moment.
  Pause(200);
  // The requests are finished one after the other, each answered before the next goes on. At most
  // one whole request and two starts of 12 bytes are held together, which fits into the room for
  // two requests.
  for (const auto &peer : slow) {
    ASSERT_TRUE(peer->Send_All(rest));
    EXPECT_EQ(peer->Await_Reply(), Net_Raw_Peer::Reply::Refused);
  }
}

TEST_F(Net_Session, UnfinishedOpeningRecordsTogetherHoldNoMoreThanTheLimit) {
  const Net_Bytes longest = Longest_Request();
  struct Case {
    uint64_t mostPendingBytes;
    Net_Raw_Peer::Reply expected;
  };
  // The limit counts the request without its length word: room for exactly the longest one is
  // enough to get an answer, and one byte less ends the connection without a reply.
  const Case cases[] = {
      {Net_Handshake::MAXIMUM_REQUEST_SIZE, Net_Raw_Peer::Reply::Refused},
      {Net_Handshake::MAXIMUM_REQUEST_SIZE - 1, Net_Raw_Peer::Reply::Ended_Unanswered},
  };
  for (const Case &c : cases) {
    Net_Server_Limits limits;
    limits.mostPendingBytes = c.mostPendingBytes;
    ASSERT_EQ(Host(0, limits), Net_Result::Ok);
    Net_Raw_Peer peer(server.Port());
    ASSERT_TRUE(peer.Connected());
    // The host may cut the connection before it has all the bytes.
    peer.Send_Record(longest);
    EXPECT_EQ(peer.Await_Reply(), c.expected) << c.mostPendingBytes;
  }
}

TEST_F(Net_Session, PlayerWhoseUnsentBytesPassTheCapIsDroppedAsBreakingTheProtocol) {
  constexpr uint32_t CAP = 64 * 1024;
  Net_Server_Limits limits;
  limits.mostUnsentBytes = CAP;
  ASSERT_EQ(Host(0, limits), Net_Result::Ok);
  Net_Raw_Peer peer(server.Port());
  ASSERT_TRUE(peer.Connected());
  const uint32_t id = peer.Join(Request("v1", u"Raw"));
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Expect_Event(server, Net_Event_Type::Player_Created).playerId, id);
  // The reply to the join must have left the queue first, or its bytes would count towards the cap
  // and the record meant to fit would be over it.
  ASSERT_TRUE(Drained(server, id));

  // A record that fills the queue up to the cap with its length word goes out...
  const Net_Bytes atCap(CAP - 4, 1);
  ASSERT_EQ(server.Send_To_Player(id, atCap.data(), CAP - 4), Net_Result::Ok);
  Net_Bytes received;
  ASSERT_TRUE(peer.Read_Record(received));
  EXPECT_EQ(received, atCap);
  ASSERT_TRUE(Drained(server, id));

  // ... one byte more is more than the host holds for a player.
  const Net_Bytes overCap(CAP - 3, 2);
  // 65533 + 4 = 65537 bytes are one over the cap. The call still returns Ok; the drop is learned
  // from the event, so a sender cannot rely on the result alone.
  ASSERT_EQ(server.Send_To_Player(id, overCap.data(), CAP - 3), Net_Result::Ok);
  const Net_Event dropped = Expect_Event(server, Net_Event_Type::Player_Destroyed);
  EXPECT_EQ(dropped.playerId, id);
  EXPECT_EQ(dropped.result, Net_Result::Protocol_Error);
  EXPECT_TRUE(peer.Sees_End());
}

TEST_F(Net_Session, PlayerTakingNothingForTheDrainTimeIsDroppedButASlowReaderIsNot) {
  Net_Server_Limits limits;
  // Time without any progress after which a player with queued bytes is dropped. It must stay well
  // above the 300 millisecond pauses of the slow reader below.
  limits.drainMilliseconds = 1500;
  ASSERT_EQ(Host(0, limits), Net_Result::Ok);
  Net_Raw_Peer stalled(server.Port());
  Net_Raw_Peer slow(server.Port());
  const uint32_t stalledId = stalled.Join(Request("v1", u"Stalled"));
  const uint32_t slowId = slow.Join(Request("v1", u"Slow"));
  ASSERT_NE(stalledId, 0u);
  ASSERT_NE(slowId, 0u);
  // Both creation events are read here so that the next server event can only be a drop.
  Expect_Event(server, Net_Event_Type::Player_Created);
  Expect_Event(server, Net_Event_Type::Player_Created);

  constexpr uint32_t COUNT = 8;
  const Net_Bytes record(Net_Maximum_Record_Size, 0x5A);
  for (uint32_t i = 0; i < COUNT; ++i) {
    ASSERT_EQ(server.Send_To_All(record.data(), Net_Maximum_Record_Size), Net_Result::Ok);
  }
  // Pauses shorter than the drain time, and far more time than it in all.
  Net_Bytes received;
  // Eight pauses of 300 milliseconds make 2400, more than the 1500 allowed. The slow reader
  // survives only if the time starts again whenever bytes are taken, and is not counted from the
  // first send.
  for (uint32_t i = 0; i < COUNT; ++i) {
    Pause(300);
    ASSERT_TRUE(slow.Read_Record(received)) << i;
  }
  // The stalled peer has read nothing since its join reply. Its drop must be the first event,
  // which also shows that the slow one was not dropped before it.
  const Net_Event dropped = Expect_Event(server, Net_Event_Type::Player_Destroyed);
  EXPECT_EQ(dropped.playerId, stalledId);
  EXPECT_EQ(dropped.result, Net_Result::Protocol_Error);
  EXPECT_EQ(server.Player_Count(), 1u);
  // The slow reader has taken all eight records, so its queue must empty. The last poll then
  // confirms that it is still a player and that no second drop followed.
  EXPECT_TRUE(Drained(server, slowId));
  Net_Event event;
  EXPECT_FALSE(server.Poll(event));
}

}  // namespace net_session_test
