/*
 * Sends messages to replicas inside complete frames and checks what the client makes of them. A
 * Frame_Case gives a target, a type and a writer for the body; Play packs that message with the
 * creation of a cart behind it and hands the frame to the client, whose list of reads is then
 * compared. The cart tells whether the rest of the frame was still processed: it appears after a
 * message that was read and is missing after one that was not. The last two tests talk to the
 * level directly and follow the members of an alias.
 */
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Object_Message_Type.h"
#include "clientserver/Received_Frame.h"
#include "gameset/Appearance_Message_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "objects/Client_Item_Bearer.h"
#include "players/Client_Level.h"
#include "tests/players/Client_Body_Fixture.h"

#include <functional>

namespace client_frames_test {

namespace {

// Network ids. Messages to the client itself use target 0, and the tests use 77 and 999 as ids no
// object has.
constexpr int32_t WALKER = 20;
constexpr int32_t CART = 21;
constexpr int32_t CHEST = 22;
constexpr int32_t LEVEL = 30;
constexpr int32_t CREATED = 90;

using Body_Writer = std::function<void(Network_Packet &)>;

// The value is captured by copy because the writer runs later, in Play, when this call has long
// returned.
Body_Writer Byte(const uint8_t value) {
  return [value](Network_Packet &packet) { packet.Write_Bytes(&value, 1); };
}
Body_Writer Int(const int32_t value) {
  return [value](Network_Packet &packet) { packet.Write_Int32(value); };
}
// For messages that consist of the type byte alone.
Body_Writer None() {
  return [](Network_Packet &) {};
}
// The tag is written against the current count of registered tags, so the reader has to use the
// same bounds.
Body_Writer Appearance_Tag() {
  return [](Network_Packet &packet) { packet.Write_Ranged(0, 0, Game_Set::Appearance_Tags.Count()); };
}
// Attaching carries a point of three floats after the tag; detaching carries the tag alone, so the
// two bodies differ in length.
Body_Writer Effect_Tag(const bool withPoint) {
  return [withPoint](Network_Packet &packet) {
    packet.Write_Ranged(Game_Set::Special_Effect_Tags.Find("Smoke", true), 0, Game_Set::Special_Effect_Tags.Count());
    for (int i = 0; withPoint && i < 3; ++i) {
      packet.Write_Float(1.0f);
    }
  };
}
// Alias 0, then a count and two ids. One of them belongs to no object, and the message must still
// count as read. Clearing an alias sends neither count nor ids.
Body_Writer Alias(const bool withIds) {
  return [withIds](Network_Packet &packet) {
    packet.Write_Int32(0);
    if (withIds) {
      packet.Write_Int32(2);
      packet.Write_Int32(WALKER);
      packet.Write_Int32(999);
    }
  };
}
Body_Writer Ids() {
  return [](Network_Packet &packet) {
    packet.Write_Int32(1);
    packet.Write_Int32(WALKER);
  };
}
// The leading bit puts what follows off the byte boundary, so the reader has to take the same
// fields in the same order.
Body_Writer Animation() {
  return [](Network_Packet &packet) {
    packet.Write_Bit(true);
    const uint8_t state = 1;
    packet.Write_Bytes(&state, 1);
    Pack_Animation_State(Emulated_renderable(), packet);
  };
}
Body_Writer Place() {
  return [](Network_Packet &packet) {
    for (const float value : {8.0f, 0.0f, 8.0f}) {
      packet.Write_Float(value);
    }
  };
}
Body_Writer Heading() {
  return [](Network_Packet &packet) {
    const uint16_t code = 0x0040;
    packet.Write_Bytes(&code, 2);
  };
}
// An item update opens with a 16-bit number of items, here zero.
Body_Writer No_Items() {
  return [](Network_Packet &packet) {
    const uint16_t none = 0;
    packet.Write_Bytes(&none, 2);
  };
}

// The body leaves out the type byte, which Play writes in front of it. The text only labels a
// failing case.
struct Frame_Case {
  const char *what;
  int32_t target;
  uint8_t type;
  Body_Writer body;
};

// Every message the server sends a replica of the world, each read by a
// replica of the kind it goes to, with the creation of an object after it
// in the same frame.
class Client_Frames_Test : public Client_Body_Test {
 protected:
  // The base fixture comes first, as the bodies are made with what it sets up. Teardown runs the
  // other way round, with the level released before the base.
  void SetUp() override {
    Client_Body_Test::SetUp();
    Make("Walker", WALKER);
    Make("Cart", CART);
    Make("Chest", CHEST);
    level = std::make_unique<Client_Level>(LEVEL, nullptr);
  }
  void TearDown() override {
    level.reset();
    Client_Body_Test::TearDown();
  }

  // The message, then the creation of a cart under player 10.
  void Play(const Frame_Case &c) {
    CGamePacketBuffer frame(Client::FRAME_CAPACITY);
    Network_Packet message(Network_Packet::MESSAGE_CAPACITY);
    message.Write_Bytes(&c.type, 1);
    c.body(message);
    frame.Add(c.target, message);
    Network_Packet created(Network_Packet::MESSAGE_CAPACITY);
    // A creation holds the type, the new id, the kind as a ranged number, the controller and then
    // the state of that kind, with nothing between them to mark the fields.
    const uint8_t type = MESSAGE_OBJECT_CREATED;
    created.Write_Bytes(&type, 1);
    created.Write_Int32(CREATED);
    created.Write_Ranged(Kind("Cart")->Get_Id(), 0, Game_Set::Get_Current()->Get_Blueprint_Count());
    created.Write_Int32(10);
    Write_Prop_State(created, {3, 0, 3}, dynamic_cast<Physical_Object_Blueprint &>(*Kind("Cart")).Get_Subtype_Count());
    frame.Add(0, created);
    // The returned bytes are read while the frame is still in scope, and its length and count are
    // asked for only after it is finished.
    const uint8_t *const messages = frame.Finish_For_Local();
    client->Unpack_Frame(Received_Frame(messages, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()));
  }
  // Frees the id for the next case, which creates the same cart again. Nothing happens if the
  // creation never arrived.
  void Delete_Created() {
    if (Client_Side_Object *const made = client->Find_Object(CREATED)) {
      client->Delete_Object(made);
    }
  }

  std::unique_ptr<Client_Level> level;
};

TEST_F(Client_Frames_Test, EveryMessageTheServerSendsIsReadAndTheRestOfItsFrameArrives) {
  // Messages shared by all bodies are tried on a character, a prop and a container, since each
  // kind has its own replica. The destroying message stands last, so no later case needs the
  // walker after it.
  const Frame_Case cases[] = {
      {"look of a character", WALKER, Client_Physical_Object::MESSAGE_APPEARANCE_TAG, Appearance_Tag()},
      {"look of a prop", CART, Client_Physical_Object::MESSAGE_APPEARANCE_TAG, Appearance_Tag()},
      {"look of a container", CHEST, Client_Physical_Object::MESSAGE_APPEARANCE_TAG, Appearance_Tag()},
      {"selectable character", WALKER, Client_Physical_Object::MESSAGE_SELECTABLE, Byte(1)},
      {"selectable prop", CART, Client_Physical_Object::MESSAGE_SELECTABLE, Byte(1)},
      {"selectable container", CHEST, Client_Physical_Object::MESSAGE_SELECTABLE, Byte(1)},
      {"drawn character", WALKER, Client_Physical_Object::MESSAGE_RENDERABLE, Byte(1)},
      {"drawn prop", CART, Client_Physical_Object::MESSAGE_RENDERABLE, Byte(1)},
      {"drawn container", CHEST, Client_Physical_Object::MESSAGE_RENDERABLE, Byte(1)},
      {"targetable character", WALKER, Client_Physical_Object::MESSAGE_TARGETABLE, Byte(1)},
      {"targetable prop", CART, Client_Physical_Object::MESSAGE_TARGETABLE, Byte(1)},
      {"targetable container", CHEST, Client_Physical_Object::MESSAGE_TARGETABLE, Byte(1)},
      {"indicator added", WALKER, Client_Physical_Object::MESSAGE_ADD_INDICATOR, Int(3)},
      {"indicator removed", CHEST, Client_Physical_Object::MESSAGE_REMOVE_INDICATOR, Int(3)},
      {"adopted look", CART, Appearance_Message_Blueprint::MESSAGE_ADOPT_APPEARANCE, Int(-1)},
      {"shadow", WALKER, Appearance_Message_Blueprint::MESSAGE_SHADOW, Byte(0)},
      {"effect attached", CART, Client_Physical_Object::MESSAGE_ATTACH_EFFECT, Effect_Tag(true)},
      {"effect detached", CART, Client_Physical_Object::MESSAGE_DETACH_EFFECT, Effect_Tag(false)},
      {"sight refreshed", WALKER, Client_Physical_Object::MESSAGE_REFRESH_SIGHT, None()},
      {"animation", WALKER, Client_Physical_Object::UPDATE_ANIMATION, Animation()},
      {"position", CART, Client_Positional::UPDATE_POSITION, Place()},
      {"heading", CHEST, Client_Directional::UPDATE_HEADING, Heading()},
      {"items of a character", WALKER, Client_Item_Bearer::UPDATE_ITEMS, No_Items()},
      {"items of a container", CHEST, Client_Item_Bearer::UPDATE_ITEMS, No_Items()},
      {"alias set", LEVEL, Client_Level::MESSAGE_SET_ALIAS, Alias(true)},
      {"alias assigned", LEVEL, Client_Level::MESSAGE_ASSIGN_ALIAS, Alias(true)},
      {"alias unassigned", LEVEL, Client_Level::MESSAGE_UNASSIGN_ALIAS, Alias(true)},
      {"alias cleared", LEVEL, Client_Level::MESSAGE_CLEAR_ALIAS, Alias(false)},
      {"sight recalculated", LEVEL, Client_Level::MESSAGE_RECALCULATE_SIGHT, Ids()},
      {"destroyed", WALKER, MESSAGE_OBJECT_DESTROYED, None()},
  };
  for (const Frame_Case &c : cases) {
    SCOPED_TRACE(c.what);
    client->reads.clear();
    Play(c);
    // The second entry is the creation that follows, addressed to the client itself as target 0.
    // Exact equality also rules out additional reads.
    EXPECT_EQ(client->reads, (std::vector<std::string>{"reads " + std::to_string(c.target) + " " +
                                                           std::to_string(c.type),
                                                       "reads 0 16"}));
    EXPECT_NE(client->Find_Object(CREATED), nullptr);
    Delete_Created();
  }
}

TEST_F(Client_Frames_Test, AMessageNoReplicaReadsIsNamedAndEndsItsFrame) {
  // Three ways to fail: a type the prop does not know, a type that only item bearers read, and a
  // target that does not exist.
  const Frame_Case cases[] = {
      {"unknown to a prop", CART, 250, Byte(1)},
      {"items of a prop", CART, Client_Item_Bearer::UPDATE_ITEMS, No_Items()},
      {"an object this client lacks", 77, Client_Physical_Object::MESSAGE_SELECTABLE, Byte(1)},
  };
  for (const Frame_Case &c : cases) {
    SCOPED_TRACE(c.what);
    client->reads.clear();
    Play(c);
    // The missing second entry shows that the creation behind the unreadable message was skipped,
    // so there is no cart to delete between cases.
    EXPECT_EQ(client->reads,
              (std::vector<std::string>{"cannot read " + std::to_string(c.target) + " " + std::to_string(c.type)}));
    EXPECT_EQ(client->Find_Object(CREATED), nullptr);
  }
}

TEST_F(Client_Frames_Test, TheLevelKeepsItsAliasesToTheObjectsItKnows) {
  // Writes a message for alias 4 and hands it straight to the level. The type goes in as an
  // argument, so the packet starts with the alias.
  const auto alias = [&](const uint8_t type, const std::vector<int32_t> &ids) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Int32(4);
    if (type != Client_Level::MESSAGE_CLEAR_ALIAS) {
      packet.Write_Int32(static_cast<int32_t>(ids.size()));
      for (const int32_t id : ids) {
        packet.Write_Int32(id);
      }
    }
    return level->Handle_Message(type, packet);
  };
  // Returns -1 when the alias has no entry at all, which keeps a removed alias apart from one that
  // is present but empty.
  const auto members = [&]() {
    const std::map<int32_t, std::vector<int32_t>> ids = level->Alias_Member_Ids();
    const auto found = ids.find(4);
    return found == ids.end() ? std::vector<int32_t>{-1} : found->second;
  };
  // Assigning adds to the members in the order sent: 20, 999, 21, 20 becomes 20, 21.
  EXPECT_TRUE(alias(Client_Level::MESSAGE_ASSIGN_ALIAS, {WALKER, 999, CART, WALKER}));
  EXPECT_EQ(members(), (std::vector<int32_t>{WALKER, CART})) << "unknown ids and repeats passed over";
  // Setting replaces the members instead of adding to them.
  EXPECT_TRUE(alias(Client_Level::MESSAGE_SET_ALIAS, {CHEST}));
  EXPECT_EQ(members(), (std::vector<int32_t>{CHEST}));
  EXPECT_TRUE(alias(Client_Level::MESSAGE_UNASSIGN_ALIAS, {CHEST}));
  EXPECT_EQ(members(), (std::vector<int32_t>{-1})) << "the last member takes the alias with it";
  // Setting an absent alias to nothing is still a message read successfully, and it must not leave
  // an empty entry.
  EXPECT_TRUE(alias(Client_Level::MESSAGE_SET_ALIAS, {}));
  EXPECT_TRUE(alias(Client_Level::MESSAGE_ASSIGN_ALIAS, {CART}));
  EXPECT_TRUE(alias(Client_Level::MESSAGE_SET_ALIAS, {}));
  EXPECT_EQ(members(), (std::vector<int32_t>{-1})) << "set to nothing is cleared";
  EXPECT_TRUE(alias(Client_Level::MESSAGE_ASSIGN_ALIAS, {CART}));
  EXPECT_TRUE(alias(Client_Level::MESSAGE_CLEAR_ALIAS, {}));
  EXPECT_EQ(members(), (std::vector<int32_t>{-1}));

  // A count the message cannot hold is refused before anything is sized.
  Network_Packet overlong(Network_Packet::MESSAGE_CAPACITY);
  overlong.Write_Int32(4);
  // Announces two ids, 8 bytes, while only 4 bytes follow.
  overlong.Write_Int32(2);
  overlong.Write_Int32(WALKER);
  EXPECT_FALSE(level->Handle_Message(Client_Level::MESSAGE_ASSIGN_ALIAS, overlong));
  // The same body with a count of one is accepted, so it is the count that decides.
  Network_Packet fitting(Network_Packet::MESSAGE_CAPACITY);
  fitting.Write_Int32(4);
  fitting.Write_Int32(1);
  fitting.Write_Int32(WALKER);
  EXPECT_TRUE(level->Handle_Message(Client_Level::MESSAGE_ASSIGN_ALIAS, fitting));
}

// Members are held by safe references: one that goes away leaves the
// alias, and the last takes the alias with it.
TEST_F(Client_Frames_Test, AnAliasMemberThatGoesAwayLeavesItsAlias) {
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  // Alias 4, two members, then their ids.
  for (const int32_t value : {4, 2, WALKER, CART}) {
    packet.Write_Int32(value);
  }
  ASSERT_TRUE(level->Handle_Message(Client_Level::MESSAGE_ASSIGN_ALIAS, packet));
  // Destroys the body by erasing its owning pointer. No message tells the level, so only the
  // reference itself can reveal the loss.
  const auto drop = [&](const int32_t id) {
    std::erase_if(bodies, [id](const std::unique_ptr<Client_Side_Object> &body) { return body->Network_Id() == id; });
  };
  drop(CART);
  EXPECT_EQ(level->Alias_Member_Ids(), (std::map<int32_t, std::vector<int32_t>>{{4, {WALKER}}}));
  drop(WALKER);
  EXPECT_TRUE(level->Aliases().empty());
}

}  // namespace

}  // namespace client_frames_test
