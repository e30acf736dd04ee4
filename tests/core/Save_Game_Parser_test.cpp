/*
 * Checks that text saved by name can be read back, including references to objects that are looked
 * up later by id. The fixture mounts a temporary directory as the game's root; writer and parser
 * share one keyword table, and an installed finder turns ids into object addresses. The file
 * manager and the finder are global, so each test has to leave them cleared.
 */
#include "core/Save_Game_Parser.h"

#include "core/Game_file_manager.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Writer.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace save_game_parser_test {

namespace {

enum Test_Keyword : int32_t { OWNER = 1, TARGETS = 2 };

// The static table outlives every writer and parser that is given its address.
const Keyword_Table &Test_Table() {
  static const Keyword_Table table = {{OWNER, "OWNER"}, {TARGETS, "TARGETS"}};
  return table;
}

// Stand-ins for server objects: the parser only hands their addresses on.
int objects[3];

Server_Side_Object *Object(const int index) { return reinterpret_cast<Server_Side_Object *>(&objects[index]); }

// Ids start at 1: id 3 gives Object(2), and 7 gives null.
Server_Side_Object *Find_Test_Object(const int32_t networkId) {
  return networkId >= 1 && networkId <= 3 ? Object(networkId - 1) : nullptr;
}

class Save_Game_Parser_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(root.path / "data.pmp");
    // A fatal failure here keeps the test body from running without a mounted manager.
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
  }
  void TearDown() override {
    Save_Game_Parser::Set_Object_Finder(nullptr);
    // Done while the directory still exists; root is removed later, with the fixture.
    Delete_Game_File_Manager();
  }

  Temp_Directory root;
};

TEST_F(Save_Game_Parser_test, Files_Written_By_Name_Land_In_The_Saved_Area_And_Read_Back) {
  {
    // The enclosing block destroys the writer before the file is read back.
    Text_File_Writer writer("Save_Games\\slot.sav", &Test_Table());
    ASSERT_TRUE(writer.OK);
    writer.Write_Keyword(OWNER, NO_LINE_END);
    writer.Write_Int(2, LINE_END);
  }
  EXPECT_EQ(root.Read("saved/Save_Games/slot.sav"), "OWNER 2 \n");
  // A second writer truncates what the first one left.
  {
    Text_File_Writer writer("Save_Games\\slot.sav", &Test_Table());
    writer.Write_Keyword(TARGETS, NO_LINE_END);
    writer.Write_Int(3, NO_LINE_END);
    writer.Write_Int(1, NO_LINE_END);
    writer.Write_Int(7, LINE_END);
  }
  EXPECT_EQ(root.Read("saved/Save_Games/slot.sav"), "TARGETS 3 1 7 \n");

  Save_Game_Parser::Set_Object_Finder(Find_Test_Object);
  // The letter case differs from the name written, so this also checks that the lookup ignores
  // case.
  Save_Game_Parser parser(std::string_view("save_games\\SLOT.sav"), &Test_Table());
  ASSERT_TRUE(parser.OK);
  ASSERT_TRUE(parser.Next_Keyword());
  Server_Side_Object *now = nullptr;
  Server_Side_Object *later = nullptr;
  // Starts out non-null so that the null expected at the end proves a write took place.
  Server_Side_Object *missing = Object(0);
  now = parser.Read_Object_Reference();
  // Takes the next id, 1, but leaves the pointer alone until Resolve_Object_References, so the
  // variable must still exist then.
  parser.Defer_Object_Reference(&later);
  parser.Defer_Object_Reference(&missing);
  EXPECT_EQ(now, Object(2));
  EXPECT_EQ(later, nullptr);
  parser.Resolve_Object_References();
  EXPECT_EQ(later, Object(0));
  EXPECT_EQ(missing, nullptr);

  Save_Game_Parser::Set_Object_Finder(nullptr);
  parser.Rewind();
  ASSERT_TRUE(parser.Next_Keyword());
  // The same id 3 as before, but with no finder installed it reads as null.
  EXPECT_EQ(parser.Read_Object_Reference(), nullptr);
  std::wstring name;
  parser.Get_File_Name(name);
  EXPECT_EQ(name, L"save_games\\SLOT.sav");
}

TEST_F(Save_Game_Parser_test, A_File_That_Cannot_Be_Opened_Reads_As_Empty) {
  root.Write("stray.txt", "OWNER 1\n");
  // The file exists, yet only in the root folder, which this parser does not search.
  Save_Game_Parser parser(std::wstring(L"stray.txt"), &Test_Table());
  EXPECT_FALSE(parser.OK);
  EXPECT_EQ(parser.Get_Error(), "'stray.txt' : file cannot be opened");
  EXPECT_FALSE(parser.Next_Keyword());
  EXPECT_FALSE(parser.Next_Line());
  EXPECT_FALSE(parser.Skip_To_Keyword(OWNER));
  EXPECT_EQ(parser.Read_Keyword(CONSUME), NO_KEYWORD);

  // The ordinary reader may look in the root folder when asked to.
  Text_File_Parser allowed(std::wstring(L"stray.txt"), &Test_Table(), true);
  EXPECT_TRUE(allowed.OK);
  EXPECT_TRUE(allowed.Next_Keyword());
}

}  // namespace

}  // namespace save_game_parser_test
