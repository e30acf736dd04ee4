#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Prints the localised text of each key, one a line in UTF-8, from the
// language file of the data areas in DIR (the bundled demo data by default).
// Exit status 0 when every key has a text, 1 when one is missing or the
// language file could not be loaded, 2 for a wrong command line.
int Run_Strings(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  if (!Take_Data_Option(arguments, data) || data.rest.empty()) {
    std::fprintf(stderr, "usage: qvtool strings [--data DIR] KEY...\n");
    return 2;
  }
  if (!Mount_Data_Option(data, "strings")) {
    return 1;
  }
  CStringTable table;
  const CStringTable::Load_Result loaded = table.Load("Languages\\Language");
  Delete_Game_File_Manager();
  if (loaded == CStringTable::LOAD_TEXT_ERROR) {
    return 1;
  }
  bool allFound = loaded == CStringTable::LOAD_DONE;
  if (!allFound) {
    std::fprintf(stderr, "qvtool strings: no language file could be read\n");
  }
  for (const std::string &argument : data.rest) {
    // Keys arrive in the terminal's UTF-8; the table's narrow keys are ANSI.
    const std::wstring key = Utf8_To_Wide(argument);
    std::string ansiKey;
    allFound = allFound && Wide_To_Ansi(key, ansiKey) && table.FindIndex(ansiKey) >= 0;
    std::printf("%s\n", Wide_To_Utf8(table.Lookup(key)).c_str());
  }
  return allFound ? 0 : 1;
}

const Qvtool_Command_Registration stringsRegistration("strings", "strings [--data DIR] KEY...", Run_Strings);

}  // namespace
