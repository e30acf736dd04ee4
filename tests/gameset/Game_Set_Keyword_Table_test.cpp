/*
 * Checks the game-set keyword table in both directions, from word to id and from id to word,
 * including the one word that two ids share.
 */
#include "gameset/Game_Set_Keyword_Table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace game_set_keyword_table_test {

TEST(Game_Set_Keyword_Table, EveryWordHasOneIdAndSpawnHasTwo) {
  const Keyword_Table &table = Game_Set_Keyword_Table();
  EXPECT_EQ(table.Get_Id("VERSION"), 1);
  EXPECT_EQ(table.Get_Id("EOF"), 4);
  // Looking up the word gives 60012, though 22105 has the same text. That makes 22105 the path
  // category's id, which the loop below exempts from the round trip.
  EXPECT_EQ(table.Get_Id("SPAWN"), 60012);
  EXPECT_STREQ(table.Get_Text(22105), "SPAWN");
  EXPECT_STREQ(table.Get_Text(60012), "SPAWN");
  EXPECT_EQ(table.Get_Id("GAME_TEXT_WINDOW_END"), GSK_GAME_TEXT_WINDOW_END);
  EXPECT_EQ(table.Get_Id("AI__SPAWN_LOCATION_SELECTOR"), GSK_AI_SPAWN_LOCATION_SELECTOR);
  EXPECT_EQ(table.Get_Id("3D_CLIP"), GSK_3D_CLIP);
  for (const char *notWord : {"colour_red", "Colour_Red", "END_GAME_TEXT_WINDOW", "", "VERSION "}) {
    EXPECT_EQ(table.Get_Id(notWord), NO_KEYWORD) << notWord;
  }

  // Ids are distinct, positive and never the reserved two; every id's text
  // leads back to it except the path category's "SPAWN".
  std::set<int32_t> ids;
  int32_t words = 0;
  for (int32_t id = 1; id <= 60012; ++id) {
    const char *const text = table.Get_Text(id);
    if (text == nullptr) {
      continue;
    }
    ids.insert(id);
    if (id != GSK_SPAWN_PATH_CATEGORY) {
      EXPECT_EQ(table.Get_Id(text), id) << text;
      words++;
    }
  }
  // 863 ids but 862 round trips: the second id of "SPAWN" is counted here and skipped there.
  EXPECT_EQ(ids.size(), 863u);
  EXPECT_EQ(words, 862);
  EXPECT_EQ(ids.count(NO_KEYWORD) + ids.count(END_OF_BLOCK), 0u);
}

}  // namespace game_set_keyword_table_test
