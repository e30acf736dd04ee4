/*
 * Pins down both directions of a keyword lookup: word to id through Get_Id, and id to word through
 * Get_Text. The directions are checked separately, because a repeated registration overwrites an
 * entry in one of them and leaves the other standing. A miss has a fixed answer too: NO_KEYWORD
 * for a word, a null pointer for an id.
 */
#include "core/Keyword_Table.h"

#include <gtest/gtest.h>

#include <string>

namespace keyword_table_test {

TEST(Keyword_Table, LooksUpWordsExactlyBothWays) {
  const Keyword_Table table = {{1, "ALPHA"}, {-7, "NEGATIVE_ID"}, {3, "caf\xC3\xA9"}, {4, "ALPHA_2"}};

  struct Case {
    const char *text;
    int32_t id;
  };
  // Matching is exact in case and length: ALPH, a mere prefix, and ALPHA with a trailing blank
  // both miss.
  const Case cases[] = {
      {"ALPHA", 1},
      {"NEGATIVE_ID", -7},
      {"caf\xC3\xA9", 3},
      {"ALPHA_2", 4},
      {"alpha", NO_KEYWORD},
      {"Alpha", NO_KEYWORD},
      {"ALPH", NO_KEYWORD},
      {"ALPHA ", NO_KEYWORD},
      {"CAF\xC3\xA9", NO_KEYWORD},
      {"", NO_KEYWORD},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(table.Get_Id(c.text), c.id) << '"' << c.text << '"';
    if (c.id != NO_KEYWORD) {
      ASSERT_NE(table.Get_Text(c.id), nullptr);
      EXPECT_STREQ(table.Get_Text(c.id), c.text);
    }
  }
  EXPECT_EQ(table.Get_Id(std::string("ALPHA")), 1);
  // The cast gives the null the type of an ordinary C string argument; the lookup must report a
  // miss for it.
  EXPECT_EQ(table.Get_Id(static_cast<const char *>(nullptr)), NO_KEYWORD);

  for (const int32_t unknown : {0, 2, NO_KEYWORD, END_OF_BLOCK}) {
    EXPECT_EQ(table.Get_Text(unknown), nullptr) << unknown;
  }
}

TEST(Keyword_Table, EmptyWordIsFoundOnlyWhenRegistered) {
  Keyword_Table table;
  EXPECT_EQ(table.Get_Id(""), NO_KEYWORD);
  table.Register(12, "");
  EXPECT_EQ(table.Get_Id(""), 12);
  EXPECT_STREQ(table.Get_Text(12), "");
}

TEST(Keyword_Table, SecondRegistrationOfAnIdReplacesItsWord) {
  // Id 5 ends up with the text NEW, yet OLD still leads to 5: replacing the text does not remove
  // the older word.
  const Keyword_Table table = {{5, "OLD"}, {5, "NEW"}};
  EXPECT_STREQ(table.Get_Text(5), "NEW");
  EXPECT_EQ(table.Get_Id("OLD"), 5);
  EXPECT_EQ(table.Get_Id("NEW"), 5);
}

TEST(Keyword_Table, SecondRegistrationOfAWordReplacesItsId) {
  const Keyword_Table table = {{22105, "SPAWN"}, {60012, "SPAWN"}};
  EXPECT_EQ(table.Get_Id("SPAWN"), 60012);
  EXPECT_STREQ(table.Get_Text(22105), "SPAWN");
  EXPECT_STREQ(table.Get_Text(60012), "SPAWN");
}

TEST(Keyword_Table, WordsAreCopiedFromTheirSource) {
  Keyword_Table table;
  {
    std::string built = "Vec";
    built += "3";
    table.Register(9, built);
    // Changing the source, then leaving its scope, would expose a table that kept a pointer to the
    // caller's characters.
    built.assign("XXXX");
  }
  EXPECT_EQ(table.Get_Id("Vec3"), 9);
  EXPECT_STREQ(table.Get_Text(9), "Vec3");
}

TEST(Keyword_Table, EveryWordOfALargeTableIsFoundAsItGrows) {
  Keyword_Table table;
  constexpr int32_t COUNT = 3000;
  for (int32_t id = 0; id < COUNT; ++id) {
    table.Register(id, "WORD_" + std::to_string(id));
    // Each word registered so far still leads to its id, however often the
    // table has grown since.
    ASSERT_EQ(table.Get_Id("WORD_" + std::to_string(id / 2)), id / 2) << id;
  }
  for (int32_t id = 0; id < COUNT; ++id) {
    const std::string word = "WORD_" + std::to_string(id);
    EXPECT_EQ(table.Get_Id(Keyword_Key(word)), id) << word;
    EXPECT_EQ(table.Get_Id("word_" + std::to_string(id)), NO_KEYWORD) << word;
    EXPECT_EQ(table.Get_Id(word + "_"), NO_KEYWORD) << word;
  }
  // COUNT + 1 is 3001, an id the loops never used. WORD_17 moves to it, while id 17 keeps its
  // text.
  table.Register(COUNT + 1, "WORD_17");
  EXPECT_EQ(table.Get_Id("WORD_17"), COUNT + 1);
  EXPECT_STREQ(table.Get_Text(17), "WORD_17");
}

TEST(Keyword_Table, HeaderTableHoldsTheFixedHeaderIds) {
  const Keyword_Table &header = Header_Keyword_Table();
  struct Case {
    const char *text;
    int32_t id;
  };
  const Case cases[] = {{"FORMAT", 8001}, {"VERSION", 8003}, {"MODE", 8004}, {"BINARY", 8005}, {"TEXT", 8006}};
  for (const Case &c : cases) {
    EXPECT_EQ(header.Get_Id(c.text), c.id) << c.text;
    EXPECT_STREQ(header.Get_Text(c.id), c.text);
  }
  EXPECT_EQ(header.Get_Text(8002), nullptr);
  // Equal addresses show that repeated calls return the same table, not a new one.
  EXPECT_EQ(&header, &Header_Keyword_Table());
}

}  // namespace keyword_table_test
