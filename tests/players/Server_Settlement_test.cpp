/*
 * Google Test cases for how towns and plain settlements take, release, disable, search, load and
 * save their members. The fixture first extends a game set on disk and loads it, because the test
 * objects look up their blueprints by name in registries. Some tests then build objects by hand
 * and hand them over through Adopt, while others write a small text level and read it through
 * Level_File. Expected results are mostly compared as lists of network ids, so the order of
 * members counts too.
 */
#include "players/Server_Settlement.h"

#include "clientserver/Server_Subordinate_Finder.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "gameset/Town_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Building_Marker.h"
#include "objects/Server_Prop.h"
#include "players/Level_File.h"
#include "players/Server_Town.h"
#include "tests/core/Lines_Starting.h"
#include "tests/players/Level_Test_Fixture.h"

#include <algorithm>

namespace server_settlement_test {

namespace {

// Rural buildings, a site and the town they make.
const char *const SETTLEMENT_GAME_SET_ADDITIONS = R"(
BUILDING "Granary"
	BUILDING_TYPE RURAL_CENTER
END_BUILDING
BUILDING "Farm"
	BUILDING_TYPE RURAL
END_BUILDING
BUILDING_MARKER "Farm Site"
	BUILDING_TYPE "Farm"
END_BUILDING_MARKER
TOWN "New Town"
END_TOWN
)";

// A town that keeps the events raised on it.
class Recording_Town : public Server_Town {
 public:
  // Server_Persistent and Server_Manifestation are virtual bases, so the most derived class has to
  // initialise them itself; the arguments Server_Town passes to them are ignored here. Both
  // blueprint lookups need the game set to be loaded already.
  explicit Recording_Town(const int32_t networkId)
      : Server_Persistent(networkId), Server_Manifestation(networkId, Town_Blueprint::Registry.Find_By_Name("New Town")),
        Server_Town(networkId, Town_Blueprint::Registry.Find_By_Name("New Town")) {}
  // Keeps the event number and does not forward it to Server_Town, so a test sees what was raised
  // without the town's own handling of it.
  void Raise_Event(const int32_t gameEvent, Server_Side_Object *) override { events.push_back(gameEvent); }
  std::vector<int32_t> events;
};

// Accepts every candidate.
class Class_Finder : public Server_Subordinate_Finder {
 public:
  explicit Class_Finder(const int32_t objectClass) : objectClass(objectClass) {}
  // The same score for every candidate leaves the choice and order of results to the settlement
  // being searched.
  float Test_Candidate(Server_Side_Object &) const override { return 1.0f; }
  int32_t Object_Class() const override { return objectClass; }
  bool Immediate_Level() const override { return false; }

 private:
  int32_t objectClass;
};

class Settlement_Test : public Level_Test {
 protected:
  // Calls Object_Test's set-up directly, because the level must not be made until the extended
  // game set is loaded.
  void SetUp() override {
    Object_Test::SetUp();
    Install_Server_Object_Kinds();
    const std::string gameSet = root.Read("data.pmp/Quellvane Game Set/Objects.gsf");
    // The additions are appended to the existing text, so the definitions already in the game set
    // stay available.
    root.Write("data.pmp/Quellvane Game Set/Objects.gsf",
               gameSet + LEVEL_GAME_SET_ADDITIONS + SETTLEMENT_GAME_SET_ADDITIONS);
    // Unloading first keeps Load_Or_Reuse from settling for a set loaded before the file was
    // rewritten.
    Game_Set::Unload();
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Objects.gsf")) << Game_Set::Get_Load_Error();
    Time_Manager::Server_Clock().Reset();
    level = std::make_unique<Recording_Level>(1, Level_Blueprint::Registry.Find_By_Name("Contest"));
  }

  // The caller holds the new building until something adopts it. Position and heading are set
  // beforehand, so a town that adopts a centre finds them in place.
  static Server_Building *Building(const int32_t id, const char *name, const Vec3<float> &at = {}, float facing = 0) {
    auto *const building = new Server_Building(id, Building_Blueprint::Registry.Find_By_Name(name));
    building->Set_Position(at, false);
    building->Set_Heading(0.0f, facing, false);
    return building;
  }
  static Server_Building_Marker *Site(const int32_t id) {
    return new Server_Building_Marker(id, Building_Marker_Blueprint::Registry.Find_By_Name("Farm Site"));
  }
  static Server_Character *Peasant(const int32_t id) {
    return new Server_Character(id, Character_Blueprint::Registry.Find_By_Name("Peasant"));
  }
  // Keeps the order of the input, so comparing the result also checks the order of members.
  static std::vector<int32_t> Ids(const std::vector<Server_Side_Object *> &objects) {
    std::vector<int32_t> ids;
    for (const Server_Side_Object *const object : objects) {
      ids.push_back(object->Network_Id());
    }
    return ids;
  }
  // Puts the block inside player 2 of level 1. The block must end with a line break, because
  // END_PLAYER is joined straight onto it.
  void Write_Level(const std::string &name, const std::string &townBlock) const {
    root.Write("data.pmp/Levels/" + name + ".lvl",
               "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Quellvane Game Set\\Objects.gsf\"\n"
               "LEVEL 1 \"Contest\"\nPLAYER 2 \"Human\"\n" +
                   townBlock + "END_PLAYER 2\nEND_LEVEL 1\n");
  }
};

TEST_F(Settlement_Test, ATownTakesOneRuralCentreAtATimeAndStandsWhereItStands) {
  Server_Player *const player = Add_Player(2, "West");
  auto *const town = new Recording_Town(30);
  ASSERT_TRUE(player->Adopt(town));
  Server_Building *const first = Building(31, "Granary", {10.0f, 1.0f, 20.0f}, 1.5f);
  Server_Building *const second = Building(32, "Granary", {-5.0f, 2.0f, 7.0f}, 0.5f);
  Server_Building *const farm = Building(33, "Farm");
  // The player holds all three buildings first, so a refused one can be seen to stay where it was.
  ASSERT_TRUE(player->Adopt(first));
  ASSERT_TRUE(player->Adopt(second));
  ASSERT_TRUE(player->Adopt(farm));

  EXPECT_TRUE(town->Adopt(first));
  EXPECT_FALSE(town->Adopt(second)) << "a town with a centre takes no second";
  EXPECT_TRUE(town->Adopt(farm));
  // The prop can live on the stack because the refusing town never takes ownership of it.
  Server_Prop rock(34, Prop_Blueprint::Registry.Find_By_Name("Rock"));
  EXPECT_FALSE(town->Adopt(&rock)) << "no member kind";
  EXPECT_FALSE(town->Adopt(town));
  EXPECT_EQ(town->Centre(), first);
  EXPECT_EQ(Ids(town->Buildings()), (std::vector<int32_t>{31, 33}));
  // Adoption changes the controller from player to town, while the owner remains the player. The
  // refused second granary keeps the player as its controller.
  EXPECT_EQ(first->Controller(), town);
  EXPECT_EQ(first->Owner(), player);
  EXPECT_EQ(second->Controller(), player);
  EXPECT_FLOAT_EQ(town->position.x, 10.0f);
  EXPECT_FLOAT_EQ(town->heading, 1.5f);
  town->events.clear();

  // The centre gone, the other rural centre takes its place and moves the
  // town to itself.
  first->Release_From_Controller();
  EXPECT_EQ(town->Centre(), nullptr);
  EXPECT_TRUE(town->events.empty()) << "the farm is still there";
  EXPECT_TRUE(town->Adopt(second));
  EXPECT_EQ(town->Centre(), second);
  // Members are listed in order of adoption: 31 has left, 33 moves to the front and 32 is
  // appended, although 32 was created before 33.
  EXPECT_EQ(Ids(town->Buildings()), (std::vector<int32_t>{33, 32}));
  EXPECT_FLOAT_EQ(town->position.z, 7.0f);
  EXPECT_FLOAT_EQ(town->heading, 0.5f);
  // Once released, the building has no controller to delete it, so the test must. The others stay
  // with their holders.
  delete first;
}

// Building sites do not keep a settlement alive.
TEST_F(Settlement_Test, TheLastBuildingOrCharacterLeavingIsReportedOnce) {
  Server_Player *const player = Add_Player(2, "West");
  auto *const town = new Recording_Town(30);
  ASSERT_TRUE(player->Adopt(town));
  Server_Building *const farm = Building(31, "Farm");
  Server_Character *const peasant = Peasant(32);
  ASSERT_TRUE(town->Adopt(farm));
  ASSERT_TRUE(town->Adopt(Site(33)));
  ASSERT_TRUE(town->Adopt(peasant));
  town->events.clear();
  // The peasant is still a member at this point, so the farm's departure must raise nothing.
  farm->Release_From_Controller();
  EXPECT_TRUE(town->events.empty());
  peasant->Release_From_Controller();
  // Comparing the whole list proves that the event came exactly once. It came although site 33 was
  // still a member.
  EXPECT_EQ(town->events, std::vector<int32_t>{Server_Settlement::EVENT_ON_LAST_SUBORDINATE_RELEASED});
  EXPECT_EQ(Ids(town->Building_Markers()), std::vector<int32_t>{33});
  delete farm;
  delete peasant;
}

TEST_F(Settlement_Test, EveryDisableReachesTheMembersAndEachEnableLiftsOne) {
  Server_Player *const player = Add_Player(2, "West");
  auto *const town = new Recording_Town(30);
  ASSERT_TRUE(player->Adopt(town));
  ASSERT_TRUE(town->Adopt(Building(31, "Farm")));
  ASSERT_TRUE(town->Adopt(Peasant(32)));
  // Two disables bring each member's count to 2. The first Enable lowers it to 1 and the second to
  // 0; a third returns false and must not push the count below 0.
  town->Disable();
  town->Disable();
  EXPECT_TRUE(town->Enable());
  for (Server_Side_Object *const member : {town->Buildings()[0], town->Characters()[0]}) {
    EXPECT_EQ(member->Disable_Count(), 1);
  }
  EXPECT_TRUE(town->Enable());
  EXPECT_FALSE(town->Enable()) << "nothing left to lift";
  for (Server_Side_Object *const member : {town->Buildings()[0], town->Characters()[0]}) {
    EXPECT_EQ(member->Disable_Count(), 0);
  }
}

TEST_F(Settlement_Test, FindersSearchTheMembersOfTheirClassAndTownFindersTheTownItself) {
  Server_Player *const player = Add_Player(2, "West");
  auto *const town = new Recording_Town(30);
  // This settlement is never given to a player, so the test deletes it at the end.
  auto *const settlement = new Server_Settlement(40, nullptr);
  ASSERT_TRUE(player->Adopt(town));
  for (Server_Settlement *const holder : {static_cast<Server_Settlement *>(town), settlement}) {
    // Ids follow from the holder: town 30 gets site 31, farm 32 and peasant 33, and settlement 40
    // gets 41 to 43. Sites are adopted first and people last, the reverse of the expected search
    // order, so adoption order alone cannot produce the right result.
    const int32_t base = holder->Network_Id();
    ASSERT_TRUE(holder->Adopt(Site(base + 1)));
    ASSERT_TRUE(holder->Adopt(Building(base + 2, "Farm")));
    ASSERT_TRUE(holder->Adopt(Peasant(base + 3)));
  }
  struct Case {
    Server_Settlement *holder;
    int32_t objectClass;
    std::vector<int32_t> found;
  };
  // Class 0 gathers members of several kinds but leaves out the town itself, which is why 30 is
  // missing there. Class 10 finds the town, and finds nothing on a plain settlement.
  const Case cases[] = {
      {town, 0, {33, 32, 31}},  // characters, buildings, then sites
      {town, 1, {33}},
      {town, 2, {32}},
      {town, 9, {31}},
      {town, 10, {30}},
      {town, 7, {}},  // formations: none among the members
      {settlement, 10, {}},
      {settlement, 0, {43, 42, 41}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.holder->Network_Id() << " class " << c.objectClass);
    std::list<Server_Side_Object *> results;
    // The return value must be true exactly when the search added something.
    EXPECT_EQ(c.holder->Finder_Filter(Class_Finder(c.objectClass), results), !c.found.empty());
    EXPECT_EQ(Ids({results.begin(), results.end()}), c.found);
  }
  // A disabled town yields neither its members nor itself.
  town->Disable();
  for (const int32_t objectClass : {0, 10}) {
    std::list<Server_Side_Object *> results;
    EXPECT_FALSE(town->Finder_Filter(Class_Finder(objectClass), results)) << objectClass;
  }
  delete settlement;
}

TEST_F(Settlement_Test, ATownsBuildingsSitesAndPeopleAreKeptOnLoadAndSavedAgain) {
  level.reset();
  // The granary follows the farm, so the centre cannot simply be the first building. Its z of 34
  // is what the town's position is later checked against.
  Write_Level("Village", R"(TOWN 30 "New Town"
    NAME "Oakby"
    BUILDING 31 "Farm"
    END_BUILDING 31
    BUILDING 32 "Granary"
        POSITION 12 0 34
    END_BUILDING 32
    BUILDING_MARKER 33 "Farm Site"
    END_BUILDING_MARKER 33
    CHARACTER 34 "Peasant"
    END_CHARACTER 34
END_TOWN 30
)");
  Level_File::Failure failure;
  std::unique_ptr<Server_Level> read = Level_File::Read("Levels\\Village.lvl", failure);
  ASSERT_NE(read, nullptr) << failure.text;
  // Runs on the first load and again on the reloaded save, so both must meet the same
  // expectations. A failed ASSERT inside it leaves only the lambda, not the test.
  const auto check = [](Server_Level &loaded) {
    // The highest id in the file is 34, so the next free one is 35.
    EXPECT_EQ(loaded.Next_Network_Id(), 35) << "new objects take ids after the members'";
    Server_Player *const player = loaded.Players().at(0);
    ASSERT_EQ(player->Objects(Server_Player::TOWNS).size(), 1u);
    auto *const town = dynamic_cast<Server_Town *>(player->Objects(Server_Player::TOWNS)[0]);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->Name(), "Oakby");
    EXPECT_EQ(Ids(town->Buildings()), (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(Ids(town->Building_Markers()), std::vector<int32_t>{33});
    EXPECT_EQ(Ids(town->Characters()), std::vector<int32_t>{34});
    ASSERT_NE(town->Centre(), nullptr);
    EXPECT_EQ(town->Centre()->Network_Id(), 32);
    EXPECT_FLOAT_EQ(town->position.z, 34.0f);
    for (const int32_t id : {31, 32, 33, 34}) {
      const Server_Side_Object *const member = Server::Instance()->Find_Object(id);
      ASSERT_NE(member, nullptr) << id;
      EXPECT_EQ(member->Controller(), town) << id;
      EXPECT_EQ(member->Owner(), player) << id;
    }
    // Buildings held by the town are not also listed under the player, though the player owns
    // them.
    EXPECT_TRUE(player->Objects(Server_Player::BUILDINGS).empty());
  };
  check(*read);
  ASSERT_TRUE(Level_File::Write("Save_Games\\Village.sav", *read));
  const std::string saved = root.Read("saved/Save_Games/Village.sav");
  EXPECT_EQ(Lines_Starting(saved, "BUILDING"),
            (std::vector<std::string>{"BUILDING 31 \"Farm\" ", "BUILDING 32 \"Granary\" "}));
  EXPECT_EQ(Lines_Starting(saved, "BUILDING_MARKER"), std::vector<std::string>{"BUILDING_MARKER 33 \"Farm Site\" "});
  EXPECT_EQ(Lines_Starting(saved, "CHARACTER"), std::vector<std::string>{"CHARACTER 34 \"Peasant\" "});
  // The first copy goes before the save is read, as both use ids 30 to 34 and the check looks
  // members up by id on the server.
  read.reset();
  std::unique_ptr<Server_Level> again = Level_File::Read("Save_Games\\Village.sav", failure);
  ASSERT_NE(again, nullptr) << failure.text;
  check(*again);
}

// The holder refusing a child is no reason to load the game without it.
TEST_F(Settlement_Test, AChildTheTownRefusesFailsTheLoadNamingIt) {
  // The fixture's level has to go, or its objects could upset the count of zero expected after
  // each failed load.
  level.reset();
  struct Case {
    const char *name;
    std::string children;
    std::string refusal;
  };
  const Case cases[] = {
      {"a second rural centre", "BUILDING 31 \"Granary\"\nEND_BUILDING 31\nBUILDING 32 \"Granary\"\nEND_BUILDING 32\n",
       "BUILDING 32 \"Granary\" : network id 30 does not take this child"},
      {"a prop", "PROP 31 \"Rock\"\nEND_PROP 31\n", "PROP 31 \"Rock\" : network id 30 does not take this child"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Write_Level("Refused", "TOWN 30 \"New Town\"\n" + c.children + "END_TOWN 30\n");
    Level_File::Failure failure;
    EXPECT_EQ(Level_File::Read("Levels\\Refused.lvl", failure), nullptr);
    EXPECT_NE(failure.text.find("Refused.lvl'("), std::string::npos) << failure.text;
    EXPECT_NE(failure.text.find(c.refusal), std::string::npos) << failure.text;
    // A failed load leaves nothing behind, not even town 30 or the granary it had already
    // accepted.
    EXPECT_EQ(server.Object_Count(), 0u);
  }
}

}  // namespace

}  // namespace server_settlement_test
