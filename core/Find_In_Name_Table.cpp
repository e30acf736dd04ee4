/*
 * Searches a null-ended array of names from the front, so the first of several equal entries gives
 * the index. One lookup folds ASCII case, the other compares exact bytes.
 */
#include "core/Find_In_Name_Table.h"

namespace {

// Locale-free on purpose: game-set words are ASCII and must match the same
// way whatever the player's locale.
char Ascii_Lower(const char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Equal_No_Case(const char *a, const char *b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (Ascii_Lower(*a) != Ascii_Lower(*b)) {
      return false;
    }
  }
  // At least one text has ended here, so they match only if both have: "car" against "cars"
  // compares the terminator with 's' and fails.
  return *a == *b;
}

}  // namespace

int32_t Find_In_Name_Table_No_Case(const char *const *const table, const char *const text) {
  if (table == nullptr || text == nullptr) {
    return -1;
  }
  for (int32_t i = 0; table[i] != nullptr; ++i) {
    if (Equal_No_Case(table[i], text)) {
      return i;
    }
  }
  return -1;
}

int32_t Find_In_Name_Table(const char *const *const table, const std::string_view text) {
  if (table == nullptr || text.empty()) {
    return -1;
  }
  for (int32_t i = 0; table[i] != nullptr; ++i) {
    if (std::string_view(table[i]) == text) {
      return i;
    }
  }
  return -1;
}
