/*
 * Checks that a client replica built from a server object's bytes ends up matching that object,
 * and that it refuses bytes that stop early. A server object is made from a blueprint found by
 * name, changed, and written to a packet; the same game set then creates a replica that reads
 * those bytes. Later changes reach the replica as single state updates, or as broadcast frames
 * that a recording host catches and a delivery helper hands on. The fixture owns both sides'
 * objects until teardown.
 */
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Terrain_Blueprint.h"
#include "clientserver/CQuickObjectLookup.h"
#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Physical_Object.h"
#include "clientserver/Client_Spatial.h"
#include "objects/Server_Character.h"
#include "clientserver/Server_Directional.h"
#include "objects/Server_Item_Bearer.h"
#include "objects/Server_Physical_Object.h"
#include "clientserver/Server_Positional.h"
#include "clientserver/Server_Spatial.h"
#include "orders/Path_Request_Queue.h"
#include "orders/Server_Movable_Instructor.h"
#include "orders/Terrain_Region_Map.h"
#include "players/Client_Level.h"
#include "players/Client_Object_Kinds.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "terrain/Landscape.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/objects/Object_Test_Fixture.h"
#include "tests/players/Walking_Row_Fixture.h"
#include "v/Structures/Directional.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace client_object_kinds_test {

namespace {

// Declares one blueprint for each row of KIND_CASES. Brisk is a constant 4, which gives Peasant
// its walking speed, the prop Rock is scaled 2 1 1, and both subtypes of Lamp have a Lit
// appearance, so a lamp can switch to it whichever subtype it gets. The literal is raw because
// strings such as "Short\" end in a backslash.
const char *const KINDS = R"(VERSION 3.1
APPEARANCE_TAG "Lit"
DECLARE_ITEM "Hit Points"
DECLARE_ITEM "Gold"
TERRAIN "Grass"
END_TERRAIN
TERRAIN "Rock"
END_TERRAIN
EQUATION "Brisk"
	ENODE CONSTANT 4
END_EQUATION
CHARACTER "Peasant"
	CAN_TRAVERSE "Grass"
	MOVEMENT_SPEED_EQUATION "Brisk"
	STARTS_WITH_ITEM "Hit Points" 10
END_CHARACTER
BUILDING "Barn"
END_BUILDING
PROP "Lamp" ""
	PHYSICAL_SUBTYPE "Short" "Short\"
		APPEARANCE "Lit"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
	PHYSICAL_SUBTYPE "Tall" "Tall\"
		APPEARANCE "Lit"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
END_PROP
PROP "Rock" ""
	SCALE_APPEARANCE 2 1 1
END_PROP
CONTAINER "Sack"
END_CONTAINER
MISSILE "Arrow"
END_MISSILE
MARKER "Spot"
END_MARKER
BUILDING_MARKER "Barn Site"
END_BUILDING_MARKER
)";

// Ignores what a walk reports to its instructor, so the walker follows the one route it was given
// and no new order changes it midway.
class Quiet_Instructor : public Server_Movable_Instructor {
 public:
  void Route_Result(int32_t, const Vec2<float> *) override {}
  void Movement_Completed(Server_Movable *, float) override {}
  void Path_Blocked() override {}
};

// Hands each message the server broadcast to the replica it addresses.
class Replica_Delivery : public Frame_Message_Handler {
 public:
  // Messages for other targets are dropped, since a broadcast isn't limited to this replica. The
  // null check is needed because the delivery is created before its replica is.
  void Read_Message(const int32_t target, Network_Packet &packet) override {
    if (replica == nullptr || target != replica->Network_Id()) {
      return;
    }
    EXPECT_TRUE(replica->Handle_Server_Message(packet));
  }
  Client_Side_Object *replica = nullptr;
};

// The kinds' game set on a flat row of grass, a server level whose walks
// the server ticks, and a server whose broadcasts reach the replicas.
class Client_Object_Kinds_Test : public Walking_Row_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Kinds.gsf", KINDS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Kinds.gsf"))) << Game_Set::Get_Load_Error();
    Install_Server_Object_Kinds();
    Install_Client_Object_Kinds();
    server.Set_Host(&host);
    Lay_Walking_Row();
  }
  // Replicas and server objects go first, because they were made from blueprints of the game set
  // that the base teardown deals with.
  void TearDown() override {
    replicas.clear();
    objects.clear();
    Clear_Walking_Row();
    Game_Set_Test::TearDown();
  }

  // Returns the first blueprint with this name that is also a Manifestor_Blueprint. The name alone
  // isn't enough: a terrain and a prop are both called Rock, and the search has to go on past the
  // terrain. Make and Replica use the result without a null test, so the name must be one that
  // KINDS declares.
  static Manifestor_Blueprint *Kind(const std::string &name) {
    const Game_Set *const gameSet = Game_Set::Get_Current();
    for (int32_t id = 0; id < gameSet->Get_Blueprint_Count(); ++id) {
      auto *const named = dynamic_cast<Named_Blueprint *>(gameSet->Get_Blueprint(id));
      if (named != nullptr && named->Get_Name() == name && dynamic_cast<Manifestor_Blueprint *>(named) != nullptr) {
        return dynamic_cast<Manifestor_Blueprint *>(named);
      }
    }
    return nullptr;
  }
  // The object is held through a unique_ptr, so the returned reference stays good when later calls
  // make the vector grow.
  Server_Side_Object &Make(const std::string &blueprint, const uint32_t networkId) {
    objects.emplace_back(Kind(blueprint)->Create_Server_Object(networkId));
    // As a new object of the level: the body takes its look.
    objects.back()->Add_Blueprint_Reactions();
    return *objects.back();
  }
  // The creation state's bytes as the server writes them.
  static std::vector<uint8_t> Creation_State(Server_Side_Object &object) {
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    object.Write_Creation_State(written);
    return Written_Bytes(written);
  }
  // The client's replica of the object, made as the game set makes it for
  // an announced object and reading the first count bytes of its state.
  Client_Side_Object *Replica(Server_Side_Object &object, const std::string &blueprint,
                              const std::vector<uint8_t> &state, bool &read) {
    Manifestor_Blueprint *const kind = Kind(blueprint);
    replicas.emplace_back(
        Game_Set::Get_Current()->Create_Client_Manifestation(kind->Get_Id(), static_cast<uint32_t>(object.Network_Id())));
    Network_Packet received(state.data(), static_cast<uint32_t>(state.size()));
    // A replica that was never made counts as a failed read. The caller can tell that from refused
    // bytes by the returned pointer, which is null only in the first case.
    read = replicas.back() != nullptr && replicas.back()->Read_Creation_State(received);
    return replicas.back().get();
  }

  Recording_Server_World world;
  Frame_Recording_Host host;
  Server server{world};
  std::vector<std::unique_ptr<Server_Side_Object>> objects;
  std::vector<std::unique_ptr<Client_Side_Object>> replicas;
};

// What one blueprint should give. The body and items flags are checked on the server object and
// again on its replica, so both sides have to agree.
struct Kind_Case {
  const char *blueprint;
  int32_t interfaceId;
  bool body;
  bool items;
};

// Props have a body but bear no items, the two markers bear items but have no body, and the rest
// have both. Order matters: the first test later finds Lamp and Rock as objects[2] and objects[3],
// so a new row belongs after them.
const Kind_Case KIND_CASES[] = {
    {"Peasant", 1015, true, true}, {"Barn", 1013, true, true},       {"Lamp", 1019, true, false},
    {"Rock", 1019, true, false},   {"Sack", 1016, true, true},       {"Arrow", 1018, true, true},
    {"Spot", 1017, false, true},   {"Barn Site", 1014, false, true},
};

TEST_F(Client_Object_Kinds_Test, EachKindsReplicaReadsWhatItsServerTwinWrote) {
  const int16_t gold = Item_Declaration_Registry::Find_Item_Index("Gold");
  const int32_t lit = Game_Set::Appearance_Tags.Find("Lit", true);
  uint32_t networkId = 100;
  for (const Kind_Case &c : KIND_CASES) {
    SCOPED_TRACE(c.blueprint);
    Server_Side_Object &object = Make(c.blueprint, ++networkId);
    auto *const body = dynamic_cast<Server_Physical_Object *>(&object);
    ASSERT_EQ(body != nullptr, c.body);
    if (body != nullptr) {
      body->Set_Position(Vec3<float>{12.5f, 1.5f, 3.25f}, false);
      const float facing[2] = {0.0f, 1.25f};
      body->Set_Facing(facing, false);
      body->Switch_Appearance(lit);
    }
    // A place without a body (markers and building sites) travels too.
    auto *const place = body == nullptr ? dynamic_cast<Server_Spatial *>(&object) : nullptr;
    if (place != nullptr) {
      place->Set_Position(Vec3<float>{7.5f, 0.5f, 2.5f}, false);
    }
    auto *const bearer = dynamic_cast<Server_Item_Bearer *>(&object);
    ASSERT_EQ(bearer != nullptr, c.items);
    if (bearer != nullptr) {
      bearer->Set_Item(gold, 7.5f);
    }
    // Disabled twice so that the state has to carry a count: a plain flag would give the replica 1
    // instead of 2.
    object.Disable();
    object.Disable();

    const std::vector<uint8_t> state = Creation_State(object);
    bool read = false;
    Client_Side_Object *const replica = Replica(object, c.blueprint, state, read);
    ASSERT_NE(replica, nullptr);
    EXPECT_TRUE(read);
    void *part = nullptr;
    EXPECT_TRUE(replica->Query_Interface(c.interfaceId, &part));
    EXPECT_EQ(replica->Disable_Count(), 2);

    void *bodyPart = nullptr;
    // This has to hold before the cast below. The interface comes back as a void pointer, so the
    // static_cast is valid only if it points at the part that the id names.
    ASSERT_EQ(replica->Query_Interface(Client_Manifestation::PHYSICAL_OBJECT_ID, &bodyPart), c.body);
    if (body != nullptr) {
      auto *const replicaBody = static_cast<Client_Physical_Object *>(bodyPart);
      EXPECT_EQ(replicaBody->position, body->position);
      Directional sent;
      // Angles lose precision when they are packed. The server's heading therefore takes the same
      // trip before the exact comparison, and the looser check after it ties the result to the
      // 1.25 set above.
      sent.Unpack_Angles(body->Pack_Angles());
      EXPECT_FLOAT_EQ(replicaBody->Heading(), sent.heading);
      EXPECT_NEAR(replicaBody->Heading(), 1.25f, 0.05f);
      EXPECT_EQ(replicaBody->Scale(), body->Model().scale);
      EXPECT_EQ(replicaBody->Appearance(), body->Appearance());
      EXPECT_EQ(replicaBody->Animation_State(), body->Animation_State());
      void *collidable = nullptr;
      EXPECT_TRUE(replica->Query_Interface(Client_Collidable::CLIENT_COLLIDABLE_ID, &collidable));
    }
    if (place != nullptr) {
      const auto *const replicaPlace = dynamic_cast<const Client_Spatial *>(replica);
      ASSERT_NE(replicaPlace, nullptr);
      EXPECT_EQ(replicaPlace->Position(), (Vec3<float>{7.5f, 0.5f, 2.5f}));
    }
    void *items = nullptr;
    ASSERT_EQ(replica->Query_Interface(Client_Item_Bearer::CLIENT_ITEM_BEARER_ID, &items), c.items);
    if (bearer != nullptr) {
      EXPECT_FLOAT_EQ(static_cast<Client_Item_Bearer *>(items)->Get_Item(gold), 7.5f);
    }
  }
  // The scaled rock and the lit lamp show their values really travelled.
  EXPECT_EQ(dynamic_cast<Server_Physical_Object &>(*objects[3]).Model().scale, (Vec3<float>{2.0f, 1.0f, 1.0f}));
  const Appearance_Blueprint *const lamp = dynamic_cast<Server_Physical_Object &>(*objects[2]).Appearance();
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->Get_Tag(), lit);
}

TEST_F(Client_Object_Kinds_Test, ACreationStateCutShortIsRefused) {
  uint32_t networkId = 200;
  for (const Kind_Case &c : KIND_CASES) {
    SCOPED_TRACE(c.blueprint);
    Server_Side_Object &object = Make(c.blueprint, ++networkId);
    if (auto *const bearer = dynamic_cast<Server_Item_Bearer *>(&object)) {
      bearer->Set_Item(Item_Declaration_Registry::Find_Item_Index("Gold"), 7.5f);
    }
    std::vector<uint8_t> state = Creation_State(object);
    bool read = false;
    Replica(object, c.blueprint, state, read);
    // Reading the whole state first proves that the refusal below comes from the missing byte.
    // Each read uses a new replica, so nothing is left over from the one before.
    EXPECT_TRUE(read) << "whole";
    state.pop_back();
    Replica(object, c.blueprint, state, read);
    EXPECT_FALSE(read) << "one byte short";
  }
}

TEST_F(Client_Object_Kinds_Test, AUnitsReplicaTakesItsBodysUpdatesAndItsItems) {
  auto &peasant = dynamic_cast<Server_Character &>(Make("Peasant", 30));
  bool read = false;
  // The creation state is taken before the changes below, so new values found on the replica at
  // the end must have come through the updates.
  auto &replica = dynamic_cast<Client_Physical_Object &>(*Replica(peasant, "Peasant", Creation_State(peasant), read));
  ASSERT_TRUE(read);
  const int16_t gold = Item_Declaration_Registry::Find_Item_Index("Gold");
  peasant.Set_Position(Vec3<float>{7.5f, 0.0f, 2.5f}, false);
  const float facing[2] = {0.0f, 2.5f};
  peasant.Set_Facing(facing, false);
  peasant.Play_Animation(3, true);
  peasant.Set_Item(gold, 4.0f);
  for (const uint8_t code : {Server_Positional::UPDATE_POSITION, Server_Directional::UPDATE_HEADING,
                             Server_Physical_Object::UPDATE_ANIMATION, Server_Item_Bearer::UPDATE_ITEMS}) {
    SCOPED_TRACE(int(code));
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    peasant.Write_Update(written, code);
    const std::vector<uint8_t> bytes = Written_Bytes(written);
    Network_Packet received(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(replica.Handle_State_Update(received, code));
  }
  EXPECT_EQ(replica.position, peasant.position);
  Directional sent;
  sent.Unpack_Angles(peasant.Pack_Angles());
  EXPECT_FLOAT_EQ(replica.Heading(), sent.heading);
  EXPECT_EQ(replica.Animation_State(), 3);
  EXPECT_FLOAT_EQ(dynamic_cast<Client_Item_Bearer &>(replica).Get_Item(gold), 4.0f);
}

// Moves travel as compressed positions.
constexpr float POSITION_PRECISION = 0.005f;

// Each round ticks the server, delivers its frames, updates the client and compares positions. A
// round is 0.25 seconds, in which a walker at speed 4 covers 1 unit, and that is the lag the lower
// bound allows.
TEST_F(Client_Object_Kinds_Test, AWalkingCharactersReplicaEndsWhereItsServerBodyEnds) {
  // Must exist before the replica, which is expected among its collidables although nothing here
  // adds it.
  Client_Level clientLevel(1, nullptr);
  auto &walker = dynamic_cast<Server_Character &>(Make("Peasant", 20));
  walker.Set_Position(Vec3<float>{2.5f, 0.0f, 2.5f}, false);
  level->Update_Collisions(1.0f);
  bool read = false;
  Replica_Delivery delivery;
  delivery.replica = Replica(walker, "Peasant", Creation_State(walker), read);
  ASSERT_TRUE(read);
  auto &replica = dynamic_cast<Client_Physical_Object &>(*delivery.replica);
  ASSERT_EQ(clientLevel.Collidables().size(), 1u);

  Quiet_Instructor instructor;
  // 45 units at 4 a second, in pieces: the replica plays each as it comes.
  bool played = false;
  walker.Set_Route(true, {{2.5f, 2.5f}, {47.5f, 2.5f}}, nullptr, nullptr, &instructor, nullptr, false, 1.0f);
  // The loop covers 12.75 seconds, more than the 45 / 4 = 11.25 that the walk takes, so the walker
  // has stopped before it ends. Quarters are exact in a float, so no rounding builds up and the
  // round at 14 is included.
  for (float time = 1.25f; time <= 14.0f; time += 0.25f) {
    Tick(time);
    // The tick moves the server body, and Flush then passes the waiting messages to the host. The
    // replica needs them before Update_Collidables brings it to the same time.
    server.Flush();
    for (const std::vector<uint8_t> &frame : host.broadcast) {
      Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(delivery);
    }
    // Without this the next round would deliver the old frames again.
    host.broadcast.clear();
    clientLevel.Update_Collidables(time);
    // Remembered here because Current_Move is null again once the walk is over.
    played = played || replica.Current_Move() != nullptr;
    SCOPED_TRACE(time);
    // Never ahead of its server body, and behind by no more than the
    // frame it takes to pass from one piece of the walk to the next.
    EXPECT_LE(replica.Position().x, walker.position.x + POSITION_PRECISION);
    EXPECT_GE(replica.Position().x, walker.position.x - 1.0f - POSITION_PRECISION);
    EXPECT_NEAR(replica.Position().z, walker.position.z, POSITION_PRECISION);
  }
  // One more frame lets the replica finish the last piece, since it may trail its server body by a
  // frame.
  clientLevel.Update_Collidables(14.25f);
  EXPECT_TRUE(played) << "the replica walked the announced moves";
  EXPECT_FALSE(walker.Is_Moving());
  EXPECT_NEAR(replica.Position().x, walker.position.x, POSITION_PRECISION);
  EXPECT_FLOAT_EQ(walker.position.x, 47.5f);
  EXPECT_EQ(replica.Current_Move(), nullptr);
}

}  // namespace

}  // namespace client_object_kinds_test
