#pragma once

#include <cstdint>
#include <string_view>

// Lookups of a word in a table of names ended by a null entry; the index of
// the word is the value of the enumeration the table spells. Both answer -1
// for anything they cannot match.

// Letters compared without regard to case (ASCII); -1 for a null text.
int32_t Find_In_Name_Table_No_Case(const char *const *table, const char *text);

// Exact bytes; -1 for an empty text.
int32_t Find_In_Name_Table(const char *const *table, std::string_view text);
