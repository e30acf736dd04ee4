/*
 * Checks how a placed server object packs its position and heading for the network, saves and
 * loads them as keyword text, answers interface queries and keeps its lookup entry in step. Some
 * tests call the write methods directly and compare the packed bytes; others read keyword text,
 * drain the update queue through a server with a recording host, and decode the broadcast frames
 * as a replica would. The fixture owns that world, host and server, while the object lookup is one
 * shared instance, emptied after each test.
 */
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/CQuickObjectLookup.h"
#include "orders/Server_Collidable.h"
#include "clientserver/Server_Spatial.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/objects/Object_Test_Fixture.h"
#include "tests/objects/Spatial_Test_Support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace server_spatial_test {

namespace {

using spatial_test::Read_Lines;
using spatial_test::Written_Text;

constexpr float PI = std::numbers::pi_v<float>;

// The position and heading updates of one drained queue, as the replica reads
// them.
struct Spatial_Update {
  int32_t target;
  uint8_t code;
  Vec3<float> position{};
  uint16_t heading = 0;
};

class Spatial_Update_Decoder : public Frame_Message_Handler {
 public:
  // The code byte comes first and decides what follows: twelve bytes for a position, two for a
  // heading. With another code nothing more is read, but the update is still kept, so an
  // unexpected message shows up in a test's count.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    Spatial_Update update{target, 0};
    packet.Read_Bytes(&update.code, 1);
    if (update.code == Server_Positional::UPDATE_POSITION) {
      packet.Read_Bytes(&update.position.x, 4);
      packet.Read_Bytes(&update.position.y, 4);
      packet.Read_Bytes(&update.position.z, 4);
    } else if (update.code == Server_Directional::UPDATE_HEADING) {
      packet.Read_Bytes(&update.heading, 2);
    }
    updates.push_back(update);
  }
  std::vector<Spatial_Update> updates;
};

class Spatial_Test : public ::testing::Test {
 protected:
  void SetUp() override { server.Set_Host(&host); }
  // The lookup is shared between tests, so an entry left here could still be in its strip when the
  // next test looks.
  void TearDown() override { CQuickObjectLookup::Instance().Clear(); }

  std::vector<Spatial_Update> Drained() {
    server.Drain_Request_Queue(Server_Positional::STATE_UPDATE_QUEUE);
    server.Flush();
    Spatial_Update_Decoder decoder;
    for (const std::vector<uint8_t> &frame : host.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(decoder);
    }
    // Without this a second call would decode the earlier frames again; a test can drain twice and
    // see just what was queued in between.
    host.broadcast.clear();
    return decoder.updates;
  }

  static std::vector<int32_t> Read(Server_Persistent &object, const std::string &text) {
    return Read_Lines(text, [](Text_File_Parser &parser) { Server_Spatial::Add_Keyword_Tables(parser); },
                      [&](Text_File_Parser &parser) { return object.Read_Keyword(parser); });
  }

  Recording_Server_World world;
  Frame_Recording_Host host;
  // Built from the world and so declared after it; members are destroyed in reverse order, which
  // ends the server before the world and the host.
  Server server{world};
};

TEST_F(Spatial_Test, HeadingsPackAsPitchAndFacingStepsAndUnpackCloseToTheirAngles) {
  struct Case {
    float pitch;
    float facing;
    uint16_t code;
  };
  // Pitch steps fill the high byte and facing steps the low one, 255 to a full turn: a facing of
  // 1.0 is 40.58 steps, cut to 40 or 0x28, and a pitch of 0.1 is 4.06, cut to 4 or 0x0400. A
  // facing of -PI / 2 is -63.75 steps, cut to -63, whose sign bits run into the high byte and give
  // 0xFFC1.
  const Case cases[] = {
      {0.0f, 3 * PI / 2, 0x00BF}, {0.0f, PI, 0x007F},   {0.0f, 1.0f, 0x0028},
      {0.0f, -PI / 2, 0xFFC1},    {0.1f, 0.0f, 0x0400}, {-0.1f, 0.0f, 0xFC00},
  };
  // A negative angle truncates toward zero, up to two steps from its turn.
  const float step = 2 * (2 * PI / 255);
  for (const Case &c : cases) {
    Server_Spatial spatial(7);
    spatial.Set_Heading(c.pitch, c.facing, false);
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    spatial.Write_Update(packet, Server_Directional::UPDATE_HEADING);
    EXPECT_EQ(Written_Bytes(packet), Pack_Bits({{c.code, 16}})) << c.pitch << " " << c.facing;

    Directional replica;
    replica.Unpack_Angles(c.code);
    // Angles a whole turn apart count as equal. The remainder can land just under a full turn as
    // well as just above zero, so the shorter way round is measured.
    const auto near_turn = [&](const float unpacked, const float angle) {
      const float apart = std::fmod(std::fabs(unpacked - angle), 2 * PI);
      return std::min(apart, 2 * PI - apart) <= step;
    };
    EXPECT_TRUE(near_turn(replica.pitch, c.pitch)) << replica.pitch << " from " << c.pitch;
    EXPECT_TRUE(near_turn(replica.heading, c.facing)) << replica.heading << " from " << c.facing;
  }
}

TEST_F(Spatial_Test, CreationStateAndFullUpdateCarryTwelvePositionBytesThenTheHeading) {
  Server_Spatial spatial(7);
  spatial.Set_Position(1.5f, 2.0f, -3.0f, false);
  spatial.Set_Heading(0.0f, PI, false);
  const std::vector<uint8_t> expected =
      Pack_Bits({{Float_Bits(1.5f), 32}, {Float_Bits(2.0f), 32}, {Float_Bits(-3.0f), 32}, {0x007F, 16}});
  Network_Packet creation(Network_Packet::MESSAGE_CAPACITY);
  spatial.Write_Creation_State(creation);
  EXPECT_EQ(Written_Bytes(creation), expected);
  Network_Packet full(Network_Packet::MESSAGE_CAPACITY);
  spatial.Write_Full_Update(full, 99);
  EXPECT_EQ(Written_Bytes(full), expected);
  Network_Packet other(Network_Packet::MESSAGE_CAPACITY);
  spatial.Write_Update(other, 214);
  EXPECT_EQ(other.Stream().Write_Position(), 0u) << "codes of other parts write nothing here";
}

TEST_F(Spatial_Test, SavedPositionAndOrientationQueueTheirUpdatesWhichCarryTheStateAtTheDrain) {
  Server_Spatial spatial(7);
  EXPECT_EQ(Read(spatial, "POSITION 10 2 30\nORIENTATION 1.5 0 0\nNAME \"x\"\n"), std::vector<int32_t>{})
      << "NAME goes on to the base";
  EXPECT_EQ(spatial.position, (Vec3<float>{10.0f, 2.0f, 30.0f}));
  EXPECT_EQ(spatial.pitch, 1.5f);
  EXPECT_EQ(spatial.heading, 0.0f);
  // Moved again without telling anyone: the queued update sends where it is now.
  spatial.Set_Position(11.0f, 2.0f, 30.0f, false);
  const std::vector<Spatial_Update> updates = Drained();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].target, 7);
  EXPECT_EQ(updates[0].code, Server_Positional::UPDATE_POSITION);
  EXPECT_EQ(updates[0].position, (Vec3<float>{11.0f, 2.0f, 30.0f}));
  EXPECT_EQ(updates[1].code, Server_Directional::UPDATE_HEADING);
  // Pitch 1.5 is 60.87 steps, cut to 60 or 0x3C in the high byte; the zero heading leaves the low
  // byte clear.
  EXPECT_EQ(updates[1].heading, 0x3C00);
  spatial.Set_Heading(0.0f, 1.0f, false);
  EXPECT_TRUE(Drained().empty()) << "changes without notify queue nothing";
}

TEST_F(Spatial_Test, TheBlockWritesPositionThenOrientationAndReadsBack) {
  Server_Spatial spatial(7);
  // These values are exact in binary and short in decimal, so text can carry them without rounding
  // and the copy can be compared for equality.
  spatial.Set_Position(4.25f, -1.0f, 8.5f, false);
  spatial.Set_Heading(0.25f, 2.0f, false);
  const std::string text = Written_Text([](Text_File_Writer &writer) { Server_Spatial::Add_Keyword_Tables(writer); },
                                        [&](Text_File_Writer &writer) { spatial.Write_Block(writer); });
  ASSERT_NE(text.find("POSITION"), std::string::npos) << text;
  EXPECT_LT(text.find("POSITION"), text.find("ORIENTATION")) << text;
  Server_Spatial copy(8);
  EXPECT_TRUE(Read(copy, text).empty()) << text;
  EXPECT_EQ(copy.position, spatial.position);
  EXPECT_EQ(copy.pitch, 0.25f);
  EXPECT_EQ(copy.heading, 2.0f);
}

TEST_F(Spatial_Test, QueriesAnswerEachSpatialPart) {
  Server_Collidable collidable(7);
  void *part = nullptr;
  ASSERT_TRUE(collidable.Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part));
  // The query hands back an untyped pointer, so it must be the address of the very base asked for.
  // With several bases those addresses can differ, and a caller casting it back would otherwise
  // read the wrong part.
  EXPECT_EQ(part, static_cast<Server_Spatial *>(&collidable));
  ASSERT_TRUE(collidable.Query_Interface(Server_Positional::SERVER_POSITIONAL_ID, &part));
  EXPECT_EQ(part, static_cast<Server_Positional *>(&collidable));
  ASSERT_TRUE(collidable.Query_Interface(Server_Directional::SERVER_DIRECTIONAL_ID, &part));
  EXPECT_EQ(part, static_cast<Server_Directional *>(&collidable));
  ASSERT_TRUE(collidable.Query_Interface(Server_Collidable::SERVER_COLLIDABLE_ID, &part));
  EXPECT_EQ(part, &collidable);
  ASSERT_TRUE(collidable.Query_Interface(Server_Persistent::SERVER_PERSISTENT_ID, &part));
  // The pointer still holds the previous answer here, so the null below shows that a failed query
  // clears it.
  EXPECT_FALSE(collidable.Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part));
  EXPECT_EQ(part, nullptr);
}

TEST_F(Spatial_Test, ACollidableStaysWhereItsSavedPositionPutsIt) {
  Server_Collidable collidable(7);
  EXPECT_EQ(collidable.Collision_Radius(), 0.0f);
  EXPECT_FALSE(collidable.Floats_On_Water());
  EXPECT_TRUE(Read(collidable, "POSITION 3 4 5\n").empty());
  EXPECT_EQ(collidable.position, (Vec3<float>{3.0f, 4.0f, 5.0f}));
  Vec2<float> resting{0.0f, 0.0f};
  collidable.Position_At(1000.0f, resting);
  // The resting place is x and z; the height of 4 is left out.
  EXPECT_EQ(resting, (Vec2<float>{3.0f, 5.0f}));
  EXPECT_FALSE(collidable.Is_Moving());
  ASSERT_EQ(Drained().size(), 1u);
}

TEST_F(Spatial_Test, APositionReadIntoAnIndexedObjectMovesItsEntryToTheNewStrip) {
  Server_Spatial spatial(7);
  CQuickObjectLookup &lookup = CQuickObjectLookup::Instance();
  CQuickObjectLookup::Entry &entry = lookup.Add(spatial);
  EXPECT_EQ(entry.strip, lookup.Get_Strip(0));
  EXPECT_TRUE(Read(spatial, "POSITION 100 0 0\n").empty());
  // The object keeps the same entry: reading the position moves it to another strip instead of
  // replacing it, so the reference held here stays good and strip 0 ends up empty.
  EXPECT_EQ(spatial.Lookup_Entry(), &entry);
  EXPECT_EQ(entry.strip, lookup.Get_Strip(3));
  EXPECT_EQ(lookup.Get_Strip(0)->first, nullptr);
}

}  // namespace

}  // namespace server_spatial_test
