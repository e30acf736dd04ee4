/*
 * Tests which objects on a terrain zone's tiles become its members, which events this raises, how
 * requests edit its tile list, and how tiles and members survive a saved level. Recording versions
 * of the character and the zone keep the events they receive, so a test can compare the whole
 * sequence. Stand and Step_Off change only the tiles; Update_At then moves the server clock and
 * updates the zone, which is when entering and leaving must show. The save tests write the level,
 * edit its text and read it back.
 */
#include "objects/Server_Terrain_Zone.h"

#include "clientserver/Network_Packet.h"
#include "players/Level_File.h"
#include "terrain/Landscape_Tile.h"
#include "tests/core/Lines_Starting.h"
#include "tests/players/Level_Test_Fixture.h"
#include "tests/terrain/Test_Server_Landscape.h"

#include <sstream>

namespace terrain_zone_test {

namespace {

using Events = std::vector<std::pair<int32_t, int32_t>>;

constexpr int32_t ENTER = Server_Terrain_Zone::EVENT_ON_ENTER_ZONE;
constexpr int32_t EXIT = Server_Terrain_Zone::EVENT_ON_EXIT_ZONE;
constexpr int32_t ENTERS = Server_Terrain_Zone::EVENT_ON_OBJECT_ENTERS;
constexpr int32_t EXITS = Server_Terrain_Zone::EVENT_ON_OBJECT_EXITS;

// Keeps the game events raised on it: (event, sender id).
template <typename Base>
class Recording : public Base {
 public:
  // Server_Persistent and Server_Manifestation are virtual bases, so the most derived class has to
  // initialise them itself, whatever Base does with them.
  Recording(const int32_t id, Manifestor_Blueprint *const blueprint)
      : Server_Persistent(id), Server_Manifestation(id, blueprint), Base(id, blueprint) {}
  // Does not pass the event on to Base, so recording replaces the object's own reaction. A null
  // sender is kept as 0.
  void Raise_Event(const int32_t gameEvent, Server_Side_Object *const sender) override {
    raised.emplace_back(gameEvent, sender != nullptr ? sender->Network_Id() : 0);
  }
  Events raised;
};

using Recording_Character = Recording<Server_Character>;
using Recording_Zone = Recording<Server_Terrain_Zone>;

// Answers as a missile does.
class Flying_Character : public Recording_Character {
 public:
  // Names the virtual bases once more: with this class the most derived, the initialisers in
  // Recording are skipped for them.
  Flying_Character(const int32_t id, Manifestor_Blueprint *const blueprint)
      : Server_Persistent(id), Server_Manifestation(id, blueprint), Recording_Character(id, blueprint) {}
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    // Just this id is answered here. Other ids go to the character's own answer, so the object
    // otherwise counts as an ordinary character.
    if (interfaceId == 2018) {
      *part = this;
      return true;
    }
    return Recording_Character::Query_Interface(interfaceId, part);
  }
};

class Terrain_Zone_Test : public Level_Test {
 protected:
  void SetUp() override {
    Level_Test::SetUp();
    // From here on, code that asks for the current landscape gets the same tiles that Stand and
    // Step_Off change.
    Server_Landscape::Set_Current(&tiles);
    west = Add_Player(2, "West");
  }
  void TearDown() override {
    // The level goes first, while the landscape is still set, so its destruction can still reach
    // the tiles. The pointer is cleared next, because tiles dies with the fixture.
    level.reset();
    Server_Landscape::Set_Current(nullptr);
    Level_Test::TearDown();
  }
  Recording_Zone *Add_Zone(const int32_t id) {
    auto *const zone = new Recording_Zone(id, Terrain_Zone_Blueprint::Registry.Find_By_Name("Ford"));
    EXPECT_TRUE(level->Adopt(zone));
    // Whatever adoption raised is dropped, so a test compares only events it caused itself. Add
    // does the same for characters.
    zone->raised.clear();
    return zone;
  }
  template <typename Kind = Recording_Character>
  Kind *Add(const int32_t id) {
    auto *const character = new Kind(id, Character_Blueprint::Registry.Find_By_Name("Peasant"));
    EXPECT_TRUE(west->Adopt(character));
    character->raised.clear();
    return character;
  }
  // The zone is not told about the change. Calling this for several tiles makes one object occupy
  // them all, and each needs its own Step_Off.
  void Stand(Server_Side_Object &object, const int32_t x, const int32_t z) { tiles.Get_Tile(x, z)->Add_Occupant(&object); }
  void Step_Off(Server_Side_Object &object, const int32_t x, const int32_t z) {
    tiles.Get_Tile(x, z)->Remove_Occupant(&object);
  }
  // The time is absolute, not a step. Calls that should have an effect lie 1.2 seconds apart,
  // because membership waits for more than one game second.
  void Update_At(Server_Terrain_Zone &zone, const float seconds) {
    Time_Manager::Server_Clock().Set_Time(seconds);
    zone.Update();
  }
  // Keeps the order and the duplicates of the zone's list, which the tests compare exactly.
  std::vector<std::pair<int32_t, int32_t>> Tile_List(const Server_Terrain_Zone &zone) const {
    std::vector<std::pair<int32_t, int32_t>> listed;
    for (const Landscape_Tile *const tile : zone.Tiles()) {
      int32_t x = -1;
      int32_t z = -1;
      tiles.Get_Tile_Coordinates(*tile, x, z);
      listed.emplace_back(x, z);
    }
    return listed;
  }

  // Valid coordinates run from 0 to 15 both ways; the request test steps just outside with 16 and
  // -1.
  Test_Server_Landscape tiles{16, 16, 900};
  Server_Player *west = nullptr;
};

TEST_F(Terrain_Zone_Test, ObjectsEnterOnceLeaveOnceAndMissilesNeverJoin) {
  Recording_Zone *const zone = Add_Zone(5);
  ASSERT_TRUE(zone->Add_Tile(3, 3));
  ASSERT_TRUE(zone->Add_Tile(4, 3));
  auto *const walker = Add(100);
  auto *const arrow = Add<Flying_Character>(101);
  Stand(*walker, 3, 3);
  // The walker now covers two tiles of the same zone, yet must enter once, not once per tile.
  Stand(*walker, 4, 3);
  Stand(*arrow, 3, 3);

  Update_At(*zone, 1.0f);
  EXPECT_TRUE(zone->raised.empty()) << "membership waits for more than a game second";
  Update_At(*zone, 1.2f);
  EXPECT_EQ(walker->raised, (Events{{ENTER, 5}}));
  EXPECT_EQ(zone->raised, (Events{{ENTERS, 100}}));
  EXPECT_TRUE(arrow->raised.empty());
  EXPECT_EQ(zone->Members().size(), 1u);

  // Gone and back between two updates: nothing happened.
  Step_Off(*walker, 3, 3);
  Step_Off(*walker, 4, 3);
  Stand(*walker, 3, 3);
  Update_At(*zone, 2.4f);
  EXPECT_EQ(walker->raised.size(), 1u);

  // It came back on this tile alone, so one step takes it out of the zone entirely.
  Step_Off(*walker, 3, 3);
  Update_At(*zone, 3.6f);
  EXPECT_EQ(walker->raised, (Events{{ENTER, 5}, {EXIT, 5}}));
  EXPECT_EQ(zone->raised, (Events{{ENTERS, 100}, {EXITS, 100}}));
  EXPECT_TRUE(zone->Members().empty());
}

TEST_F(Terrain_Zone_Test, AMemberDeletedElsewhereLeavesWithoutEvents) {
  Recording_Zone *const zone = Add_Zone(5);
  zone->Add_Tile(3, 3);
  auto *const walker = Add(100);
  Stand(*walker, 3, 3);
  Update_At(*zone, 1.2f);
  ASSERT_EQ(zone->Members().size(), 1u);
  // Taken off the tile before it is destroyed, so the later update cannot meet it there.
  Step_Off(*walker, 3, 3);
  server.Register_Destruction(walker);
  server.Process_Destructions(true);
  // The member must be gone at once, without waiting for an update. The update that follows must
  // not raise EXITS for it either.
  EXPECT_TRUE(zone->Members().empty());
  Update_At(*zone, 2.4f);
  EXPECT_EQ(zone->raised, (Events{{ENTERS, 100}}));
}

TEST_F(Terrain_Zone_Test, TileRequestsChangeTheListAndTellTheReplica) {
  Recording_Zone *const zone = Add_Zone(5);
  struct Request {
    uint8_t type;
    int32_t x, z;
    std::vector<std::pair<int32_t, int32_t>> after;
    bool noticed;
  };
  // The rows build on each other, so their order matters. Adding (2, 2) twice lists it twice, and
  // one 't' removes only the first: 2,2 7,1 2,2 15,15 becomes 7,1 2,2 15,15.
  const std::vector<Request> requests = {
      {'s', 2, 2, {{2, 2}}, true},
      {'s', 7, 1, {{2, 2}, {7, 1}}, true},
      {'s', 2, 2, {{2, 2}, {7, 1}, {2, 2}}, true},
      {'s', 16, 0, {{2, 2}, {7, 1}, {2, 2}}, false},
      {'s', 0, -1, {{2, 2}, {7, 1}, {2, 2}}, false},
      {'s', 15, 15, {{2, 2}, {7, 1}, {2, 2}, {15, 15}}, true},
      {'t', 2, 2, {{7, 1}, {2, 2}, {15, 15}}, true},
      {'t', 5, 5, {{7, 1}, {2, 2}, {15, 15}}, false},
  };
  // The result is thrown away on purpose: it takes out what was sent earlier, so the counts below
  // start from nothing.
  Broadcast_Words('s');
  for (const Request &request : requests) {
    Network_Packet packet(64);
    packet.Write_Int32(request.x);
    packet.Write_Int32(request.z);
    // A request for a tile that is outside the map or not listed still counts as handled; it only
    // changes nothing and tells nobody.
    EXPECT_TRUE(zone->Handle_Message(request.type, packet, nullptr));
    EXPECT_EQ(Tile_List(*zone), request.after) << request.type << " " << request.x << " " << request.z;
    const auto sent = Broadcast_Words(request.type);
    ASSERT_EQ(sent.size(), request.noticed ? 1u : 0u) << request.type << " " << request.x;
    if (request.noticed) {
      EXPECT_EQ(sent[0].second, (std::vector<int32_t>{request.x, request.z}));
    }
  }
  Network_Packet cut(64);
  cut.Write_Int32(2);
  EXPECT_FALSE(zone->Handle_Message('s', cut, nullptr)) << "a request cut short is not read";
}

class Terrain_Zone_Save_Test : public Terrain_Zone_Test {
 protected:
  std::unique_ptr<Server_Level> Read(const std::string &name) {
    // Cleared first, so a failure text belongs to this read and not to an earlier one.
    failure = {};
    return Level_File::Read(name, failure);
  }
  std::string Saved(const std::string &name) const { return root.Read("saved/Save_Games/" + name + ".sav"); }
  Level_File::Failure failure;
};

TEST_F(Terrain_Zone_Save_Test, TilesAndMembersAreSavedInLinesAndReadBackWithoutEvents) {
  Recording_Zone *const zone = Add_Zone(5);
  std::vector<std::pair<int32_t, int32_t>> order;
  for (int32_t i = 0; i < 120; ++i) {
    // As 7 and 12 share no factor, each row takes every x from 0 to 11 once, but scrambled: 0, 7,
    // 2, 9, 4 and so on. The 120 tiles are distinct, and a save that sorted them would be noticed.
    order.emplace_back((i * 7) % 12, i / 12);
    zone->Add_Tile(order.back().first, order.back().second);
  }
  auto *const listed = Add(100);
  Stand(*listed, 1, 1);
  Update_At(*zone, 1.2f);
  ASSERT_EQ(zone->Members().size(), 1u);
  ASSERT_TRUE(Level_File::Write("Save_Games\\Zone.sav", *level));
  const std::string text = Saved("Zone");
  std::vector<int32_t> counts;
  for (const std::string &line : Lines_Starting(text, "TILES")) {
    std::istringstream words(line);
    std::string keyword;
    int32_t count = 0;
    words >> keyword >> count;
    counts.push_back(count);
  }
  // 120 tiles are split into lines of at most 50, each starting with its own count.
  EXPECT_EQ(counts, (std::vector<int32_t>{50, 50, 20}));
  EXPECT_EQ(Lines_Starting(text, "OBJECTS_IN_ZONE"), std::vector<std::string>{"OBJECTS_IN_ZONE 1 100 "});

  // The level as a designer writes it: one character listed, one more
  // standing in the zone unlisted.
  Step_Off(*listed, 1, 1);
  // The old level goes before its copy is read, so that looking up object 100 later finds the one
  // from the file.
  level.reset();
  std::string edited = text;
  const size_t end = edited.find("END_CHARACTER 100");
  ASSERT_NE(end, std::string::npos);
  // Goes in after the line break that ends character 100, making 101 its neighbour in the file.
  edited.insert(edited.find('\n', end) + 1, "        CHARACTER 101 \"Peasant\"\n        END_CHARACTER 101\n");
  root.Write("saved/Save_Games/Edited.sav", edited);
  std::unique_ptr<Server_Level> read = Read("Save_Games\\Edited.sav");
  ASSERT_NE(read, nullptr) << failure.text;
  ASSERT_EQ(read->Terrain_Zones().size(), 1u);
  Server_Terrain_Zone &readZone = *read->Terrain_Zones()[0];
  EXPECT_EQ(Tile_List(readZone), order);
  // No update has run yet, so membership comes from the saved list alone, and 101 is not in it.
  ASSERT_EQ(readZone.Members().size(), 1u);
  EXPECT_EQ((*readZone.Members().begin())->Network_Id(), 100);
  // Both tiles belong to the zone. Character 100 has to stand there to stay a member, 101 to
  // become one.
  Stand(*server.Find_Object(100), 1, 1);
  Stand(*server.Find_Object(101), 2, 1);
  Update_At(readZone, 2.4f);
  std::vector<int32_t> ids;
  for (const Server_Side_Object *const member : readZone.Members()) {
    ids.push_back(member->Network_Id());
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{100, 101}));
  ASSERT_TRUE(Level_File::Write("Save_Games\\Again.sav", *read));
  EXPECT_EQ(Lines_Starting(Saved("Again"), "TILES"), Lines_Starting(text, "TILES"));
  EXPECT_EQ(Lines_Starting(Saved("Again"), "OBJECTS_IN_ZONE"), std::vector<std::string>{"OBJECTS_IN_ZONE 2 100 101 "});
  // The read level dies at the end of this test, before the fixture's tiles, so its characters are
  // taken off them first.
  Step_Off(*server.Find_Object(100), 1, 1);
  Step_Off(*server.Find_Object(101), 2, 1);
}

}  // namespace

}  // namespace terrain_zone_test
