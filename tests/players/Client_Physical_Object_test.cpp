/*
 * Checks how a physical object on the client takes on another look, and which players get to see
 * it. An appearance message is written into a packet and handed to a stone prop, which looks up
 * the named look and shows it or its own, depending on how its controller stands to the local
 * player. Each player also keeps a set of the objects disguised to it, so a look can appear later
 * when the local player changes. A last test covers the shadow message.
 */
#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "gameset/Appearance_Blueprint.h"
#include "gameset/Appearance_Message_Blueprint.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Physical_Subtype_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Prop_Blueprint.h"
#include "objects/Client_Physical_Object.h"
#include "players/Client_Player.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace client_physical_object_test {

namespace {

// Tower has the Damaged appearance that the messages name, while Stone has only its default look,
// so the two can't be confused. Allied comes first on the ladder, and War is the status of players
// with nothing else set.
const char *const LOOKS = R"(VERSION 3.1
DIPLOMATIC_LADDER
	STATUS "Allied"
	STATUS "War"
END_DIPLOMATIC_LADDER
DEFAULT_DIPLOMATIC_STATUS "War"
APPEARANCE_TAG "Damaged"
PLAYER "Human"
END_PLAYER
PROP "Stone" ""
	PHYSICAL_SUBTYPE "Round" "Round\"
	END_PHYSICAL_SUBTYPE
END_PROP
PROP "Tower" ""
	PHYSICAL_SUBTYPE "Tall" "Tall\"
		APPEARANCE "Damaged"
		END_APPEARANCE
	END_PHYSICAL_SUBTYPE
END_PROP
)";

// A minimal concrete object that just stores a new blueprint. It names Client_Side_Object and
// Client_Manifestation in its constructor because the most derived class has to initialise virtual
// bases.
class Test_Prop : public Client_Physical_Object {
 public:
  Test_Prop(const int32_t networkId, Physical_Object_Blueprint *const blueprint)
      : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
        Client_Physical_Object(networkId, blueprint) {}
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override { Store_Blueprint(newBlueprint); }
};

class Level_Players : public Finder_Role_Sources {
 public:
  void Collect_Level_Players(std::vector<Client_Side_Object *> &found) override {
    found.insert(found.end(), players.begin(), players.end());
  }
  std::vector<Client_Side_Object *> players;
};

// The local player 10, its ally 11 and their enemy 12.
class Client_Physical_Object_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    Write_Game_Set_File("Looks.gsf", LOOKS);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Looks.gsf"))) << Game_Set::Get_Load_Error();
    client = std::make_unique<Client>(world);
    Player_Blueprint *const human = Player_Blueprint::Registry.Find_By_Name("Human");
    for (const int32_t id : {10, 11, 12}) {
      players.push_back(std::make_unique<Client_Player>(id, human));
      sources.players.push_back(players.back().get());
    }
    // Status 0 is the first step of the ladder, Allied. It is set once, from 10 towards 11, and 12
    // is left at the default War.
    players[0]->Set_Diplomatic_Status(players[1].get(), 0);
    client->Set_Active_Player(10);
    Finder_Role_Sources::Install(&sources);
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture, so it is taken out before the
    // fixture goes.
    Finder_Role_Sources::Install(nullptr);
    players.clear();
    client.reset();
    Game_Set_Test::TearDown();
  }

  static Prop_Blueprint *Prop(const char *name) { return Prop_Blueprint::Registry.Find_By_Name(name); }
  static const Appearance_Blueprint *Damaged_Tower() {
    return Prop("Tower")->Find_Subtype_By_Name("Tall")->Find_Appearance(Game_Set::Appearance_Tags.Find("Damaged", true));
  }
  // Message 151 with its body as the server writes it.
  static std::unique_ptr<Network_Packet> Appearance_Message(const int32_t blueprintId) {
    auto packet = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
    packet->Write_Int32(blueprintId);
    // An id of -1 stands for the default look and is sent alone. Other ids are followed by the
    // subtype name and the appearance tag.
    if (blueprintId != -1) {
      packet->Write_String("Tall");
      packet->Write_Int32(Game_Set::Appearance_Tags.Find("Damaged", true));
    }
    return packet;
  }
  std::vector<int32_t> Disguised_To() const {
    std::vector<int32_t> ids;
    for (const auto &player : players) {
      // 5 is the network id that the tests give their stone.
      if (player->Disguised_Objects().count(5) != 0) {
        ids.push_back(player->Network_Id());
      }
    }
    return ids;
  }

  Recording_Client_World world;
  std::unique_ptr<Client> client;
  std::vector<std::unique_ptr<Client_Player>> players;
  Level_Players sources;
};

TEST_F(Client_Physical_Object_Test, AnAdoptedLookShowsOnlyToPlayersNotAlliedToTheController) {
  const Appearance_Blueprint *const round = Prop("Stone")->Get_Default_Appearance();
  ASSERT_NE(round, nullptr);
  ASSERT_NE(Damaged_Tower(), nullptr);
  struct Case {
    const char *what;
    int32_t controller;
    const Appearance_Blueprint *seenHere;
    std::vector<int32_t> disguisedTo;
  };
  // The enemy's stone fools the local player 10 and its ally 11, so the tower is seen here. For a
  // stone of 10 or 11 both allies see through the disguise, and only 12 is fooled. Player ids
  // start at 10, which is why the controller's index is its id less 10.
  const Case cases[] = {
      {"the enemy's stone", 12, Damaged_Tower(), {10, 11}},
      {"our own stone", 10, round, {12}},
      {"our ally's stone", 11, round, {12}},
  };
  const int32_t tower = Prop("Tower")->Get_Id();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Test_Prop stone(5, Prop("Stone"));
    stone.Set_Controller(players[static_cast<size_t>(c.controller - 10)].get());
    EXPECT_EQ(stone.Appearance(), round);
    EXPECT_TRUE(stone.Handle_Message(Appearance_Message_Blueprint::MESSAGE_ADOPT_APPEARANCE, *Appearance_Message(tower)));
    EXPECT_EQ(stone.Appearance(), c.seenHere);
    // This holds even where the stone still looks round: it tells that a look was adopted, not
    // that it is seen here.
    EXPECT_TRUE(stone.Has_Explicit_Appearance());
    EXPECT_EQ(Disguised_To(), c.disguisedTo);

    // The default look comes back as the id alone, and the disguise goes.
    EXPECT_TRUE(stone.Handle_Message(Appearance_Message_Blueprint::MESSAGE_ADOPT_APPEARANCE, *Appearance_Message(-1)));
    EXPECT_EQ(stone.Appearance(), round);
    EXPECT_FALSE(stone.Has_Explicit_Appearance());
    EXPECT_TRUE(Disguised_To().empty());
  }
}

TEST_F(Client_Physical_Object_Test, ALookAdoptedOutOfSightShowsWhenAnEnemyBecomesTheLocalPlayer) {
  const Appearance_Blueprint *const round = Prop("Stone")->Get_Default_Appearance();
  Test_Prop stone(5, Prop("Stone"));
  stone.Set_Controller(players[1].get());
  ASSERT_TRUE(stone.Handle_Message(Appearance_Message_Blueprint::MESSAGE_ADOPT_APPEARANCE,
                                   *Appearance_Message(Prop("Tower")->Get_Id())));
  ASSERT_EQ(stone.Appearance(), round) << "the ally of the controller sees through it";

  // The stone was put among the objects disguised to 12 when the message came, though nothing
  // changed on screen then. Once 12 is the local player, refreshing its appearances brings the
  // tower out. Choose_Appearance then picks the look for the player it is given, whoever is
  // active.
  client->Set_Active_Player(12);
  players[2]->Refresh_Appearances();
  EXPECT_EQ(stone.Appearance(), Damaged_Tower());
  stone.Choose_Appearance(players[0].get());
  EXPECT_EQ(stone.Appearance(), round) << "an ally of the controller again";
}

TEST_F(Client_Physical_Object_Test, AnAppearanceMessageNamingNoBlueprintChangesNothingAndAShortOneFails) {
  const int32_t count = Game_Set::Get_Current()->Get_Blueprint_Count();
  struct Case {
    const char *what;
    std::unique_ptr<Network_Packet> packet;
    bool read;
    bool changed;
  };
  auto cut = std::make_unique<Network_Packet>(Network_Packet::MESSAGE_CAPACITY);
  cut->Write_Int32(Prop("Tower")->Get_Id());
  cut->Write_String("Tall");
  // Reading and changing are judged apart. A complete message whose id names no physical blueprint
  // is still read successfully, but has no effect; count is one past the last id. The cut packet
  // stops after the subtype name, so the read itself fails.
  Case cases[] = {
      {"past the last blueprint", Appearance_Message(count), true, false},
      {"a blueprint of another kind", Appearance_Message(Player_Blueprint::Registry.Find_By_Name("Human")->Get_Id()),
       true, false},
      {"below -1", Appearance_Message(-2), true, false},
      {"a physical blueprint", Appearance_Message(Prop("Tower")->Get_Id()), true, true},
      {"without its tag", std::move(cut), false, false},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.what);
    Test_Prop stone(5, Prop("Stone"));
    stone.Set_Controller(players[2].get());
    EXPECT_EQ(stone.Handle_Message(Appearance_Message_Blueprint::MESSAGE_ADOPT_APPEARANCE, *c.packet), c.read);
    EXPECT_EQ(stone.Has_Explicit_Appearance(), c.changed);
  }
}

TEST_F(Client_Physical_Object_Test, TheShadowMessageLeavesAStaticShadowOrNone) {
  Test_Prop stone(5, Prop("Stone"));
  // Turned on first, so that the check for a cleared DYNAMIC_SHADOW flag has something to prove.
  stone.Set_Dynamic_Shadow(true);
  for (const uint8_t on : {1, 0}) {
    SCOPED_TRACE(on);
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    packet.Write_Bytes(&on, 1);
    EXPECT_TRUE(stone.Handle_Message(Appearance_Message_Blueprint::MESSAGE_SHADOW, packet));
    EXPECT_EQ((stone.Flags() & Renderable::STATIC_SHADOW) != 0, on == 1);
    EXPECT_EQ(stone.Flags() & Renderable::DYNAMIC_SHADOW, 0u);
  }
  // The shadow message needs its one byte, so an empty packet must be refused.
  Network_Packet empty(Network_Packet::MESSAGE_CAPACITY);
  EXPECT_FALSE(stone.Handle_Message(Appearance_Message_Blueprint::MESSAGE_SHADOW, empty));
  void *part = nullptr;
  EXPECT_TRUE(stone.Query_Interface(Client_Manifestation::PHYSICAL_OBJECT_ID, &part));
}

}  // namespace

}  // namespace client_physical_object_test
