/*
 * Splits the shared data folder option from a command's arguments, then mounts that folder.
 * Take_Data_Option must fill the option before Mount_Data_Option reads it.
 */
#include "tools/qvtool/Qvtool_Data_Option.h"

#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"

#include <cstdio>

bool Take_Data_Option(const std::vector<std::string> &arguments, Qvtool_Data_Option &option) {
  option.folder = QV_DEFAULT_DATA_DIR;
  option.rest.clear();
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] != "--data") {
      option.rest.push_back(arguments[i]);
      continue;
    }
    if (i + 1 >= arguments.size()) {
      return false;
    }
    // Takes the next argument whatever it looks like, and steps past it. When the option is
    // repeated, the last folder wins.
    option.folder = arguments[++i];
  }
  return true;
}

bool Mount_Data_Option(const Qvtool_Data_Option &option, const char *const commandName) {
  const Game_file_manager::Mount_Result mounted = Game_file_manager::Start(Utf8_To_Wide(option.folder));
  if (mounted != Game_file_manager::MOUNTED) {
    std::fprintf(stderr, "qvtool %s: %s (data folder '%s')\n", commandName,
                 Game_file_manager::Mount_Failure_Text(mounted), option.folder.c_str());
    return false;
  }
  return true;
}
