/*
 * Checks two lookups of a word in a null-terminated table of names, one ignoring case and one
 * exact. Both give the entry's index, or -1 when nothing matches.
 */
#include "core/Find_In_Name_Table.h"

#include <gtest/gtest.h>

namespace find_in_name_table_test {

namespace {

// The closing nullptr marks the end of the table; no count is passed.
const char *const FORMATIONS[] = {"GROUP", "LINE", "COLUMN", "ORB", "WEDGE", nullptr};
const char *const EMPTY[] = {nullptr};

}  // namespace

TEST(Find_In_Name_Table, NoCaseMatchesWholeWordsInAnyCase) {
  const struct {
    const char *text;
    int32_t index;
  } cases[] = {
      {"line", 1}, {"LINE", 1}, {"wEdGe", 4}, {"GROUP", 0},
      {"lin", -1}, {"lines", -1}, {"", -1}, {nullptr, -1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Find_In_Name_Table_No_Case(FORMATIONS, c.text), c.index) << (c.text ? c.text : "(null)");
  }
  EXPECT_EQ(Find_In_Name_Table_No_Case(EMPTY, "LINE"), -1);
  EXPECT_EQ(Find_In_Name_Table_No_Case(nullptr, "LINE"), -1);
}

TEST(Find_In_Name_Table, ExactMatchesLengthAndBytes) {
  // The view of "LINEAR" cut to four characters has no terminator after "LINE", so it matches only
  // if the lookup respects the given length.
  const struct {
    std::string_view text;
    int32_t index;
  } cases[] = {
      {"LINE", 1}, {"ORB", 3}, {std::string_view("LINEAR", 4), 1},
      {"line", -1}, {"LIN", -1}, {"LINES", -1}, {"", -1},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Find_In_Name_Table(FORMATIONS, c.text), c.index) << c.text;
  }
  EXPECT_EQ(Find_In_Name_Table(EMPTY, "LINE"), -1);
}

}  // namespace find_in_name_table_test
