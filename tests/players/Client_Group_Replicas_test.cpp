/*
 * Builds armies, formations, towns and cities on the client from creation messages and checks how
 * they hold their members. State writers produce each kind's creation body, Created puts the
 * header in front, and Play sends the packets in one frame through the client, after which the
 * tests look the objects up by id. The tests share one concern with ownership: a group deletes the
 * members it holds, while bodies made by the test are also owned by the fixture's list. Such a
 * body must be released from the list once its group has deleted it.
 */
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Client_Object_Parts.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Object_Message_Type.h"
#include "clientserver/Received_Frame.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "terrain/Landscape.h"
#include "objects/Client_Character.h"
#include "objects/Client_Presentation.h"
#include "players/Client_Army.h"
#include "players/Client_City.h"
#include "players/Client_City_Manager.h"
#include "players/Client_Formation.h"
#include "players/Client_Town.h"
#include "tests/players/Client_Body_Fixture.h"

#include <cstring>
#include <functional>
#include <list>

namespace client_group_replicas_test {

namespace {

// A player's groups and the kinds they hold.
constexpr const char *GROUPS = R"(VERSION 3.1
NAME "Groups"
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "War"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "War"
DECLARE_ITEM "Gold"
PLAYER "Human"
END_PLAYER
CHARACTER "Spearman" "Spearman\"
END_CHARACTER
BUILDING "Farm" "Farm\"
	BUILDING_TYPE RURAL_CENTER
END_BUILDING
BUILDING_MARKER "Farm Site"
END_BUILDING_MARKER
PROP "Cart" "Cart\"
END_PROP
ARMY "Warband"
END_ARMY
FORMATION "Line"
END_FORMATION
TOWN "New Town"
END_TOWN
CITY "New City"
END_CITY
)";

// TearDown itself deletes only GROUP, LATE and CART among the objects the client creates. A group
// under another id has to be held by one of these, or be deleted by its test.
constexpr int32_t PLAYER = 10;
constexpr int32_t GROUP = 50;
constexpr int32_t LATE = 60;
constexpr int32_t CART = 90;

using State_Writer = std::function<void(Network_Packet &)>;

// Position first, then the heading as a 16-bit code.
void Write_Place(Network_Packet &packet) {
  for (const float value : {4.0f, 0.0f, 6.0f}) {
    packet.Write_Float(value);
  }
  const uint16_t heading = 0;
  packet.Write_Bytes(&heading, 2);
}

// Creation states count items in 32 bits.
void Write_No_Items(Network_Packet &packet) { packet.Write_Int32(0); }

// The count goes first, so an empty list is written as a single zero.
void Write_Ids(Network_Packet &packet, const std::vector<int32_t> &ids) {
  packet.Write_Int32(static_cast<int32_t>(ids.size()));
  for (const int32_t id : ids) {
    packet.Write_Int32(id);
  }
}

// Not disabled, no associations.
void Write_Object_State(Network_Packet &packet) {
  packet.Write_Bit(false);
  packet.Write_Int32(0);
}

// Each group kind's creation state as its server twin writes it.
State_Writer Army_State(const std::vector<int32_t> &members) {
  // The three group kinds write much the same blocks in different orders: an army gives place,
  // items, members and object state. Nothing in the stream marks a block, so a changed order would
  // make the reader take one block for another. The ids are captured by copy since the writer runs
  // later.
  return [members](Network_Packet &packet) {
    Write_Place(packet);
    Write_No_Items(packet);
    Write_Ids(packet, members);
    Write_Object_State(packet);
  };
}
State_Writer Formation_State(const std::vector<int32_t> &members, const int32_t type = Client_Formation::LINE) {
  // A formation opens with its type, and its members come ahead of items and place.
  return [members, type](Network_Packet &packet) {
    packet.Write_Int32(type);
    Write_Ids(packet, members);
    Write_No_Items(packet);
    Write_Place(packet);
    Write_Object_State(packet);
  };
}
State_Writer Settlement_State(const std::vector<int32_t> &members) {
  // A settlement puts the object state directly behind the place and the members at the end, where
  // a city can add its rectangles.
  return [members](Network_Packet &packet) {
    Write_Place(packet);
    Write_Object_State(packet);
    Write_No_Items(packet);
    Write_Ids(packet, members);
  };
}

class Client_Group_Replicas_Test : public Client_Body_Test {
 protected:
  // Stands in for the base SetUp, which is not called, because these tests load a game set of
  // their own. The base TearDown still runs at the end.
  void SetUp() override {
    root.Write("data.pmp/Quellvane Game Set/Groups.gsf", GROUPS);
    // One empty animation file for each folder named in the game set text. They have to be on disk
    // before the file manager starts on that root.
    for (const char *file : {"Spearman/Default.Anim3", "Farm/Default.Anim3", "Cart/Default.Anim3"}) {
      root.Write(std::string("data.pmp/Quellvane Game Set/") + file, "");
    }
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Game_Set::Set_Services(&models);
    // A failed assertion leaves SetUp at once, so no client is made without a loaded game set.
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Groups.gsf")) << Game_Set::Get_Load_Error();
    Install_Client_Object_Kinds();
    Client_Landscape::Set_Current(&grid);
    client = std::make_unique<Recording_Client>(world);
    Player_Blueprint *const human = Player_Blueprint::Registry.Find_By_Name("Human");
    // The first of the three has the id PLAYER, so players[0] in the tests is the active player.
    for (const int32_t id : {10, 11, 12}) {
      players.push_back(std::make_unique<Client_Player>(id, human));
    }
    client->Set_Active_Player(PLAYER);
    // The clock is shared by the whole program; resetting it keeps the time of an earlier test out
    // of this one.
    Time_Manager::Client_Clock().Reset();
  }
  void TearDown() override {
    // Groups delete the members they still hold.
    std::vector<int32_t> bodyIds;
    // The ids are copied while the bodies are still alive. After the groups are deleted some of
    // these pointers dangle, and asking them for an id would read freed memory.
    for (const std::unique_ptr<Client_Side_Object> &body : bodies) {
      bodyIds.push_back(body->Network_Id());
    }
    for (const int32_t id : {GROUP, LATE}) {
      if (Client_Side_Object *const group = client->Find_Object(id)) {
        client->Delete_Object(group);
      }
    }
    // A body the client no longer finds was deleted by its group, so its pointer is given up
    // without a second delete. With member 40 in group 50, deleting 50 makes the search for 40
    // come back empty. The two lists are matched by index and must not change size in between.
    for (size_t i = 0; i < bodies.size(); ++i) {
      if (client->Find_Object(bodyIds[i]) == nullptr) {
        static_cast<void>(bodies[i].release());
      }
    }
    // The client created the cart from a message, so it is not in the list of bodies.
    if (Client_Side_Object *const cart = client->Find_Object(CART)) {
      client->Delete_Object(cart);
    }
    Client_Body_Test::TearDown();
  }

  // The controller may be a player or a group. Naming a group there puts the new object into that
  // group.
  static std::unique_ptr<Network_Packet> Created(const int32_t id, const char *kind, const int32_t controller,
                                                 const State_Writer &state) {
    auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
    const uint8_t type = MESSAGE_OBJECT_CREATED;
    packet->Write_Bytes(&type, 1);
    packet->Write_Int32(id);
    packet->Write_Ranged(Kind(kind)->Get_Id(), 0, Game_Set::Get_Current()->Get_Blueprint_Count());
    packet->Write_Int32(controller);
    state(*packet);
    return packet;
  }
  // The kind is looked up when the writer runs, which needs the game set loaded by SetUp.
  static State_Writer Cart_State() {
    return [](Network_Packet &packet) {
      Write_Prop_State(packet, {3, 0, 3}, dynamic_cast<Physical_Object_Blueprint &>(*Kind("Cart")).Get_Subtype_Count());
    };
  }
  // A building site: its place, the base's state, then its items.
  static State_Writer Site_State() {
    return [](Network_Packet &packet) {
      Write_Place(packet);
      Write_Object_State(packet);
      Write_No_Items(packet);
    };
  }

  // The messages in one frame, each to the client itself.
  template <typename... Messages>
  void Play(const Messages &...messages) {
    // The fold adds the packets from left to right, so the order of the arguments is the order of
    // arrival.
    CGamePacketBuffer frame(Client::FRAME_CAPACITY);
    (frame.Add(0, *messages), ...);
    const uint8_t *const bytes = frame.Finish_For_Local();
    client->Unpack_Frame(Received_Frame(bytes, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()));
  }

  Client_Side_Object *Find(const int32_t id) const { return client->Find_Object(id); }
  // Member ids in the group's order.
  static std::vector<int32_t> Ids(const std::vector<Client_Side_Object *> &members) {
    std::vector<int32_t> ids;
    for (const Client_Side_Object *const member : members) {
      ids.push_back(member->Network_Id());
    }
    return ids;
  }
};

// The state function turns member ids into a creation body, and the members function reads the
// list back through the class of that group, so one test body can serve all three kinds.
struct Group_Case {
  const char *kind;
  int32_t kindId;
  const char *memberKind;
  std::function<State_Writer(const std::vector<int32_t> &)> state;
  std::function<std::vector<Client_Side_Object *>(Client_Side_Object &)> members;
};

const Group_Case GROUP_CASES[] = {
    {"Warband", Client_Army::CLIENT_ARMY_ID, "Spearman", [](const auto &ids) { return Army_State(ids); },
     [](Client_Side_Object &group) { return Part_Of<Client_Army>(group, Client_Army::CLIENT_ARMY_ID)->Members(); }},
    {"Line", Client_Manifestation::GROUP_ID, "Spearman", [](const auto &ids) { return Formation_State(ids); },
     [](Client_Side_Object &group) { return Client_Formation::Of(group)->Members(); }},
    {"New Town", Client_Town::CLIENT_TOWN_ID, "Farm Site", [](const auto &ids) { return Settlement_State(ids); },
     [](Client_Side_Object &group) {
       return Part_Of<Client_Town>(group, Client_Town::CLIENT_TOWN_ID)->Members();
     }},
};

// A group takes the members that exist when it is announced and passes over the others, without
// losing the rest of the frame.
TEST_F(Client_Group_Replicas_Test, AnAnnouncedGroupTakesItsKnownMembersAndTheRestOfTheFrameArrives) {
  for (const Group_Case &c : GROUP_CASES) {
    SCOPED_TRACE(c.kind);
    Client_Side_Object &member = Make<Client_Side_Object>(c.memberKind, 40);
    // The member 40 exists already and 999 does not, so only 40 may turn up in the group.
    Play(Created(GROUP, c.kind, PLAYER, c.state({40, 999})), Created(CART, "Cart", PLAYER, Cart_State()));
    Client_Side_Object *const group = Find(GROUP);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(Has_Part(*group, c.kindId));
    EXPECT_EQ(group->Controller(), players[0].get());
    EXPECT_EQ(Ids(c.members(*group)), std::vector<int32_t>{40});
    // Owner and controller differ: the owner is the group holding the member, the controller is
    // the player above it.
    EXPECT_EQ(member.Owner(), group);
    EXPECT_EQ(member.Controller(), players[0].get());
    EXPECT_NE(Find(CART), nullptr);
    EXPECT_EQ(client->reads.back(), "reads 0 16");
    // The group deletes its member with it.
    client->Delete_Object(group);
    EXPECT_EQ(Find(40), nullptr);
    // The member is already gone, so its pointer is released before the slot is removed; popping
    // it as it stands would delete the member twice.
    static_cast<void>(bodies.back().release());
    bodies.pop_back();
    // Ids 40, 50 and 90 are used again by the next kind, so all three objects have to be gone by
    // then.
    client->Delete_Object(Find(CART));
    client->reads.clear();
  }
}

// The group's message names a member that does not exist yet. The member joins when its own
// creation gives the group as its controller.
TEST_F(Client_Group_Replicas_Test, AMemberAnnouncedAfterItsGroupJoinsIt) {
  struct Late_Case {
    const char *kind;
    State_Writer state;
    const char *memberKind;
    State_Writer memberState;
  };
  const Late_Case cases[] = {
      {"Warband", Army_State({LATE}), "Line", Formation_State({})},
      {"New Town", Settlement_State({LATE}), "Farm Site", Site_State()},
  };
  for (const Late_Case &c : cases) {
    SCOPED_TRACE(c.kind);
    Play(Created(GROUP, c.kind, PLAYER, c.state), Created(LATE, c.memberKind, GROUP, c.memberState),
         Created(CART, "Cart", PLAYER, Cart_State()));
    Client_Side_Object *const late = Find(LATE);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->Owner(), Find(GROUP));
    // The message gave the group's id as controller, yet the object ends up under the group's
    // player.
    EXPECT_EQ(late->Controller(), players[0].get());
    EXPECT_NE(Find(CART), nullptr);
    client->Delete_Object(Find(GROUP));
    // The late member came from the client and not from the fixture's list, so there is nothing to
    // release here.
    EXPECT_EQ(Find(LATE), nullptr);
    client->Delete_Object(Find(CART));
  }
  // A character made after its formation joins it when the server names
  // its new holder.
  Play(Created(GROUP, "Line", PLAYER, Formation_State({LATE})));
  Client_Formation *const formation = Client_Formation::Of(*Find(GROUP));
  ASSERT_NE(formation, nullptr);
  // The unknown id was passed over when the formation was created, so the list starts out empty.
  EXPECT_TRUE(formation->Members().empty());
  Client_Side_Object &spearman = Make<Client_Side_Object>("Spearman", LATE);
  Network_Packet holder(Network_Packet::MESSAGE_CAPACITY);
  // The message goes to the group and carries the id of the member that group now holds.
  const uint8_t type = MESSAGE_NEW_HOLDER;
  holder.Write_Bytes(&type, 1);
  holder.Write_Int32(LATE);
  CGamePacketBuffer frame(Client::FRAME_CAPACITY);
  // Play addresses the client itself, so a message for the group needs a frame built by hand.
  frame.Add(GROUP, holder);
  const uint8_t *const bytes = frame.Finish_For_Local();
  client->Unpack_Frame(Received_Frame(bytes, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()));
  EXPECT_EQ(formation->Leading_Member(), &spearman);
  EXPECT_EQ(spearman.Owner(), Find(GROUP));
}

// A save holding a formation: the world state names the formation before
// its characters and reads its creation state first.
TEST_F(Client_Group_Replicas_Test, AWorldStateWithAFormationBuildsItWithItsMembers) {
  // Upper bound for the ids in this message. The ids written below are ranged numbers from 0 to
  // this value, so none may exceed it.
  constexpr int32_t LAST = 100;
  const int32_t blueprints = Game_Set::Get_Current()->Get_Blueprint_Count();
  auto state = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY * 4);
  const uint8_t type = MESSAGE_WORLD_STATE;
  state->Write_Bytes(&type, 1);
  state->Write_Int32(LAST);
  // First come pairs of id and kind for each object, closed by id 0, and then the states by id,
  // closed the same way. Listing the objects up front lets the formation's state name characters
  // 51 and 52 although their own states come after it. Id 0 ends a list and so cannot stand for an
  // object.
  const std::pair<int32_t, const char *> objects[] = {{GROUP, "Line"}, {51, "Spearman"}, {52, "Spearman"}};
  for (const auto &[id, kind] : objects) {
    state->Write_Ranged(id, 0, LAST);
    state->Write_Ranged(Kind(kind)->Get_Id(), 0, blueprints);
  }
  state->Write_Ranged(0, 0, LAST);
  state->Write_Ranged(0, 0, LAST);  // no level
  state->Write_Ranged(GROUP, 0, LAST);
  Formation_State({51, 52})(*state);
  const int32_t subtypes = dynamic_cast<Physical_Object_Blueprint &>(*Kind("Spearman")).Get_Subtype_Count();
  for (const int32_t id : {51, 52}) {
    state->Write_Ranged(id, 0, LAST);
    // A character's state: its body, the object state, then its items.
    Write_Body_State(*state, {2, 0, 2}, 0, subtypes);
    Write_Object_State(*state);
    Write_No_Items(*state);
  }
  state->Write_Ranged(0, 0, LAST);
  state->Write_Int32(0);  // no missile in flight
  Play(state);
  EXPECT_EQ(client->reads.back(), "reads 0 22");
  Client_Side_Object *const formation = Find(GROUP);
  ASSERT_NE(formation, nullptr);
  EXPECT_EQ(Ids(Client_Formation::Of(*formation)->Members()), (std::vector<int32_t>{51, 52}));
  EXPECT_EQ(Client_Formation::Of(*formation)->Type(), Client_Formation::LINE);
}

// Accepts every candidate of its class.
class Class_Finder : public Client_Object_Finder {
 public:
  Class_Finder(const int32_t objectClass, const bool immediate) : objectClass(objectClass), immediate(immediate) {}
  // Gives the same positive score to whatever it is offered, so the result depends only on the
  // class asked for and the level searched.
  float Test_Candidate(Client_Side_Object &) const override { return 1.0f; }
  int32_t Object_Class() const override { return objectClass; }
  bool Immediate_Level() const override { return immediate; }

 private:
  int32_t objectClass;
  bool immediate;
};

// Keeps the order in which the group offers its members, so the expected lists below fix that
// order too.
std::vector<int32_t> Found_Ids(Client_Side_Object &group, const int32_t objectClass, const bool immediate = false) {
  std::list<Client_Side_Object *> found;
  group.Collect_If_Matches(Class_Finder(objectClass, immediate), found);
  std::vector<int32_t> ids;
  for (const Client_Side_Object *const object : found) {
    ids.push_back(object->Network_Id());
  }
  return ids;
}

TEST_F(Client_Group_Replicas_Test, GroupsAnswerFindersForTheirMembersOfTheClassAskedFor) {
  Play(Created(GROUP, "New Town", PLAYER, Settlement_State({})), Created(LATE, "Warband", PLAYER, Army_State({})),
       Created(70, "Line", PLAYER, Formation_State({})), Created(71, "Warband", PLAYER, Army_State({})));
  // The groups end up like this: town 50 holds farm 40, site 41 and spearman 42; army 60 holds
  // spearman 45, formation 70 with 43 and 44, and army 71 with 46.
  Client_Side_Object &town = *Find(GROUP);
  for (const auto &[kind, id] : {std::pair{"Farm", 40}, std::pair{"Farm Site", 41}, std::pair{"Spearman", 42}}) {
    town.Add_Member(&Make<Client_Side_Object>(kind, id));
  }
  Client_Side_Object &army = *Find(LATE);
  Client_Side_Object &formation = *Find(70);
  for (const int32_t id : {43, 44}) {
    formation.Add_Member(&Make<Client_Side_Object>("Spearman", id));
  }
  army.Add_Member(&Make<Client_Side_Object>("Spearman", 45));
  army.Add_Member(&formation);
  army.Add_Member(Find(71));
  Find(71)->Add_Member(&Make<Client_Side_Object>("Spearman", 46));

  struct Case {
    Client_Side_Object *group;
    int32_t objectClass;
    bool immediate;
    std::vector<int32_t> found;
  };
  // The town and the formation also answer for their own class, while the army answers with its
  // sub-army 71 and not with itself. A search for characters goes down through the army: its own
  // 45, then 46 from the sub-army, then 43 and 44 from the formation. The immediate search stops
  // at 45. Without a class the army gives the formation's members and its own, but nothing from
  // the sub-army.
  const Case cases[] = {
      {&town, OBJECT_CLASS_NONE, false, {42, 40, 41}},
      {&town, OBJECT_CLASS_CHARACTER, false, {42}},
      {&town, OBJECT_CLASS_BUILDING, false, {40}},
      {&town, OBJECT_CLASS_BUILDING_MARKER, false, {41}},
      {&town, OBJECT_CLASS_TOWN, false, {GROUP}},
      {&town, OBJECT_CLASS_ARMY, false, {}},
      {&formation, OBJECT_CLASS_CHARACTER, false, {43, 44}},
      {&formation, OBJECT_CLASS_FORMATION, false, {70}},
      {&army, OBJECT_CLASS_NONE, false, {43, 44, 45}},
      {&army, OBJECT_CLASS_CHARACTER, false, {45, 46, 43, 44}},
      {&army, OBJECT_CLASS_CHARACTER, true, {45}},
      {&army, OBJECT_CLASS_FORMATION, false, {70}},
      {&army, OBJECT_CLASS_ARMY, true, {71}},
      {&army, OBJECT_CLASS_BUILDING, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.group->Network_Id()) + " class " + std::to_string(c.objectClass));
    EXPECT_EQ(Found_Ids(*c.group, c.objectClass, c.immediate), c.found);
  }
  // A disabled group finds nothing.
  town.Disable();
  EXPECT_EQ(Found_Ids(town, OBJECT_CLASS_NONE), std::vector<int32_t>{});
}

// Disables are counted. Each one on the group adds one to the member, and each enable that takes
// effect removes one, so the two counts stay level.
TEST_F(Client_Group_Replicas_Test, GroupsPassDisablesAndEnablesToTheirMembersOneForOne) {
  for (const char *kind : {"Warband", "Line", "New Town"}) {
    SCOPED_TRACE(kind);
    Play(Created(GROUP, kind, PLAYER, strcmp(kind, "Line") == 0    ? Formation_State({})
                                      : strcmp(kind, "Warband") == 0 ? Army_State({})
                                                                     : Settlement_State({})));
    Client_Side_Object &group = *Find(GROUP);
    Client_Side_Object &member = Make<Client_Side_Object>("Spearman", 40);
    // The member joins while the group is enabled, so both counts start from zero.
    ASSERT_TRUE(group.Add_Member(&member));
    group.Disable();
    group.Disable();
    EXPECT_EQ(member.Disable_Count(), 2);
    EXPECT_TRUE(group.Enable());
    EXPECT_EQ(member.Disable_Count(), 1);
    EXPECT_TRUE(group.Enable());
    EXPECT_EQ(group.Disable_Count(), 0);
    EXPECT_EQ(member.Disable_Count(), 0);
    // The count is already zero, so enabling reports false and must not push the member below
    // zero.
    EXPECT_FALSE(group.Enable());
    EXPECT_EQ(member.Disable_Count(), 0);
    // A new controller reaches the member.
    group.Set_Controller(players[1].get());
    EXPECT_EQ(member.Controller(), players[1].get());
    client->Delete_Object(&group);
    // Deleting the group deleted the member as well, so the list gives up its pointer.
    static_cast<void>(bodies.back().release());
    bodies.pop_back();
  }
}

// The farm is declared a rural centre, and a town holds one such building at a time. The town
// stands where its centre stands.
TEST_F(Client_Group_Replicas_Test, ATownTakesOneCentreAndItsPlace) {
  Play(Created(GROUP, "New Town", PLAYER, Settlement_State({})));
  Client_Town &town = *Part_Of<Client_Town>(*Find(GROUP), Client_Town::CLIENT_TOWN_ID);
  auto &first = Make<Client_Physical_Object>("Farm", 40);
  auto &second = Make<Client_Physical_Object>("Farm", 41);
  first.Set_Place({10.0f, 1.0f, 12.0f});
  second.Set_Place({20.0f, 2.0f, 22.0f});
  EXPECT_TRUE(town.Add_Member(&first));
  // Refused while the first centre lives, and a refused building must stay without an owner.
  EXPECT_FALSE(town.Add_Member(&second));
  EXPECT_EQ(town.Centre(), &first);
  EXPECT_EQ(town.Position().x, 10.0f);
  EXPECT_EQ(second.Owner(), nullptr);
  client->Delete_Object(&first);
  // The client has deleted the first farm, so the list lets go of it. Removing the slot leaves the
  // second farm at the front.
  static_cast<void>(bodies.front().release());
  bodies.erase(bodies.begin());
  // The town drops a deleted centre, which opens the place for the second farm, and its position
  // then follows that one.
  EXPECT_EQ(town.Centre(), nullptr);
  EXPECT_TRUE(town.Add_Member(&second));
  EXPECT_EQ(town.Centre(), &second);
  EXPECT_EQ(town.Position().z, 22.0f);
}

TEST_F(Client_Group_Replicas_Test, AFormationStandsForItsMembersInTheSelection) {
  Play(Created(GROUP, "Line", PLAYER, Formation_State({})));
  Client_Formation &formation = *Client_Formation::Of(*Find(GROUP));
  Client_Side_Object &picked = Make<Client_Side_Object>("Spearman", 40);
  Client_Side_Object &other = Make<Client_Side_Object>("Spearman", 41);
  // A character that was not selected changes no selection.
  formation.Add_Member(&other);
  EXPECT_FALSE(formation.Is_Selected());
  // Selected before it joins, so on joining the formation takes its place in the selection.
  client->Select_Only(&picked);
  formation.Add_Member(&picked);
  EXPECT_TRUE(formation.Is_Selected());
  EXPECT_TRUE(client->Current_Selection().Contains(&formation));
  EXPECT_FALSE(client->Current_Selection().Contains(&picked));
  // A member leaving a selected formation becomes the selection.
  other.Release_From_Owner();
  // The whole list is compared: the formation has to leave the selection as the departing member
  // enters it.
  EXPECT_EQ(client->Current_Selection().Members(), std::vector<Client_Side_Object *>{&other});
  // The last member leaving takes the formation out of every group.
  client->Select_Only(&formation);
  // Only the picked character is left in the formation here. The formation object outlives its
  // last member, which is why the checks after this can still use it.
  ASSERT_TRUE(client->Current_Selection().Contains(&formation));
  picked.Release_From_Owner();
  EXPECT_FALSE(client->Current_Selection().Contains(&formation));
  // Only the interface's types change the formation.
  Manifestor_Blueprint *const blueprint = formation.Blueprint();
  // Type 5 is taken over while the blueprint stays as it was; type 6 is ignored and 5 remains.
  formation.Set_Type(5);
  EXPECT_EQ(formation.Type(), 5);
  EXPECT_EQ(formation.Blueprint(), blueprint);
  formation.Set_Type(6);
  EXPECT_EQ(formation.Type(), 5);
}

// A sound aimed at a formation is played by its leading member; a formation
// without members has no voice.
TEST_F(Client_Group_Replicas_Test, AFormationSpeaksThroughItsLeadingMember) {
  Client_Presentation presentation;
  Play(Created(GROUP, "Line", PLAYER, Formation_State({})));
  Client_Formation &formation = *Client_Formation::Of(*Find(GROUP));
  // No members yet, so there is nobody to speak.
  EXPECT_EQ(presentation.First_Group_Member(formation), nullptr);
  Client_Side_Object &leader = Make<Client_Side_Object>("Spearman", 40);
  Client_Side_Object &second = Make<Client_Side_Object>("Spearman", 41);
  formation.Add_Member(&leader);
  formation.Add_Member(&second);
  // The first member added leads. The comparison is with the leader's manifestation part, not with
  // its base object.
  EXPECT_EQ(presentation.First_Group_Member(formation),
            Part_Of<Client_Manifestation>(leader, Client_Manifestation::CLIENT_MANIFESTATION_ID));
  // Only a formation is a group.
  EXPECT_EQ(presentation.First_Group_Member(leader), nullptr);
}

// A city is written as a settlement followed by its perimeter: a count, then four 16-bit corners
// for each rectangle in the order x0, z0, x1, z1, which makes 8 bytes apiece.
State_Writer City_State(const std::vector<int32_t> &members, const std::vector<Tile_Rect> &rectangles) {
  return [members, rectangles](Network_Packet &packet) {
    Settlement_State(members)(packet);
    packet.Write_Int32(static_cast<int32_t>(rectangles.size()));
    for (const Tile_Rect &rect : rectangles) {
      for (const int16_t corner : {rect.x0, rect.z0, rect.x1, rect.z1}) {
        packet.Write_Bytes(&corner, 2);
      }
    }
  };
}

// A player's sight is counted again through its groups, however deep a
// body is held: a town's character and a sub-army's character alike.
TEST_F(Client_Group_Replicas_Test, APlayersSightIsCountedAgainThroughItsGroupsMembers) {
  // The second army gives the first as its controller and so becomes its sub-army. The soldier
  // placed in it is two groups below the player, the townsman one.
  Play(Created(GROUP, "New Town", PLAYER, Settlement_State({})), Created(LATE, "Warband", PLAYER, Army_State({})),
       Created(71, "Warband", LATE, Army_State({})));
  auto &townsman = Make<Client_Character>("Spearman", 40);
  auto &soldier = Make<Client_Character>("Spearman", 41);
  Find(GROUP)->Add_Member(&townsman);
  Find(71)->Add_Member(&soldier);
  for (Client_Character *const body : {&townsman, &soldier}) {
    body->Set_Place({7, 0, 7});
    body->Reapply_Disable();
    // A range of 4.4 is expected to give a radius of 4 whole tiles.
    body->Set_Item_And_Send(Item(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE), 4.4f);
  }
  // The refresh is asked of the player alone and has to find both bodies through the groups.
  players[0]->Refresh_Sight();
  EXPECT_EQ(townsman.Sight_Radius(), 4);
  EXPECT_EQ(soldier.Sight_Radius(), 4);
}

// The city part of a player: it holds the cities announced under it, among
// its members.
TEST_F(Client_Group_Replicas_Test, ACityKeepsThePerimeterItIsSentOnThePlayableGrid) {
  Landscape::Build_Input input;
  input.gridWidth = 21;
  input.gridHeight = 21;
  // One height for each grid point, 21 * 21 = 441, all flat.
  input.heights.assign(21 * 21, 0.0f);
  Landscape ground;
  ASSERT_TRUE(ground.Build(input));
  // The rectangles are checked against the current landscape, so it must be in place before the
  // city arrives.
  Landscape::Set_Current(&ground);
  Client_Player lord(13, Player_Blueprint::Registry.Find_By_Name("Human"));
  Client_Side_Object &site = Make<Client_Side_Object>("Farm Site", 40);
  // The last playable cell: the edge is taken off on both sides, and counting starts at 0. A width
  // of 20 with an edge of 2 would give 15.
  const int16_t last = static_cast<int16_t>(ground.Width() - 2 * ground.Edge() - 1);
  Play(Created(GROUP, "New City", 13, City_State({40}, {{1, 1, 4, 4}, {2, 2, 2, 5}})),
       Created(CART, "Cart", PLAYER, Cart_State()));
  ASSERT_NE(Find(GROUP), nullptr);
  Client_City &city = *Part_Of<Client_City>(*Find(GROUP), Client_City::CLIENT_CITY_ID);
  EXPECT_EQ(lord.Cities(), std::vector<Client_Side_Object *>{Find(GROUP)});
  EXPECT_EQ(lord.Members(), std::vector<Client_Side_Object *>{Find(GROUP)});
  EXPECT_EQ(city.Controller(), &lord);
  EXPECT_EQ(site.Controller(), &lord);
  // The second rectangle runs from x 2 to x 2 and has no width, so it is dropped, while the city
  // and the cart behind it still arrive.
  EXPECT_EQ(city.Rectangles(), (std::vector<Tile_Rect>{{1, 1, 4, 4}}));
  EXPECT_NE(Find(CART), nullptr);
  // Hands a message straight to one object without a frame. The type byte stays in the packet,
  // since Handle_Server_Message takes nothing else. With no values the message is the type alone.
  const auto deliver = [](Client_Side_Object &to, const uint8_t type, const std::vector<int16_t> &values) {
    auto written = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
    written->Write_Bytes(&type, 1);
    for (const int16_t value : values) {
      written->Write_Bytes(&value, 2);
    }
    Network_Packet received(written->Stream().Aligned_Data(), (written->Stream().Write_Position() + 7) / 8);
    return to.Handle_Server_Message(received);
  };
  struct Case {
    Tile_Rect rect;
    bool kept;
  };
  const int16_t beyond = static_cast<int16_t>(last + 1);
  // Kept are the full playable grid and a rectangle inside it. Dropped are those one cell too far
  // in x or in z, one starting at -1, and one without width.
  for (const Case &c : {Case{{0, 0, last, last}, true}, Case{{1, 1, 4, 8}, true}, Case{{0, 0, beyond, 3}, false}, Case{{0, 0, 3, beyond}, false},
                        Case{{-1, 0, 3, 3}, false}, Case{{3, 3, 3, 6}, false}}) {
    SCOPED_TRACE(std::to_string(c.rect.x1) + " " + std::to_string(c.rect.z1));
    const size_t before = city.Rectangles().size();
    // True for the dropped ones as well: the message was read, only its rectangle was not taken.
    EXPECT_TRUE(deliver(city, Client_City::MESSAGE_RECTANGLE_ADDED, {c.rect.x0, c.rect.z0, c.rect.x1, c.rect.z1}));
    EXPECT_EQ(city.Rectangles().size(), before + (c.kept ? 1 : 0));
  }
  // A cell on the edge of two rectangles takes only the first.
  EXPECT_TRUE(deliver(lord, Client_City_Manager::MESSAGE_RECTANGLE_REMOVED, {1, 2}));
  // Cell 1, 2 lies in all three rectangles held by then. The one from the city's creation comes
  // first in the list, so it goes and the two added later stay. The message went to the player,
  // who passes it on to the city.
  EXPECT_EQ(city.Rectangles(), (std::vector<Tile_Rect>{{0, 0, last, last}, {1, 1, 4, 8}}));
  // Without the two coordinates the message is refused.
  EXPECT_FALSE(deliver(lord, Client_City_Manager::MESSAGE_RECTANGLE_REMOVED, {}));
  lord.Delete_All_Cities();
  EXPECT_EQ(Find(GROUP), nullptr);
  EXPECT_EQ(Find(40), nullptr);
  // The city took the site with it.
  std::erase_if(bodies, [&site](std::unique_ptr<Client_Side_Object> &body) {
    // Releases the pointer inside the predicate, so erasing the slot does not delete the site a
    // second time. Only addresses are compared; the deleted site is never read.
    return body.get() == &site && body.release() != nullptr;
  });
  // The ground is a local of this test and must not stay current after it ends.
  Landscape::Set_Current(nullptr);
}

}  // namespace

}  // namespace client_group_replicas_test
