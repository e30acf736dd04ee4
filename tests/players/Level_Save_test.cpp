/*
 * Builds a level by hand or writes one as text, passes it through Level_File and checks what the
 * save, the reloaded level or the refusal says about diplomacy, zones, aliases, object lists and
 * network ids. Level_Test supplies a game set with the blueprints, ladder and aliases used here,
 * and a live level with id 1. The tests that read a file free that level first, because their
 * files name a level 1 too. Malformed lines and unknown blueprints stop a load, while diplomacy
 * and alias lines that name something unknown are passed over.
 */
#include "players/Level_File.h"

#include "clientserver/Server_Persistent.h"

#include "objects/Server_Physical_Object.h"
#include "objects/Server_Terrain_Zone.h"
#include "players/Server_Player.h"
#include "tests/core/Lines_Starting.h"
#include "tests/players/Level_Test_Fixture.h"

#include <limits>
#include <map>
#include <sstream>

namespace level_save_test {

namespace {

// A zone whose block cannot be written, as when the disk fills.
class Unwritable_Zone : public Server_Terrain_Zone {
 public:
  // Server_Persistent and Server_Manifestation are virtual bases, which the most derived class
  // must construct itself; what Server_Terrain_Zone passes to them is ignored for this class.
  Unwritable_Zone(const int32_t networkId, Manifestor_Blueprint *const blueprint)
      : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint),
        Server_Terrain_Zone(networkId, blueprint) {}
  // Fails without writing anything. The TERRAIN_ZONE and END_TERRAIN_ZONE lines come from the
  // caller, so they can still appear around the empty block.
  bool Write_Block(Text_File_Writer &) override { return false; }
};

class Level_Save_Test : public Level_Test {
 protected:
  std::unique_ptr<Server_Level> Read(const std::string &name) {
    failure = {};
    return Level_File::Read(name, failure);
  }
  std::string Saved(const std::string &name) const { return root.Read("saved/Save_Games/" + name + ".sav"); }
  void Write_Level(const std::string &name, const std::string &block) const {
    root.Write("data.pmp/Levels/" + name + ".lvl",
               "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Quellvane Game Set\\Objects.gsf\"\n" + block);
  }
  // The level owns the zone after Adopt, so the pointer returned holds only as long as the level
  // does.
  Server_Terrain_Zone *Add_Zone(const int32_t id, const char *name) {
    auto *const zone = new Server_Terrain_Zone(id, Terrain_Zone_Blueprint::Registry.Find_By_Name("Ford"));
    zone->Set_Name(name);
    EXPECT_TRUE(level->Adopt(zone));
    return zone;
  }

  Level_File::Failure failure;
};

TEST_F(Level_Save_Test, DiplomacyZonesAndAliasesAreSavedAndReadBack) {
  Server_Player *const west = Add_Player(2, "West");
  Server_Player *const east = Add_Player(3, "East");
  Server_Player *const north = Add_Player(4, "North");
  // A status belongs to a pair of players, so setting one side is enough; offers run one way, so 2
  // to 4 and 4 to 2 can differ. West and North get no status and fall to the default, Enemy.
  west->Set_Diplomatic_Status(east, Status("Allied"));
  east->Set_Diplomatic_Status(north, Status("Neutral"));
  north->Set_Diplomatic_Offer(west, Status("Neutral"));
  west->Set_Diplomatic_Offer(north, Status("Allied"));
  Add_Zone(5, "Crossing");
  // Ids 100 to 125 are 26 members, one more than an ALIAS line takes; the Hidden alias below gets
  // 200 to 224, exactly 25.
  for (int32_t id = 100; id < 126; ++id) {
    level->Add_To_Alias(Alias("Shown"), Add_Character(*west, id));
  }
  for (int32_t id = 200; id < 225; ++id) {
    level->Add_To_Alias(Alias("Hidden"), Add_Character(*east, id));
  }
  level->Set_Name("Contest Of Three");
  ASSERT_TRUE(Level_File::Write("Save_Games\\Three.sav", *level));
  const std::string text = Saved("Three");
  EXPECT_EQ(Lines_Starting(text, "NEXT_UNIQUE_ID"), std::vector<std::string>{"NEXT_UNIQUE_ID 1024 "});
  // One line per pair, the lower id first and the pairs in order of id; the pair 2 4 is written
  // although its status was not set.
  EXPECT_EQ(Lines_Starting(text, "DIPLOMATIC_STATUS_BETWEEN"),
            (std::vector<std::string>{"DIPLOMATIC_STATUS_BETWEEN 2 3 \"Allied\" ",
                                      "DIPLOMATIC_STATUS_BETWEEN 2 4 \"Enemy\" ",
                                      "DIPLOMATIC_STATUS_BETWEEN 3 4 \"Neutral\" "}));
  EXPECT_EQ(Lines_Starting(text, "DIPLOMATIC_OFFER"),
            (std::vector<std::string>{"DIPLOMATIC_OFFER 2 4 \"Allied\" ", "DIPLOMATIC_OFFER 4 2 \"Neutral\" "}));
  EXPECT_EQ(Lines_Starting(text, "TERRAIN_ZONE"), std::vector<std::string>{"TERRAIN_ZONE 5 \"Ford\" "});
  // 25 ids fit one line, 26 take two.
  std::vector<std::string> aliasHeads;
  for (const std::string &line : Lines_Starting(text, "ALIAS")) {
    std::istringstream words(line);
    std::string keyword, name, count;
    words >> keyword >> name >> count;
    aliasHeads.push_back(name + " " + count);
  }
  // Hidden comes before Shown although Shown was filled first, and the 26 members of Shown become
  // lines of 25 and 1.
  EXPECT_EQ(aliasHeads, (std::vector<std::string>{"\"Hidden\" 25", "\"Shown\" 25", "\"Shown\" 1"}));

  level.reset();
  std::unique_ptr<Server_Level> read = Read("Save_Games\\Three.sav");
  ASSERT_NE(read, nullptr) << failure.text;
  // The highest id in the file is 224, so the count resumes at 225; the 1024 in the NEXT_UNIQUE_ID
  // line does not set it.
  EXPECT_EQ(read->Next_Network_Id(), 225);
  EXPECT_EQ(read->Name(), "Contest Of Three");
  ASSERT_EQ(read->Players().size(), 3u);
  Server_Player *const readWest = read->Players()[0];
  Server_Player *const readEast = read->Players()[1];
  Server_Player *const readNorth = read->Players()[2];
  // Asked from the side that did not set the status, which shows that the line was applied to both
  // players.
  EXPECT_EQ(readEast->Get_Diplomatic_Status(readWest), Status("Allied"));
  EXPECT_EQ(readNorth->Get_Diplomatic_Status(readEast), Status("Neutral"));
  EXPECT_EQ(readNorth->Get_Diplomatic_Offer(readWest), Status("Neutral"));
  EXPECT_EQ(readWest->Get_Diplomatic_Offer(readNorth), Status("Allied"));
  ASSERT_EQ(read->Terrain_Zones().size(), 1u);
  EXPECT_EQ(read->Terrain_Zones()[0]->Name(), "Crossing");
  EXPECT_EQ(read->Terrain_Zones()[0]->Controller(), read.get());
  ASSERT_NE(read->Find_Alias(Alias("Shown")), nullptr);
  EXPECT_EQ(read->Find_Alias(Alias("Shown"))->size(), 26u);
  EXPECT_EQ(read->Find_Alias(Alias("Hidden"))->size(), 25u);
  ASSERT_TRUE(Level_File::Write("Save_Games\\Again.sav", *read));
  // The level read back is written again, and these lines must match word for word. NEXT_UNIQUE_ID
  // is not among them, since the reloaded level counts on from 225, not 1024.
  for (const char *const word : {"DIPLOMATIC_STATUS_BETWEEN", "DIPLOMATIC_OFFER", "TERRAIN_ZONE", "ALIAS"}) {
    EXPECT_EQ(Lines_Starting(Saved("Again"), word), Lines_Starting(text, word)) << word;
  }
}

TEST_F(Level_Save_Test, LinesNamingWhatDoesNotExistAreIgnored) {
  level.reset();
  // Player 9 does not exist, so that status line does nothing, and of the two lines for 2 and 3
  // the later one decides. Friends is not on the ladder, a player makes no offer to itself, and
  // the alias Nobody is not declared. The Shown line counts three ids, but no object has id 31, so
  // 30 and 2 remain.
  Write_Level("Strays", R"(LEVEL 1 "Contest"
    PLAYER 2 "Human"
    END_PLAYER 2
    PLAYER 3 "Human"
        PROP 30 "Rock"
        END_PROP 30
    END_PLAYER 3
    DIPLOMATIC_STATUS_BETWEEN 2 9 "Allied"
    DIPLOMATIC_STATUS_BETWEEN 2 3 "allied"
    DIPLOMATIC_STATUS_BETWEEN 2 3 "Neutral"
    DIPLOMATIC_OFFER 3 2 "Friends"
    DIPLOMATIC_OFFER 2 2 "Allied"
    ALIAS "Nobody" 1 30
    ALIAS "Shown" 3 30 31 2
    NEXT_UNIQUE_ID 5000
    PART_OF_CAMPAIGN "Saga"
    GAME_TIME 12.5
END_LEVEL 1
)");
  std::unique_ptr<Server_Level> read = Read("Levels\\Strays.lvl");
  ASSERT_NE(read, nullptr) << failure.text;
  Server_Player *const first = read->Players()[0];
  Server_Player *const second = read->Players()[1];
  EXPECT_EQ(first->Get_Diplomatic_Status(second), Status("Neutral"));
  EXPECT_EQ(second->Get_Diplomatic_Offer(first), -1);
  EXPECT_EQ(first->Get_Diplomatic_Offer(first), -1);
  ASSERT_NE(read->Find_Alias(Alias("Shown")), nullptr);
  std::vector<int32_t> members;
  for (const auto &member : *read->Find_Alias(Alias("Shown"))) {
    members.push_back(member.first);
  }
  EXPECT_EQ(members, (std::vector<int32_t>{2, 30}));
  EXPECT_EQ(read->Aliases().size(), 1u);
  // One past prop 30, the highest id of an object in the file; neither the 31 in the alias nor the
  // 5000 of NEXT_UNIQUE_ID counts.
  EXPECT_EQ(read->Next_Network_Id(), 31);
  EXPECT_TRUE(read->Is_Part_Of_Campaign());
  EXPECT_EQ(read->Campaign_Name(), L"Saga");
  EXPECT_FLOAT_EQ(Time_Manager::Server_Clock().Current_Time(), 12.5f);
  // Both travel elsewhere in a save: the level never writes them.
  ASSERT_TRUE(Level_File::Write("Save_Games\\Strays.sav", *read));
  EXPECT_TRUE(Lines_Starting(Saved("Strays"), "PART_OF_CAMPAIGN").empty());
  EXPECT_TRUE(Lines_Starting(Saved("Strays"), "GAME_TIME").empty());
}

// Lines the writer never writes stop the load, naming the file and the
// line: a count past the ids on its line, an id that leaves none for the
// game, numbers that are no numbers where a place or a heading is wanted.
// The nearest lines that load follow.
TEST_F(Level_Save_Test, LinesNoWriterWritesFailTheLoadNamingTheirLine) {
  level.reset();
  // Player 3 owns prop 30; the owned lines go into its block, the level's
  // own after the players, where the writer puts them.
  const auto level_text = [](const std::string &owned, const std::string &levelWide) {
    return "LEVEL 1 \"Contest\"\nPLAYER 2 \"Human\"\nEND_PLAYER 2\nPLAYER 3 \"Human\"\nPROP 30 \"Rock\"\n"
           "END_PROP 30\n" + owned + "END_PLAYER 3\n" + levelWide + "END_LEVEL 1\n";
  };
  // A file cannot use the largest id, since the next id is one past the highest read and would not
  // fit the type. As a count, the same number must be refused by comparing it with what the line
  // holds.
  const std::string top = std::to_string(std::numeric_limits<int32_t>::max());
  const std::string belowTop = std::to_string(std::numeric_limits<int32_t>::max() - 1);
  struct Case {
    const char *name;
    std::string owned;
    std::string levelWide;
    // The refused line as written, then the reason. The message also names the file and the line
    // number, so this text is searched for and not compared whole.
    std::string refusal;
  };
  // Where a count means groups, only whole groups are held: 30 1.5 4 31 2.5 is one triple with two
  // numbers over, and 5 2 6 is one pair with one over. PRESENTED_ITEMS and the lists of ids count
  // single numbers, so 1 8 1 makes 3. A count of 2147483647 would overflow 32 bits if multiplied
  // by the group size, so the largest count has cases of its own.
  const Case cases[] = {
      {"alias counting one id more than it holds", "", "ALIAS \"Shown\" 2 30\n",
       "ALIAS \"Shown\" 2 30 : the ALIAS line counts 2 ids and holds 1"},
      {"alias counting ids to the top of the range", "", "ALIAS \"Work Site\" " + top + " 143\n",
       "ALIAS \"Work Site\" " + top + " 143 : the ALIAS line counts " + top + " ids and holds 1"},
      {"the largest network id", "PROP " + top + " \"Rock\"\nEND_PROP " + top + "\n", "",
       "PROP " + top + " \"Rock\" : " + Server_Persistent::LAST_NETWORK_ID_REFUSED},
      {"an infinite heading", "PROP 31 \"Rock\"\nORIENTATION 0 inf 0\nEND_PROP 31\n", "",
       "ORIENTATION 0 inf 0 : the angles of an orientation must be finite numbers"},
      {"a pitch that is no number", "PROP 31 \"Rock\"\nORIENTATION nan 0 0\nEND_PROP 31\n", "",
       "ORIENTATION nan 0 0 : the angles of an orientation must be finite numbers"},
      {"a body's place at infinity", "CHARACTER 31 \"Peasant\"\nPOSITION 1 2 -inf\nEND_CHARACTER 31\n", "",
       "POSITION 1 2 -inf : the coordinates of a position must be finite numbers"},
      {"an army's place that is no number", "ARMY 31 \"Host\"\nPOSITION nan 0 0\nEND_ARMY 31\n", "",
       "POSITION nan 0 0 : the coordinates of a position must be finite numbers"},
      {"revealed objects counting one more than the line holds", "REVEALED_OBJECTS 2 30 1.5 4 31 2.5\n", "",
       "REVEALED_OBJECTS 2 30 1.5 4 31 2.5 : the REVEALED_OBJECTS line counts 2 triples and holds 1"},
      {"revealed objects counting to the top of the range", "REVEALED_OBJECTS " + top + " 30 1.5 4\n", "",
       "REVEALED_OBJECTS " + top + " 30 1.5 4 : the REVEALED_OBJECTS line counts " + top + " triples and holds 1"},
      {"concealed objects counting to the top of the range", "CONCEALED_OBJECTS " + top + " 30\n", "",
       "CONCEALED_OBJECTS " + top + " 30 : the CONCEALED_OBJECTS line counts " + top + " numbers and holds 1"},
      {"discovered buildings counting one more than the line holds", "DISCOVERED_BUILDINGS 2 30\n", "",
       "DISCOVERED_BUILDINGS 2 30 : the DISCOVERED_BUILDINGS line counts 2 numbers and holds 1"},
      {"presented items counting to the top of the range", "PRESENTED_ITEMS " + top + " 1 8 1\n", "",
       "PRESENTED_ITEMS " + top + " 1 8 1 : the PRESENTED_ITEMS line counts " + top + " numbers and holds 3"},
      {"a negative count", "CONCEALED_OBJECTS -1\n", "",
       "CONCEALED_OBJECTS -1 : the CONCEALED_OBJECTS line counts -1 numbers and holds 0"},
      {"attachment references counting one more than the line holds",
       "PROP 31 \"Rock\"\nATTACHMENT_REFERENCES 2 5 2 6\nEND_PROP 31\n", "",
       "ATTACHMENT_REFERENCES 2 5 2 6 : the ATTACHMENT_REFERENCES line counts 2 pairs and holds 1"},
      {"attachment references counting to the top of the range",
       "PROP 31 \"Rock\"\nATTACHMENT_REFERENCES " + top + " 5 2\nEND_PROP 31\n", "",
       "ATTACHMENT_REFERENCES " + top + " 5 2 : the ATTACHMENT_REFERENCES line counts " + top + " pairs and holds 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Write_Level("Broken", level_text(c.owned, c.levelWide));
    EXPECT_EQ(Read("Levels\\Broken.lvl"), nullptr);
    EXPECT_NE(failure.text.find("Broken.lvl'("), std::string::npos) << failure.text;
    EXPECT_NE(failure.text.find(c.refusal), std::string::npos) << failure.text;
    // These are faults in the file, not in the game set, and the players and prop read before the
    // bad line are gone again.
    EXPECT_FALSE(failure.gameSet);
    EXPECT_EQ(server.Object_Count(), 0u);
  }
  // The limit holds for the level's own id too. level_text fixes that id at 1, so this file is
  // written out in full.
  Write_Level("Top", "LEVEL " + top + " \"Contest\"\nEND_LEVEL " + top + "\n");
  EXPECT_EQ(Read("Levels\\Top.lvl"), nullptr);
  EXPECT_NE(failure.text.find("LEVEL " + top + " \"Contest\" : " + Server_Persistent::LAST_NETWORK_ID_REFUSED),
            std::string::npos)
      << failure.text;

  // The id below the largest leaves the largest for the game, given once
  // and then again rather than wrapping round.
  Write_Level("Edge", level_text("PROP " + belowTop + " \"Rock\"\nORIENTATION -1e30 3e38 0\nEND_PROP " + belowTop +
                                     "\nCHARACTER 31 \"Peasant\"\nPOSITION 1 2 3\nEND_CHARACTER 31\n"
                                     "ARMY 32 \"Host\"\nPOSITION 0 0 0\nEND_ARMY 32\n"
                                     "PROP 33 \"Rock\"\nATTACHMENT_REFERENCES 2 5 2 6 3\nEND_PROP 33\n"
                                     "REVEALED_OBJECTS 2 30 1.5 4 31 2.5 6\nCONCEALED_OBJECTS 1 30\n"
                                     "DISCOVERED_BUILDINGS 0\n",
                                 "ALIAS \"Shown\" 1 30\n"));
  // The orientation's 3e38 lies below the largest float, about 3.4e38, so the huge angles are
  // still finite numbers and pass.
  std::unique_ptr<Server_Level> read = Read("Levels\\Edge.lvl");
  ASSERT_NE(read, nullptr) << failure.text;
  ASSERT_NE(read->Find_Alias(Alias("Shown")), nullptr);
  EXPECT_EQ(read->Find_Alias(Alias("Shown"))->size(), 1u);
  // Counts the lines hold, to the last entry, read whole.
  const Server_Player &owner = *read->Players().at(1);
  EXPECT_EQ(owner.Revealed_Objects(), (std::vector<float>{30.0f, 1.5f, 4.0f, 31.0f, 2.5f, 6.0f}));
  EXPECT_EQ(owner.Concealed_Objects(), std::vector<int32_t>{30});
  // A count of 0 is valid and leaves the list empty.
  EXPECT_TRUE(owner.Discovered_Buildings().empty());
  auto *const prop = dynamic_cast<Server_Physical_Object *>(server.Find_Object(33));
  ASSERT_NE(prop, nullptr);
  // The four numbers after the count pair up as 5 with 2 and 6 with 3.
  EXPECT_EQ(prop->Attachment_References(), (std::map<int32_t, int32_t>{{5, 2}, {6, 3}}));
  EXPECT_EQ(read->Next_Network_Id(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(read->Take_Network_Id(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(read->Take_Network_Id(), std::numeric_limits<int32_t>::max());
}

TEST_F(Level_Save_Test, AnUnknownBlueprintFailsTheLoadAsAGameSetError) {
  struct Case {
    const char *name;
    std::string block;
    std::string failure;
  };
  const Case cases[] = {
      {"player", "PLAYER 2 \"Nobody\"\nEND_PLAYER 2\n", "Nobody"},
      {"terrain zone", "TERRAIN_ZONE 2 \"Nowhere\"\nEND_TERRAIN_ZONE 2\n", "Nowhere"},
      {"landscape", "LANDSCAPE 2 \"Nothing\"\nEND_LANDSCAPE 2\n", "Nothing"},
  };
  level.reset();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Write_Level("Broken", "LEVEL 1 \"Contest\"\n" + c.block + "END_LEVEL 1\n");
    EXPECT_EQ(Read("Levels\\Broken.lvl"), nullptr);
    EXPECT_EQ(failure.text, "Failed to find blueprint! Name : " + c.failure + ".\n");
    EXPECT_TRUE(failure.gameSet);
    EXPECT_EQ(server.Object_Count(), 0u);
  }
  // The same lines with known blueprints load.
  Write_Level("Known", "LEVEL 1 \"Contest\"\nPLAYER 2 \"human\"\nEND_PLAYER 2\n"
                       "TERRAIN_ZONE 3 \"FORD\"\nEND_TERRAIN_ZONE 3\nEND_LEVEL 1\n");
  // The names human and FORD differ in case from Human and Ford in the game set, and still find
  // their blueprints.
  std::unique_ptr<Server_Level> read = Read("Levels\\Known.lvl");
  ASSERT_NE(read, nullptr) << failure.text;
  EXPECT_EQ(read->Players().size(), 1u);
  EXPECT_EQ(read->Terrain_Zones().size(), 1u);
}

TEST_F(Level_Save_Test, ABlockThatFailsIsClosedAndTheSaveReportsTheFailure) {
  Server_Player *const west = Add_Player(2, "West");
  // Zone 5 is adopted before zone 6 and fails, which ends the writing of zones: no line of zone 6
  // reaches the file.
  auto *const zone = new Unwritable_Zone(5, Terrain_Zone_Blueprint::Registry.Find_By_Name("Ford"));
  ASSERT_TRUE(level->Adopt(zone));
  Add_Zone(6, "Never Written");
  level->Add_To_Alias(Alias("Shown"), west);
  // The writer goes on to the end of the level and still returns false, so a file exists after
  // this failed save.
  EXPECT_FALSE(Level_File::Write("Save_Games\\Broken.sav", *level));
  const std::string text = Saved("Broken");
  EXPECT_EQ(Lines_Starting(text, "END_TERRAIN_ZONE"), std::vector<std::string>{"END_TERRAIN_ZONE 5 "});
  EXPECT_TRUE(Lines_Starting(text, "TERRAIN_ZONE").size() == 1u);
  // What comes after the zones is still written, and the level is closed.
  EXPECT_EQ(Lines_Starting(text, "ALIAS"), std::vector<std::string>{"ALIAS \"Shown\" 1 2 "});
  EXPECT_EQ(Lines_Starting(text, "END_LEVEL"), std::vector<std::string>{"END_LEVEL 1 "});
}

}  // namespace

}  // namespace level_save_test
