/*
 * Exercises the order traffic between a server side order processor and its client replica in both
 * directions. Orders queued on the server produce messages that are played on the replica, whose
 * route must then match. Requests travel the other way, either written by a real client and
 * captured as frames or built by hand, and are given to the server object together with the player
 * they came from. Playing the sent messages also empties them, so a later check sees just what
 * happened since.
 */
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "objects/Client_Order_Processor.h"
#include "orders/Path_Sequencer.h"
#include "tests/objects/Fake_Owners.h"
#include "tests/objects/Object_Test_Fixture.h"
#include "tests/objects/Order_Test_Fixture.h"

#include <cmath>
#include <limits>
#include <string>

namespace order_messages_test {

namespace {

using Points = std::vector<Vec2<float>>;

class Client_Frame_Recorder : public Client_Host_Link {
 public:
  // The bytes are copied, so a recorded frame can be delivered several times after the client has
  // moved on.
  void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
  std::vector<std::vector<uint8_t>> frames;
};

// A move request as a client writes it.
std::unique_ptr<Network_Packet> Move_Request(const int32_t mode, const int32_t count, const Points &points) {
  auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
  const uint8_t code = Server_Order_Processor::REQUEST_MOVE;
  packet->Write_Bytes(&code, 1);
  packet->Write_Int32(mode);
  packet->Write_Int32(count);
  for (const Vec2<float> &point : points) {
    packet->Write_Float(point.x);
    packet->Write_Float(point.y);
  }
  return packet;
}

// Rebuilds the packet from its written bytes so that reading starts at the request code. The write
// position counts bits and is rounded up: 200 bits give 25 bytes, 201 give 26, and the spare bits
// stay unread at the end.
Network_Packet As_Received(Network_Packet &written) {
  const uint32_t bytes = (written.Stream().Write_Position() + 7) / 8;
  return Network_Packet(written.Stream().Aligned_Data(), bytes);
}

// An order without a path sequencer yields an empty list, which then fails a comparison instead of
// dereferencing null.
Points Task_Points(const Server_Order &order) {
  return order.Get_Path_Sequencer() != nullptr ? order.Get_Path_Sequencer()->Destinations() : Points();
}

// Hands each message to the object as the server does for that player.
class Server_Requests_To : public Frame_Message_Handler {
 public:
  Server_Requests_To(Server_Side_Object &object, Server_Side_Object &player) : object(object), player(player) {}
  // Adds one for each message the object reports as read, so a test can tell a delivered request
  // from one that was turned away.
  void Read_Message(int32_t, Network_Packet &packet) override { read += object.Receive_Client_Message(packet, &player); }

  Server_Side_Object &object;
  Server_Side_Object &player;
  int32_t read = 0;
};

class Order_Message_Test : public Order_Test {
 protected:
  void SetUp() override {
    Order_Test::SetUp();
    owned.Set_Owner(&player);
    server.Add_Player(&player, 1);
    // Apart from the ids the processor hands out.
    nextId = 100;
  }
  // The orders name blueprints of the game set, which goes first.
  void TearDown() override {
    owned.Delete_All_Orders();
    Order_Test::TearDown();
  }

  // Plays everything the server sent to the player's client on the replica.
  void Play_On(Client_Order_Processor &replica, std::vector<uint8_t> *codes = nullptr) {
    Deliver_Sent([&](const int32_t target, const uint8_t code, Network_Packet &packet) {
      EXPECT_EQ(target, owned.Network_Id());
      if (codes != nullptr) {
        codes->push_back(code);
      }
      EXPECT_TRUE(replica.Handle_Message(code, packet)) << int(code);
    });
  }

  // A move order of three points, appended: one move task walks them all.
  void Queue_Move(const float base) {
    auto order = std::make_shared<Server_Order>(Blueprint("Command Move"), nextId++, &owned);
    for (int32_t i = 0; i < 3; ++i) {
      order->Add_Waypoint(base + i, -base - i);
    }
    owned.Queue_Order(order, 1);
  }

  Fake_Server_Owner player{40};
  Waiting_Walker owned{5, peasant};
};

TEST_F(Order_Message_Test, TheClientMirrorsQueuedRoutesAndAppendsAMoveAheadOfTheirLastPoint) {
  Recording_Client_World clientWorld;
  Client client(clientWorld);
  Client_Frame_Recorder toServer;
  client.Set_Host(&toServer);
  Client_Order_Processor replica(5, peasant);
  Queue_Move(10.0f);
  Queue_Move(20.0f);
  std::vector<uint8_t> codes;
  Play_On(replica, &codes);
  // Each queued order reaches the client as a 51 followed by a 59.
  EXPECT_EQ(codes, (std::vector<uint8_t>{51, 59, 51, 59}));
  EXPECT_EQ(replica.Order_Count(), 2);
  const Points route = {{10, -10}, {11, -11}, {12, -12}, {20, -20}, {21, -21}, {22, -22}};
  EXPECT_EQ(replica.Route_Points(), route);

  // The client sends the whole route and not just the new point: the six known points with (5, 6)
  // put in before the last one, seven in all. The host link has to be set before this, or there
  // would be no frame to inspect.
  replica.Request_Move(1, {5.0f, 6.0f});
  client.Send();
  ASSERT_EQ(toServer.frames.size(), 1u);
  int32_t requests = 0;
  Message_Forwarder toOwned([&](const int32_t target, const uint8_t code, Network_Packet &packet) {
    ++requests;
    EXPECT_EQ(target, 5);
    EXPECT_EQ(code, 176);
    EXPECT_EQ(packet.Read_Int32(), 1);
    EXPECT_EQ(packet.Read_Int32(), 7);
    Points sent(7);
    for (Vec2<float> &point : sent) {
      point.x = packet.Read_Float();
      point.y = packet.Read_Float();
    }
    EXPECT_EQ(sent, (Points{{10, -10}, {11, -11}, {12, -12}, {20, -20}, {21, -21}, {5, 6}, {22, -22}}));
  });
  const std::vector<uint8_t> &frame = toServer.frames.front();
  Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(toOwned);
  EXPECT_EQ(requests, 1);

  // The server carries the request out: one move along all seven points.
  Server_Requests_To owner(owned, player);
  // The same recorded bytes are unpacked a second time, because the forwarder above has already
  // read its own packet to the end.
  Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(owner);
  ASSERT_EQ(owner.read, 1);
  const Server_Order &move = *owned.Server_Order_At(owned.Order_Count() - 1);
  EXPECT_EQ(move.State(), PROCESS_ACTIVE);
  EXPECT_EQ(Task_Points(move).size(), 7u);
}

TEST_F(Order_Message_Test, AMoveRequestReplacesTheQueueAndTheClientFollows) {
  Client_Order_Processor replica(5, peasant);
  Queue_Move(10.0f);
  // Brings the replica up to date and empties the sent messages, so the codes collected later
  // belong to the request alone.
  Play_On(replica);
  auto request = Move_Request(2, 2, {{7.5f, 8.0f}, {9.0f, -1.0f}});
  Network_Packet received = As_Received(*request);
  ASSERT_TRUE(owned.Receive_Client_Message(received, &player));
  // The cancelled order still stands in the server's list at index 0 and the new move follows it,
  // while the replica below holds just the new one.
  ASSERT_EQ(owned.Order_Count(), 2);
  EXPECT_EQ(owned.Get_Order_At(0)->State(), PROCESS_CANCELLED);
  const Server_Order &move = *owned.Server_Order_At(1);
  EXPECT_EQ(move.Blueprint(), Blueprint("Command Move"));
  EXPECT_EQ(move.State(), PROCESS_ACTIVE);
  EXPECT_EQ(Task_Points(move), (Points{{7.5f, 8.0f}, {9.0f, -1.0f}}));
  std::vector<uint8_t> codes;
  Play_On(replica, &codes);
  // The cancelled order ends on the client; the new one arrives in mode 0.
  EXPECT_EQ(codes, (std::vector<uint8_t>{52, 51, 59}));
  EXPECT_EQ(replica.Order_Count(), 1);
  EXPECT_EQ(replica.Route_Points(), (Points{{7.5f, 8.0f}, {9.0f, -1.0f}}));
  // The client cancels it in turn.
  auto cancel = Request(Server_Order_Processor::REQUEST_CANCEL_ORDER);
  // A cancel request names its order by a single id byte after the request code.
  const uint8_t id = move.Id();
  cancel->Write_Bytes(&id, 1);
  Network_Packet cancelled = As_Received(*cancel);
  ASSERT_TRUE(owned.Receive_Client_Message(cancelled, &player));
  EXPECT_EQ(move.State(), PROCESS_CANCELLED);
}

// The return value says whether the request was read to its end, which is separate from whether it
// was carried out. A request with a point that is not finite, or from a player who is not the
// owner, is read fully and still refused. A count that is negative or larger than the points
// present ends the reading early. A count of zero is valid and queues an order.
TEST_F(Order_Message_Test, AMoveRequestIsCarriedOutOnlyFromTheOwnerWithEveryPointPresentAndFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char *name;
    bool fromOwner;
    int32_t count;
    Points points;
    bool read;
    bool refused;
    bool queued;
  };
  const Case cases[] = {
      {"all points present", true, 2, {{1, 2}, {3, 4}}, true, false, true},
      {"no points", true, 0, {}, true, false, true},
      {"one point short", true, 3, {{1, 2}, {3, 4}}, false, true, false},
      {"negative count", true, -1, {{1, 2}}, false, true, false},
      {"a count no message can hold", true, 1000, {{1, 2}}, false, true, false},
      {"a point not a number", true, 2, {{1, 2}, {nan, 4}}, true, true, false},
      {"an infinite point", true, 1, {{1, -inf}}, true, true, false},
      {"from another player", false, 2, {{1, 2}, {3, 4}}, true, true, false},
      {"from another player, one point short", false, 3, {{1, 2}, {3, 4}}, false, true, false},
  };
  Fake_Server_Owner other(41);
  // A point is two floats of 32 bits. With 3 announced and 2 sent, 192 bits are needed and 128 are
  // there, and at least those 128 must still be unread afterwards.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A new processor for each case keeps an order queued by one case out of the next count.
    Server_Order_Processor processor(6, peasant);
    processor.Set_Owner(&player);
    // The counter is static and carries over between cases, so only its change can be compared.
    const int32_t refusedBefore = Server_Side_Object::Refused_Requests();
    auto request = Move_Request(0, c.count, c.points);
    Network_Packet received = As_Received(*request);
    EXPECT_EQ(processor.Receive_Client_Message(received, c.fromOwner ? &player : &other), c.read);
    EXPECT_EQ(Server_Side_Object::Refused_Requests() != refusedBefore, c.refused);
    EXPECT_EQ(processor.Order_Count(), c.queued ? 1 : 0);
    if (c.read) {
      // Fewer than 8 bits can be left over from rounding the request up to whole bytes.
      EXPECT_LT(received.Stream().Unread_Bit_Count(), 8u);
    } else {
      // A count that does not fit is refused before any point is read.
      EXPECT_GE(received.Stream().Unread_Bit_Count(), 64u * c.points.size());
    }
  }
}

using Order_Without_Move_Test = Object_Test;

// Having no move order is not the sender's fault: the request counts as read, the refusal counter
// stays still and nothing is queued. Reading it to the end matters all the same, as the last check
// shows.
TEST_F(Order_Without_Move_Test, AMoveRequestIsReadAndIgnoredWhenTheGameSetHasNoMoveOrder) {
  Fake_Server_Owner player(40);
  Server_Order_Processor processor(6, nullptr);
  processor.Set_Owner(&player);
  const int32_t refusedBefore = Server_Side_Object::Refused_Requests();
  auto request = Move_Request(0, 1, {{1, 2}});
  Network_Packet received = As_Received(*request);
  EXPECT_TRUE(processor.Receive_Client_Message(received, &player));
  EXPECT_EQ(Server_Side_Object::Refused_Requests(), refusedBefore);
  EXPECT_EQ(processor.Order_Count(), 0);
  EXPECT_LT(received.Stream().Unread_Bit_Count(), 8u);
}

}  // namespace

}  // namespace order_messages_test
