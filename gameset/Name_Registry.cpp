/*
 * Stores names in a vector, so that the index serves as the number, and folds case byte by byte
 * without asking the locale.
 */
#include "gameset/Name_Registry.h"

namespace {

char Lower_Ascii(const char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// With two names held, the next one gets 2. Numbers hold until Clear, as nothing else removes a
// name.
int32_t Name_Registry::Add(const std::string_view name) {
  names.emplace_back(name);
  return Count() - 1;
}

int32_t Name_Registry::Find(const std::string_view name, const bool exact) const {
  for (size_t i = 0; i < names.size(); ++i) {
    if (exact ? names[i] == name : Equal_Ignoring_Ascii_Case(names[i], name)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// The reference points into the vector, so a later Add or Clear can leave it dangling.
const std::string &Name_Registry::Get(const int32_t number) const {
  static const std::string none;
  if (number < 0 || number >= Count()) {
    return none;
  }
  return names[static_cast<size_t>(number)];
}

std::string To_Lower_Ascii(const std::string_view text) {
  std::string lowered(text);
  for (char &c : lowered) {
    c = Lower_Ascii(c);
  }
  return lowered;
}

bool Equal_Ignoring_Ascii_Case(const std::string_view a, const std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower_Ascii(a[i]) != Lower_Ascii(b[i])) {
      return false;
    }
  }
  return true;
}
