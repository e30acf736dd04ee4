#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "tools/qvtool/Qvtool_Command.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Prints the localised text of each key, one a line in UTF-8, from the
// language file of the data areas in DIR (the working directory by default).
// Exit status 0 when every key has a text, 1 when one is missing or the
// language file could not be loaded, 2 for a wrong command line.
int Run_Strings(const std::vector<std::string> &arguments) {
  std::string dataDirectory = ".";
  size_t first = 0;
  if (arguments.size() >= 2 && arguments[0] == "--data") {
    dataDirectory = arguments[1];
    first = 2;
  }
  if (first >= arguments.size()) {
    std::fprintf(stderr, "usage: qvtool strings [--data DIR] KEY...\n");
    return 2;
  }
  const Game_file_manager::Mount_Result mounted = Game_file_manager::Start(Utf8_To_Wide(dataDirectory));
  if (mounted != Game_file_manager::MOUNTED) {
    std::fprintf(stderr, "qvtool strings: %s\n", Game_file_manager::Mount_Failure_Text(mounted));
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
  for (size_t i = first; i < arguments.size(); ++i) {
    // Keys arrive in the terminal's UTF-8; the table's narrow keys are ANSI.
    const std::wstring key = Utf8_To_Wide(arguments[i]);
    std::string ansiKey;
    allFound = allFound && Wide_To_Ansi(key, ansiKey) && table.FindIndex(ansiKey) >= 0;
    std::printf("%s\n", Wide_To_Utf8(table.Lookup(key)).c_str());
  }
  return allFound ? 0 : 1;
}

const Qvtool_Command_Registration registration("strings", "strings [--data DIR] KEY...", Run_Strings);

}  // namespace
