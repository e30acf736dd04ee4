/*
 * Reads single lines that name a text and its values, then compares the formatted result on the
 * server and the client side. The string table is loaded first, then an empty game set, and each
 * line is parsed into its own blueprint. The text decides how many values a line must supply, and
 * a line with too few readable ones leaves the blueprint not OK.
 */
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "core/CStringTable.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Language_String_Blueprint.h"
#include "tests/core/Memory_File.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>

namespace language_string_blueprint_test {

namespace {

// The parser ends with this function, so the blueprint must hold whatever it needs for formatting.
// The leading word is there for Next_Keyword to stop on; the constructor reads the rest.
std::unique_ptr<Language_String_Blueprint> Read_Text(const std::string &line) {
  const std::string text = "HINT " + line + "\n";
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Game_Set_Keyword_Table());
  EXPECT_TRUE(parser.Next_Keyword());
  return std::make_unique<Language_String_Blueprint>(parser);
}

}  // namespace

TEST_F(Game_Set_Test, LanguageStringsPutTruncatedValuesInPlaceOfTheirConversions) {
  root.Write("data.pmp/Languages/Gameset_Texts.TXT",
             "LS_PLAIN \"Build here\"\n"
             "LS_TWO \"Costs %d gold and %d wood\"\n"
             "LS_FIRST \"%d left\"\n"
             "LS_LAST \"Count: %\"\n");
  ASSERT_EQ(Global_String_Table().Load("Languages\\Gameset_Texts"), CStringTable::LOAD_DONE);
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Empty.gsf"))) << Game_Set::Get_Load_Error();

  struct Case {
    const char *line;
    int32_t values;
    const wchar_t *text;
  };
  // LS_PLAIN has no conversion, so its constant is not counted. Values are cut towards zero, 3.9
  // to 3 and -2.5 to -2, and a lone % at the end of a text takes a value too. A key the table
  // lacks still gives an OK blueprint.
  const Case cases[] = {
      {"LS_PLAIN CONSTANT 4", 0, L"Build here"},
      {"LS_TWO CONSTANT 3.9 CONSTANT -2.5", 2, L"Costs 3 gold and -2 wood"},
      {"LS_FIRST CONSTANT 12", 1, L"12 left"},
      {"LS_LAST CONSTANT 7", 1, L"Count: 7"},
      {"LS_NOT_THERE", 0, L"Missing: LS_NOT_THERE"},
  };
  Server_Side_Object server(3);
  Client_Side_Object client(3);
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    const std::unique_ptr<Language_String_Blueprint> text = Read_Text(test.line);
    EXPECT_TRUE(text->OK);
    EXPECT_EQ(text->Get_Value_Count(), test.values);
    // Not empty at the start, so that appending instead of replacing would show.
    std::wstring onServer = L"old";
    std::wstring onClient;
    text->Format_For_Server(server, onServer);
    text->Format_For_Client(client, onClient);
    EXPECT_EQ(onServer, test.text);
    EXPECT_EQ(onClient, test.text);
  }

  // Fewer readable values than the text has numbers.
  const char *const invalid[] = {"LS_TWO CONSTANT 3", "LS_TWO NONSENSE 3 CONSTANT 4", "LS_FIRST"};
  for (const char *line : invalid) {
    EXPECT_FALSE(Read_Text(line)->OK) << line;
  }
}

}  // namespace language_string_blueprint_test
