#include "core/Text_Encoding.h"
#include "tools/qvgen/Qvgen_Command.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The language file is written in UTF-8, which people edit easily; the game
// reads it as UTF-16LE with a byte-order mark, so every character it may
// hold survives.
int Run_Strings(const std::vector<std::string> &arguments) {
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: qvgen strings IN.txt OUT.TXT\n");
    return 2;
  }
  std::ifstream in(arguments[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qvgen strings: cannot read %s\n", arguments[0].c_str());
    return 1;
  }
  std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An editor's UTF-8 mark would become a second mark after ours.
  if (utf8.rfind("\xEF\xBB\xBF", 0) == 0) {
    utf8.erase(0, 3);
  }
  const std::string utf16 = "\xFF\xFE" + Wide_To_Utf16le_Bytes(Utf8_To_Wide(utf8));
  std::ofstream out(arguments[1], std::ios::binary | std::ios::trunc);
  out.write(utf16.data(), static_cast<std::streamsize>(utf16.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "qvgen strings: cannot write %s\n", arguments[1].c_str());
    return 1;
  }
  return 0;
}

const Qvgen_Command_Registration stringsRegistration("strings", "strings IN.txt OUT.TXT", Run_Strings);

}  // namespace
