/*
 * Checks and takes apart map names by plain text work, without touching the file system; both
 * slash and backslash count as separators.
 */
#include "terrain/Map_Path.h"

namespace Map_Path {

namespace {

bool Is_Separator(const char c) { return c == '\\' || c == '/'; }

}  // namespace

bool Is_Inside_Data(const std::string_view name) {
  if (name.empty() || Is_Separator(name.front()) || name.find(':') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  // Compares whole components, so "A\..\B" is refused while "A..B" passes. The <= lets a trailing
  // separator end in one last empty component.
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !Is_Separator(name[end])) {
      end++;
    }
    if (name.substr(start, end - start) == "..") {
      return false;
    }
    start = end + 1;
  }
  return true;
}

std::string Directory_Of(const std::string_view name) {
  const size_t last = name.find_last_of("\\/");
  return last == std::string_view::npos ? std::string() : std::string(name.substr(0, last + 1));
}

std::string Title_Of(const std::string_view name) {
  const size_t last = name.find_last_of("\\/");
  std::string_view leaf = last == std::string_view::npos ? name : name.substr(last + 1);
  // Searched in the leaf only, so a dot in a directory does not count; "MAPS\A.B.SCN" gives "A.B".
  const size_t dot = leaf.rfind('.');
  if (dot != std::string_view::npos) {
    leaf = leaf.substr(0, dot);
  }
  return std::string(leaf);
}

std::string Normalise(const std::string_view name) {
  std::string out(name);
  for (char &c : out) {
    if (c == '/') {
      c = '\\';
    } else if (c >= 'a' && c <= 'z') {
      // Only ASCII letters change, whatever the locale.
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

}  // namespace Map_Path
