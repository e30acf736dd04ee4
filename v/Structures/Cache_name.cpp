/*
 * Tests, splits and joins file names as plain text, with the backslash as the only separator and
 * without touching the disk.
 */
#include "v/Structures/Cache_name.h"

namespace {

char Upper(const char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// The extension should include its dot, or "tga" would also match "xtga". An empty one matches
// every name.
bool Has_Extension(const std::string_view name, const std::string_view extension) {
  if (name.size() < extension.size()) {
    return false;
  }
  const std::string_view tail = name.substr(name.size() - extension.size());
  for (size_t i = 0; i < tail.size(); ++i) {
    if (Upper(tail[i]) != Upper(extension[i])) {
      return false;
    }
  }
  return true;
}

std::string Folder_Of(const std::string_view name) {
  const size_t slash = name.find_last_of('\\');
  return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash));
}

std::string Join_Game_Path(const std::string &folder, const std::string &name) {
  if (folder.empty()) {
    return name;
  }
  // Avoids a doubled backslash when the folder already ends in one.
  return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}
