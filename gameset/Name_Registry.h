#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A list of names that the game set declares and the rest of the game refers
// to by number: a name's number is its position. Names are kept exactly as
// written; adding never checks for duplicates, so a name added twice has two
// numbers and lookups find the first.
class Name_Registry {
 public:
  int32_t Add(std::string_view name);
  // -1 when absent. Exact compares byte for byte; otherwise the ASCII letters
  // of both sides are compared without case.
  int32_t Find(std::string_view name, bool exact) const;
  // Empty for a number that names nothing.
  const std::string &Get(int32_t number) const;
  int32_t Count() const { return static_cast<int32_t>(names.size()); }
  void Clear() { names.clear(); }

 private:
  std::vector<std::string> names;
};

// The ASCII-only case folding of game-set names: "A" to "Z" become "a" to
// "z"; every other byte stays, so accented letters keep their case.
std::string To_Lower_Ascii(std::string_view text);
bool Equal_Ignoring_Ascii_Case(std::string_view a, std::string_view b);
