#include "players/Level_File.h"
#include "players/Server_Player.h"
#include "tests/players/Player_Test_Fixture.h"

#include <cstdint>
#include <string>
#include <vector>

// How a server player reads and writes the block of its computer player.
namespace computer_player_save_test {

namespace {

class Player_Save_Test : public Player_Test {
 protected:
  void Write_Level(const std::string &name, const std::string &block) const {
    root.Write("data.pmp/Levels/" + name + ".lvl",
               "FORMAT SCENARIO\nVERSION 1.0\nMODE TEXT\nGAME_SET \"Quellvane Game Set\\Players.gsf\"\n" + block);
  }
};

TEST_F(Player_Save_Test, ColourIndicesOutsideTheTableBecomeZeroAComputerPlayersBlockKeepsItsLinesAndTheCelestialWaits) {
  // The computer player's block holds a line that would set the colour if
  // the player read it.
  Write_Level("Colours", "LEVEL 1 \"Skirmish\"\n"
                         "PLAYER 10 \"Human Player\"\nCOLOUR_INDEX 9\nAI_CONTROLLER\nCOLOUR_INDEX 5\nEND_AI_CONTROLLER\n"
                         "END_PLAYER 10\n"
                         "PLAYER 11 \"Human Player\"\nCOLOUR_INDEX 8\nEND_PLAYER 11\n"
                         "PLAYER 12 \"Human Player\"\nCOLOUR_INDEX 7\nEND_PLAYER 12\n"
                         "PLAYER 13 \"Human Player\"\nCOLOUR_INDEX -1\nEND_PLAYER 13\n"
                         "PLAYER 14 \"Human Player\"\nCOLOUR_INDEX 0\nSTART_CAMERA_POS 1 2 3\n"
                         "START_CAMERA_ORIENTATION 0.25 0.5\nUSER_OVERRIDE_HACK__CHOSEN_CELESTIAL 3.5\n"
                         "END_PLAYER 14\n"
                         "END_LEVEL 1\n");
  level.reset();
  Server_Player::Pending_Chosen_Celestial = {};
  level = Read("Levels\\Colours.lvl");
  ASSERT_NE(level, nullptr);
  std::vector<int32_t> colours;
  for (const Server_Player *const player : level->Players()) {
    colours.push_back(player->Colour_Index());
  }
  EXPECT_EQ(colours, (std::vector<int32_t>{0, 0, 7, 0, 0}));
  EXPECT_NE(level->Players().front()->Get_AI_Controller(), nullptr);
  EXPECT_EQ(level->Players().back()->Get_AI_Controller(), nullptr);
  const Server_Player &last = *level->Players().back();
  EXPECT_FLOAT_EQ(last.Start_Camera_Position().z, 3.0f);
  EXPECT_FLOAT_EQ(last.Start_Camera_Heading().facing, 0.5f);
  // Kept for the user object the client will send.
  EXPECT_TRUE(Server_Player::Pending_Chosen_Celestial.pending);
  EXPECT_FLOAT_EQ(Server_Player::Pending_Chosen_Celestial.value, 3.5f);
  Server_Player::Pending_Chosen_Celestial = {};
}

TEST_F(Player_Save_Test, AComputerPlayersBlockThatDoesNotReadIsDroppedAndTheLevelLoadsOn) {
  // 10: the file ends inside a block nested in the controller's; 11: the
  // block never ends before the player's end; 12: a whole block.
  Write_Level("Broken", "LEVEL 1 \"Skirmish\"\n"
                        "PLAYER 10 \"Computer Player\"\nAI_CONTROLLER\nEQUILIBRIUM_SCHEDULE\nEND_AI_CONTROLLER\n"
                        "COLOUR_INDEX 6\nEND_PLAYER 10\n"
                        "PLAYER 11 \"Computer Player\"\nAI_CONTROLLER\nCOLOUR_INDEX 5\nEND_PLAYER 11\n"
                        "PLAYER 12 \"Computer Player\"\nAI_CONTROLLER\nEND_AI_CONTROLLER\nCOLOUR_INDEX 4\n"
                        "END_PLAYER 12\n"
                        "END_LEVEL 1\n");
  level.reset();
  level = Read("Levels\\Broken.lvl");
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->Players().size(), 3u);
  std::vector<int32_t> colours;
  std::vector<bool> controlled;
  for (const Server_Player *const player : level->Players()) {
    colours.push_back(player->Colour_Index());
    controlled.push_back(player->Get_AI_Controller() != nullptr);
  }
  EXPECT_EQ(colours, (std::vector<int32_t>{6, 5, 4}));
  EXPECT_EQ(controlled, (std::vector<bool>{false, false, true}));

  // Written back, only the player with a controller has a block.
  ASSERT_TRUE(Level_File::Write("Save_Games\\Mended.sav", *level));
  EXPECT_EQ(Lines_Starting(Saved("Mended"), "AI_CONTROLLER").size(), 1u);
  EXPECT_EQ(Lines_Starting(Saved("Mended"), "END_AI_CONTROLLER").size(), 1u);
}

}  // namespace

}  // namespace computer_player_save_test
