#include "Program_Run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <sstream>
#include <string>

namespace delete_key_program_test {

namespace {

// The ids of the corpses the save's level lists.
std::set<int32_t> Corpses(const std::string &save) {
  std::set<int32_t> ids;
  const size_t at = save.find("CORPSE_LIST ");
  if (at == std::string::npos) {
    return ids;
  }
  std::istringstream line(save.substr(at + 12, save.find('\n', at) - at - 12));
  int32_t count = 0;
  line >> count;
  for (int32_t i = 0; i < count; ++i) {
    double died = 0.0;
    int32_t id = 0;
    if (line >> died >> id) {
      ids.insert(id);
    }
  }
  return ids;
}

// Delete kills the player's selected Peasant through the server: it lies
// among the corpses, its neighbours live on, and the player's population
// counts six of the seven units it began with.
TEST_F(Program_Run, Delete_Kills_The_Selected_Peasant) {
  const Run_Result run = Run({"--level", "Save_Games\\Basic Economy.lvl", "--script",
                              Script("game_delete_peasant.txt"), "--save-on-exit", "deleted"});
  ASSERT_EQ(0, run.status) << run.output;
  const std::string save = Read_File(area.path / "saved" / "Save_Games" / "deleted.sav");
  const std::set<int32_t> corpses = Corpses(save);
  EXPECT_EQ(1u, corpses.count(102)) << save;
  EXPECT_EQ(0u, corpses.count(101));
  EXPECT_EQ(0u, corpses.count(103));
  const size_t player = save.find("PLAYER 11 \"Human Player\"");
  ASSERT_NE(player, std::string::npos) << save;
  const std::string block = save.substr(player, save.find("END_PLAYER 11", player) - player);
  EXPECT_NE(block.find("ITEM \"population count\" 6. \n"), std::string::npos) << block;
}

}  // namespace

}  // namespace delete_key_program_test
