/*
 * Checks a table of keyed texts loaded from language files through the process-wide file manager.
 * The fixture writes files into a temporary data area and mounts it, after which a table loads
 * them by path and is asked by key or by index. Mount has to come before Load, since the table
 * finds its files through the mounted manager. Loads that fail are checked by their result code
 * and, for malformed text, by the message shown.
 */
#include "core/CStringTable.h"

#include "core/Game_file_manager.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "tests/Test_Paths.h"
#include "tests/core/Memory_File.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace cstringtable_test {

namespace {

// Binary mode keeps the encoded bytes and line ends as they are on disk. A file that cannot be
// opened gives an empty string, not an error.
std::string Fixture(const std::string &name) {
  std::ifstream in(std::string(QV_FIXTURES_DIR) + "/languages/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Language_Files = std::vector<std::pair<std::string, std::string>>;

// A fresh data area holding the given files under "Languages", mounted as
// the process's file manager until the next Mount or the end of the test.
class String_Table_Test : public testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the manager goes while its directory
  // object still exists.
  void TearDown() override { Delete_Game_File_Manager(); }

  void Mount(const Language_Files &languageFiles) {
    // The old manager must go before the next line replaces the directory it was mounted on.
    Delete_Game_File_Manager();
    root = std::make_unique<Temp_Directory>();
    // Makes data.pmp exist even when a case supplies no language files.
    root->Write("data.pmp/.keep", "");
    for (const auto &[name, contents] : languageFiles) {
      root->Write("data.pmp/Languages/" + name, contents);
    }
    // A failed assertion here leaves Mount but not the test that called it.
    ASSERT_EQ(Game_file_manager::Start(root->Wide()), Game_file_manager::MOUNTED);
  }

  CStringTable::Load_Result Load(const std::string &name = "Languages\\Language") { return table.Load(name); }

  std::wstring Text(const std::string &key) { return table.LookupString(key); }

  std::unique_ptr<Temp_Directory> root;
  CStringTable table;
};

TEST_F(String_Table_Test, Language_Files_From_Other_Tools_Read_Alike_In_Every_Encoding) {
  for (const char *const fixture : {"western-utf16le-bom.TXT", "western-utf16le.TXT", "western-windows-1252.TXT"}) {
    SCOPED_TRACE(fixture);
    Mount({{"Language.TXT", Fixture(fixture)}});
    CStringTable loaded;
    ASSERT_EQ(loaded.Load("Languages\\Language"), CStringTable::LOAD_DONE);

    EXPECT_STREQ(loaded.LookupString("FAREWELL"), L"Goodbye");
    // The backslash stays before the quote it keeps in the text.
    EXPECT_STREQ(loaded.LookupString("QUOTED"), L"Say \\\"hi\\\" now");
    EXPECT_STREQ(loaded.LookupString("ACCENTED"), L"Caf\u00e9 d\u00e9j\u00e0 vu \u2013 10 \u20ac");
    EXPECT_STREQ(loaded.LookupString("AFTER_NUMBER"), L"kept");

    // The later definition wins; the earlier one keeps its index and text.
    EXPECT_STREQ(loaded.LookupString("GREETING"), L"Hello again");
    // The two definitions sit at indices 0 and 2, and a lookup by key finds the later one.
    EXPECT_EQ(loaded.FindIndex("GREETING"), 2);
    EXPECT_STREQ(loaded.GetTextByIndex(0), L"Hello, world");
    std::string key;
    EXPECT_TRUE(loaded.GetKeyByIndex(0, key));
    EXPECT_EQ(key, "GREETING");

    // A word followed by a word drops both; a word right before the end too.
    for (const char *const dropped : {"ORPHAN", "KEYLESS", "TRAILING"}) {
      EXPECT_EQ(loaded.FindIndex(dropped), -1) << dropped;
    }
    // The six are both GREETING definitions, FAREWELL, QUOTED, ACCENTED and AFTER_NUMBER.
    EXPECT_EQ(loaded.Get_Entry_Count(), 6);
  }
}

TEST_F(String_Table_Test, Big5_Is_Converted_Through_Its_Table_And_Unknown_Bytes_Stand_Sign_Extended) {
  Mount({{"Language.Big5", Fixture("chinese.Big5")},
         {"Big5_To_Unicode_Table.txt", Fixture("Big5_To_Unicode_Table.txt")}});
  ASSERT_EQ(Load(), CStringTable::LOAD_DONE);
  EXPECT_EQ(Text("HELLO"), L"\u4f60\u597d");
  // The second pair of the same code replaced the first; the pair A8 A3 is
  // not in the table, so each byte stands for itself widened with its sign.
  EXPECT_EQ(Text("AGAIN"), L"\u518d\uffa8\uffa3");
}

TEST_F(String_Table_Test, The_Text_File_Is_Preferred_And_An_Explicit_Extension_Is_Taken_As_Given) {
  const std::string ansi = "WHICH \"text\"\n";
  const std::string big5 = "WHICH \"big5\"\n";
  // The conversion pair applies to neither text. It is there because a Big5 file does not load
  // without a usable table.
  Mount({{"Language.TXT", ansi}, {"Language.Big5", big5}, {"Big5_To_Unicode_Table.txt", "0x4141 0x42\n"}});
  ASSERT_EQ(Load(), CStringTable::LOAD_DONE);
  EXPECT_EQ(Text("WHICH"), L"text");

  CStringTable explicitBig5;
  ASSERT_EQ(explicitBig5.Load("Languages\\Language.Big5"), CStringTable::LOAD_DONE);
  EXPECT_STREQ(explicitBig5.LookupString("WHICH"), L"big5");
}

TEST_F(String_Table_Test, A_Missing_Key_Gets_One_Remembered_Missing_Text) {
  Mount({{"Language.TXT", "KNOWN \"yes\"\n"}});
  ASSERT_EQ(Load(), CStringTable::LOAD_DONE);
  const wchar_t *const first = table.Lookup(L"ABSENT");
  // The first lookup added the entry, so the narrow one must return the very same pointer; the
  // count is then KNOWN plus ABSENT.
  const wchar_t *const second = table.LookupNarrow("ABSENT");
  EXPECT_STREQ(first, L"Missing: ABSENT");
  EXPECT_EQ(first, second);
  EXPECT_EQ(table.Get_Entry_Count(), 2);
  EXPECT_EQ(table.FindIndex("ABSENT"), 1);

  // Texts handed out stay where they are while the table grows.
  const wchar_t *const known = table.Lookup(L"KNOWN");
  for (int i = 0; i < 1000; ++i) {
    // These keys are missing as well, so each call adds an entry.
    table.LookupString("FILLER_" + std::to_string(i));
  }
  EXPECT_EQ(table.Lookup(L"KNOWN"), known);
  EXPECT_STREQ(known, L"yes");

  EXPECT_STREQ(table.LookupNarrow(nullptr), L"Missing: ");
  EXPECT_EQ(table.GetTextByIndex(-1), nullptr);
  // Indices start at 0, so the entry count is the first one out of range.
  EXPECT_EQ(table.GetTextByIndex(table.Get_Entry_Count()), nullptr);
  // The old content shows that a failed call clears the key.
  std::string key = "stale";
  EXPECT_FALSE(table.GetKeyByIndex(table.Get_Entry_Count(), key));
  EXPECT_EQ(key, "");
}

TEST_F(String_Table_Test, Unusable_Files_Leave_The_Table_Empty) {
  struct Case {
    const char *what;
    Language_Files files;
  };
  // The lengths are given because the literals hold zero bytes. After the two-byte mark come 7
  // bytes, which end in half a UTF-16 unit.
  const std::string oddUtf16 = std::string("\xFF\xFE", 2) + std::string("K\0E\0Y\0 ", 7);
  const Case cases[] = {
      {"no language file", {}},
      {"odd-sized UTF-16", {{"Language.TXT", oddUtf16}}},
      {"Big5 without a conversion table", {{"Language.Big5", "KEY \"text\"\n"}}},
      {"conversion table with an unpaired number",
       {{"Language.Big5", "KEY \"text\"\n"}, {"Big5_To_Unicode_Table.txt", "0xA741 0x4F60\n0xA66E\n"}}},
      {"conversion table with a word", {{"Language.Big5", "KEY \"text\"\n"}, {"Big5_To_Unicode_Table.txt", "A7 41\n"}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Mount(c.files);
    CStringTable empty;
    // Keeps anything these loads print out of the test's output; the text itself is not checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(empty.Load("Languages\\Language"), CStringTable::LOAD_NO_TEXTS);
    testing::internal::GetCapturedStderr();
    // The count is checked before the lookup below, which adds an entry for the missing key.
    EXPECT_EQ(empty.Get_Entry_Count(), 0);
    EXPECT_STREQ(empty.LookupString("KEY"), L"Missing: KEY");
  }
}

TEST_F(String_Table_Test, Malformed_Text_Is_Reported_Once_And_Fails_The_Load) {
  struct Case {
    const char *text;
    const char *box;
  };
  // Without a display the boxes go to standard error.
  const Case cases[] = {
      {"A \"a\"\nB \"b\"\n, C \"c\"\n", "Unknow symbol : Line 3"},
      {"A \"a\"\n/* never closed\n", "Missing block terminator : Line 3"},
      {"A \"a\n\"\n", "New line in string constant on line 1"},
      {"A \"a\"\nB \"never closed", "pen string at the end of the file : Line 2"},
      {"A \"a\" \x01", "Unknown character encountered : Line 1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Mount({{"Language.TXT", c.text}});
    CStringTable malformed;
    testing::internal::CaptureStderr();
    EXPECT_EQ(malformed.Load("Languages\\Language"), CStringTable::LOAD_TEXT_ERROR);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find(c.box), std::string::npos) << shown;
    // A general lexer message on top of the specific one would report the same error twice.
    EXPECT_EQ(shown.find("Unknow lexer error"), std::string::npos) << shown;
  }
}

TEST_F(String_Table_Test, Data_Files_Name_Their_Texts_By_Key) {
  Mount({{"Language.TXT", "TITLE \"The title\"\n"}});
  ASSERT_EQ(Load(), CStringTable::LOAD_DONE);
  const Keyword_Table keywords = {{1, "CAPTION"}};
  const std::string file = "CAPTION TITLE UNKNOWN TITLE\n";
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(file.begin(), file.end())), &keywords);
  // Takes CAPTION; the three reads below then take TITLE, UNKNOWN and TITLE in turn.
  ASSERT_TRUE(parser.Next_Keyword());
  EXPECT_STREQ(table.ReadLookup(parser), L"The title");
  EXPECT_EQ(table.ReadIndex(parser), -1);
  EXPECT_EQ(table.ReadIndex(parser), 0);
  // ReadIndex adds nothing; ReadLookup of a missing key does.
  EXPECT_EQ(table.Get_Entry_Count(), 1);
}

}  // namespace

}  // namespace cstringtable_test
