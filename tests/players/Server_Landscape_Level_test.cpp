/*
 * Writes small level files around the Tiny map, reads them with Level_File::Read and checks which
 * landscape ends up under the level. The fixture first builds a data area holding the map and the
 * game set, then installs the services that reading a level relies on. Each test supplies its
 * LANDSCAPE blocks, and Write_Level wraps them in a header and one player. The current Landscape
 * and Server_Landscape are shared by the whole process, so the tests follow them along with the
 * level's own pointer through a load, a save, a failed read and a refused second block.
 */
#include "clientserver/Association_Categories.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Reaction_Services.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "players/Level_File.h"
#include "players/Server_Level.h"
#include "players/Server_Object_Kinds.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"
#include "tests/Test_Paths.h"
#include "tests/terrain/Map_Fixture.h"

#include <filesystem>
#include <memory>
#include <string>

namespace server_landscape_level_test {

namespace {

// The Tiny map beside the objects' test game set, and levels written into
// the data area by each test.
class Server_Landscape_Level : public Map_Fixture {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::filesystem::path(QV_TINY_DATA) / "data.pmp", root.path / "data.pmp",
                          std::filesystem::copy_options::recursive);
    // The game set goes inside the copied data.pmp, so this copy comes second: a recursive copy
    // creates its target folder but not that folder's missing parents.
    std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/objects/data.pmp/Quellvane Game Set",
                          root.path / "data.pmp/Quellvane Game Set", std::filesystem::copy_options::recursive);
    Mount();
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Manifestor_Services::Install(&manifestors);
    Install_Server_Object_Kinds();
  }
  // The services are members of the fixture, so the installed pointers are cleared here, before
  // those members are destroyed. The base class tears down last.
  void TearDown() override {
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Manifestor_Services::Install(nullptr);
    Game_Set::Unload();
    Map_Fixture::TearDown();
  }
  void Write_Level(const std::string &name, const std::string &landscape) {
    Write("Levels/" + name + ".lvl", "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\n"
                                     "GAME_SET \"Quellvane Game Set\\Objects.gsf\"\n"
                                     "LEVEL 1 \"Skirmish\"\n    NAME \"On Tiny\"\n" +
                                         landscape +
                                         "    PLAYER 3 \"Human\"\n    END_PLAYER 3\nEND_LEVEL 1\n");
  }
  // Clears the failure first, so a second read in one test cannot show the text of an earlier one.
  // The result is null when the level fails, with the reason left in failure.
  std::unique_ptr<Server_Level> Read(const std::string &name) {
    failure = {};
    return Level_File::Read(name, failure);
  }

  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Level_File::Failure failure;
};

TEST_F(Server_Landscape_Level, A_Level_Takes_On_The_Landscape_Its_Map_Names_And_Saves_It_Without_A_Name) {
  Write_Level("Tiny", "    LANDSCAPE 2 \"\"\n        MAP \"Maps\\Tiny\\Tiny.scn\"\n    END_LANDSCAPE 2\n");
  std::unique_ptr<Server_Level> level = Read("Levels\\Tiny.lvl");
  ASSERT_NE(level, nullptr) << failure.text;
  Server_Landscape *const landscape = level->Landscape();
  ASSERT_NE(landscape, nullptr);
  EXPECT_EQ(Server_Landscape::Current(), landscape);
  EXPECT_EQ(Landscape::Current(), landscape->Ground());
  EXPECT_EQ(landscape->Controller(), level.get());
  EXPECT_EQ(landscape->Columns(), 20u);
  // One past the highest id in the file: the landscape has 2 and the player 3, so 4 comes next.
  EXPECT_EQ(level->Next_Network_Id(), 4);

  ASSERT_TRUE(Level_File::Write("Save_Games\\Tiny.sav", *level));
  const std::string saved = root.Read("saved/Save_Games/Tiny.sav");
  // Searching for the whole stretch at once also fixes the order: the id counter, the landscape,
  // then the players.
  EXPECT_NE(saved.find("    NEXT_UNIQUE_ID 4 \n\n    LANDSCAPE 2 \n\n        MAP \"Maps\\Tiny\\Tiny.scn\" \n\n"
                       "    END_LANDSCAPE 2 \n\n    PLAYER 3"),
            std::string::npos)
      << saved;
  // Destroying the level must clear both current pointers, so that the reload below starts without
  // the old landscape.
  level.reset();
  EXPECT_EQ(Server_Landscape::Current(), nullptr);
  EXPECT_EQ(Landscape::Current(), nullptr);

  level = Read("Save_Games\\Tiny.sav");
  ASSERT_NE(level, nullptr) << failure.text;
  ASSERT_NE(level->Landscape(), nullptr);
  EXPECT_EQ(level->Landscape()->Scenario_Name(), "Maps\\Tiny\\Tiny.scn");
  ASSERT_TRUE(Level_File::Write("Save_Games\\Again.sav", *level));
  // Saving a level that was itself loaded from a save must give the same text, so nothing drifts
  // over repeated saves.
  EXPECT_EQ(root.Read("saved/Save_Games/Again.sav"), saved);
}

TEST_F(Server_Landscape_Level, A_Level_Whose_Map_Is_Missing_Fails_With_The_Loaders_Message) {
  Write_Level("Lost", "    LANDSCAPE 2\n        MAP \"Maps\\Lost\\Lost.scn\"\n    END_LANDSCAPE 2\n");
  EXPECT_EQ(Read("Levels\\Lost.lvl"), nullptr);
  EXPECT_EQ(failure.text, "failed to open file \"Maps\\Lost\\Lost.scn\"");
  EXPECT_FALSE(failure.gameSet);
  // A failed read leaves no half-built landscape behind as the current one.
  EXPECT_EQ(Server_Landscape::Current(), nullptr);
  EXPECT_EQ(Landscape::Current(), nullptr);
}

TEST_F(Server_Landscape_Level, A_Level_Stands_On_One_Landscape) {
  Write_Level("Twice", "    LANDSCAPE 2\n        MAP \"Maps\\Tiny\\Tiny.scn\"\n    END_LANDSCAPE 2\n"
                       "    LANDSCAPE 5\n    END_LANDSCAPE 5\n");
  std::unique_ptr<Server_Level> level = Read("Levels\\Twice.lvl");
  ASSERT_NE(level, nullptr) << failure.text;
  ASSERT_NE(level->Landscape(), nullptr);
  EXPECT_EQ(level->Landscape()->Network_Id(), 2);
  // The refused block's id 5 is not counted; otherwise the next id would be 6.
  EXPECT_EQ(level->Next_Network_Id(), 4);
}

}  // namespace

namespace {

// A second block that names a map, even one that does not load, is passed
// over before its map loads: the first one's ground stays under the level.
TEST_F(Server_Landscape_Level, A_Second_Landscape_Naming_A_Map_Is_Refused_Before_Its_Map_Loads) {
  // The Lost map shows the order of the checks. Loading it fails the whole level, as the missing
  // map test proves, so a level that still reads cannot have tried to load it.
  for (const char *const second : {"Maps\\Tiny\\Tiny.scn", "Maps\\Lost\\Lost.scn"}) {
    Write_Level("Twice", "    LANDSCAPE 2\n        MAP \"Maps\\Tiny\\Tiny.scn\"\n    END_LANDSCAPE 2\n"
                         "    LANDSCAPE 5\n        MAP \"" + std::string(second) + "\"\n    END_LANDSCAPE 5\n");
    testing::internal::CaptureStderr();
    std::unique_ptr<Server_Level> level = Read("Levels\\Twice.lvl");
    // The capture ends before the first assertion, because a failing ASSERT returns from the test
    // and would leave stderr captured.
    const std::string warned = testing::internal::GetCapturedStderr();
    ASSERT_NE(level, nullptr) << second << ": " << failure.text;
    ASSERT_NE(level->Landscape(), nullptr);
    EXPECT_EQ(level->Landscape()->Network_Id(), 2);
    ASSERT_NE(Landscape::Current(), nullptr) << second;
    EXPECT_EQ(Landscape::Current(), level->Landscape()->Ground());
    EXPECT_EQ(Server_Landscape::Current(), level->Landscape());
    EXPECT_EQ(level->Players().size(), 1u) << "the lines after the refused block are read";
    EXPECT_NE(warned.find("Twice.lvl'(10) :     LANDSCAPE 5 : "), std::string::npos) << warned;
    EXPECT_NE(warned.find("a second LANDSCAPE block is refused"), std::string::npos) << warned;
  }
}

}  // namespace

}  // namespace server_landscape_level_test
