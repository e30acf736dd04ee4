/*
 * Checks the server's markers, which have a place, a heading and orders, and the replicas that
 * clients keep of them. Kinds_World makes each marker from a named blueprint at a given point. For
 * its place and heading, the marker writes its state or an update into a packet and a
 * Client_Marker reads that same packet back. The order messages are written by hand instead, which
 * pins down their layout.
 */
#include "clientserver/Network_Packet.h"
#include "core/Safe_Referencer.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Missile_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Client_Marker.h"
#include "objects/Server_Marker.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Order_Processor.h"
#include "tests/players/Kinds_World.h"

#include <cmath>

namespace server_marker_test {

namespace {

using Server_Marker_Test = Kinds_World;

constexpr float PI = 3.14159265f;

// Gives null when the object is of another kind or was not made at all, so the tests assert the
// result before they use it.
Server_Marker *As_Marker(Server_Side_Object *object) { return dynamic_cast<Server_Marker *>(object); }

// Holds one reference, as an order's target would.
struct Holder : Safe_Referencer {
  // A Holder keeps no pointer to its target, so there is nothing to clear when it is told to let
  // go.
  bool Release_Safe_Reference(Safe_Reference_Target *, int32_t) override { return true; }
};

TEST_F(Server_Marker_Test, AMarkerIsAPlaceWithOrdersButNoBody) {
  Server_Marker *const flag = As_Marker(Make(Named<Marker_Blueprint>("Flag"), {7.5f, 50.0f, 7.5f}));
  ASSERT_NE(flag, nullptr);
  EXPECT_FLOAT_EQ(flag->position.y, heights.Height_At(false, 7.5f, 7.5f)) << "dropped to the ground";
  void *part = nullptr;
  for (const int32_t id : {Server_Marker::SERVER_MARKER_ID, Server_Spatial::SERVER_SPATIAL_ID,
                           Server_Spatial::SERVER_POSITIONAL_ID, Server_Spatial::SERVER_DIRECTIONAL_ID,
                           Server_Order_Processor::SERVER_ORDER_PROCESSOR_ID}) {
    EXPECT_TRUE(flag->Query_Interface(id, &part)) << id;
  }
  EXPECT_FALSE(flag->Query_Interface(Server_Missile::SERVER_MISSILE_ID, &part));
  flag->Set_Blueprint(Named<Missile_Blueprint>("Stone"));
  EXPECT_EQ(flag->Blueprint(), Named<Marker_Blueprint>("Flag")) << "another kind's blueprint is ignored";
}

TEST_F(Server_Marker_Test, AMarkerTurnsLevelTowardsAPointButNotTowardsItsOwnPlace) {
  Server_Marker *const flag = As_Marker(Make(Named<Marker_Blueprint>("Flag"), {7.5f, 0.0f, 7.5f}));
  ASSERT_NE(flag, nullptr);
  // Pitch comes first, then heading. The tilt lets the loop below show that turning towards a
  // point levels the marker again.
  const float tilted[2] = {0.3f, 1.0f};
  EXPECT_TRUE(flag->Copy_Facing_Of(tilted));
  EXPECT_FLOAT_EQ(flag->pitch, 0.3f);
  EXPECT_FLOAT_EQ(flag->heading, 1.0f);
  EXPECT_FALSE(flag->Face_Towards_Position({7.5f, 7.5f}, nullptr));
  EXPECT_FLOAT_EQ(flag->heading, 1.0f) << "its own place keeps the heading";
  struct Case {
    Vec2<float> point;
    float heading;
  };
  // From (7.5, 7.5), heading 0 points towards a smaller second coordinate and grows towards a
  // larger first one. The point (12.5, 7.5) gives a quarter turn, (2.5, 7.5) the same with a minus
  // sign, and (7.5, 12.5) a half turn.
  const Case cases[] = {{{7.5f, 2.5f}, 0.0f}, {{12.5f, 7.5f}, PI / 2}, {{2.5f, 7.5f}, -PI / 2}, {{7.5f, 12.5f}, PI}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.point.x);
    EXPECT_TRUE(flag->Face_Towards_Position(c.point, nullptr));
    EXPECT_NEAR(std::fabs(flag->heading), std::fabs(c.heading), 1e-5f);
    // The sign is compared apart from the size because 0 and -0 compare equal, and a half turn
    // must come out as PI, not as -PI.
    EXPECT_EQ(std::signbit(flag->heading), std::signbit(c.heading));
    EXPECT_EQ(flag->pitch, 0.0f);
  }
}

// Only a blueprint that says so lets a marker go once nothing refers to it.
TEST_F(Server_Marker_Test, AMarkerGoesWhenItsLastReferenceIsReleasedOnlyIfItsBlueprintSaysSo) {
  for (const char *const name : {"Waypoint", "Flag"}) {
    SCOPED_TRACE(name);
    Server_Side_Object *const marker = Make(Named<Marker_Blueprint>(name), {7.5f, 0.0f, 7.5f});
    ASSERT_NE(marker, nullptr);
    const int32_t id = marker->Network_Id();
    Holder holder;
    marker->Add_Back_Reference(&holder, 1, __LINE__, __FILE__);
    // The same holder and number added again make a second reference, so one release must not be
    // enough to let the marker go.
    marker->Add_Back_Reference(&holder, 1, __LINE__, __FILE__);
    marker->Release_Back_Reference(&holder, 1, __LINE__, __FILE__);
    server.Process_Destructions(false);
    ASSERT_EQ(server.Find_Object(id), marker) << "still referred to";
    marker->Release_Back_Reference(&holder, 1, __LINE__, __FILE__);
    server.Process_Destructions(false);
    // The comparison works both ways: Waypoint must be gone and Flag must still be there.
    EXPECT_EQ(server.Find_Object(id) == nullptr, std::string(name) == "Waypoint");
  }
}

TEST_F(Server_Marker_Test, TheReplicaReadsTheMarkersPlaceHeadingAndItemsAndFollowsThem) {
  Server_Marker *const flag = As_Marker(Make(Named<Marker_Blueprint>("Flag"), {7.5f, 0.0f, 2.5f}, 1.0f));
  ASSERT_NE(flag, nullptr);
  Network_Packet state(Network_Packet::MESSAGE_CAPACITY);
  flag->Write_Creation_State(state);
  Client_Marker replica(flag->Network_Id(), Named<Marker_Blueprint>("Flag"));
  ASSERT_TRUE(replica.Read_Creation_State(state));
  EXPECT_EQ(replica.Position(), flag->position);
  // One step is 2 * PI / 256, about 0.0245, so the allowance of 0.025 is just over a single step.
  EXPECT_NEAR(replica.Heading(), 1.0f, 0.025f) << "a heading travels in steps of a 256th of a turn";

  flag->Set_Position({5.0f, 4.0f, 3.0f}, false);
  Network_Packet moved(Network_Packet::MESSAGE_CAPACITY);
  flag->Write_Update(moved, Server_Positional::UPDATE_POSITION);
  EXPECT_TRUE(replica.Handle_State_Update(moved, Server_Positional::UPDATE_POSITION));
  // The position is compared exactly, unlike the heading, since it is not rounded on the way.
  EXPECT_EQ(replica.Position(), (Vec3<float>{5.0f, 4.0f, 3.0f}));
  Network_Packet nothing(Network_Packet::MESSAGE_CAPACITY);
  flag->Write_Update(nothing, 211);
  EXPECT_TRUE(nothing.Stream().Is_Empty()) << "a marker has no animation to tell";
}

// The replica keeps the orders its twin queues and ends, and reads each
// such message whole, so the messages after it in the frame still arrive.
TEST_F(Server_Marker_Test, TheReplicaKeepsTheOrdersItIsToldOf) {
  Server_Marker *const flag = As_Marker(Make(Named<Marker_Blueprint>("Flag"), {7.5f, 0.0f, 2.5f}));
  ASSERT_NE(flag, nullptr);
  Client_Marker replica(flag->Network_Id(), Named<Marker_Blueprint>("Flag"));
  void *part = nullptr;
  EXPECT_TRUE(replica.Query_Interface(Client_Order_Processor::CLIENT_ORDER_PROCESSOR_ID, &part));
  const Order_Blueprint *const fly = Order_Blueprint::Registry.Find_By_Name("Fly");
  ASSERT_NE(fly, nullptr);
  Network_Packet frame(Network_Packet::MESSAGE_CAPACITY);
  const uint8_t queued = Client_Order_Processor::MESSAGE_ORDER_QUEUED;
  const uint8_t ended = Client_Order_Processor::MESSAGE_ORDER_ENDED;
  const uint8_t orderId = 3;
  // A queued message is its kind byte, the order blueprint's id, one byte for the order's own id
  // and a further 32-bit number. The ended message carries only that one-byte id, so the 3 must be
  // the same in both.
  frame.Write_Bytes(&queued, 1);
  frame.Write_Int32(fly->Get_Id());
  frame.Write_Bytes(&orderId, 1);
  frame.Write_Int32(1);
  frame.Write_Bytes(&ended, 1);
  frame.Write_Bytes(&orderId, 1);
  EXPECT_TRUE(replica.Handle_Server_Message(frame));
  EXPECT_EQ(replica.Order_Count(), 1);
  // Each call takes one message from the frame. The second call finds the ended message only if
  // the first read the queued one exactly to its end.
  EXPECT_TRUE(replica.Handle_Server_Message(frame));
  EXPECT_EQ(replica.Order_Count(), 0);
  EXPECT_FALSE(frame.Has_Error());
}

}  // namespace

}  // namespace server_marker_test
