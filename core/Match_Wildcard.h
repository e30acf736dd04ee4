#pragma once

#include <cstdint>
#include <string_view>

// Matches a name against a pattern of '*' (any run) and '?' (any one
// character), comparing whole characters and blind to ASCII case only. The
// end of a pattern or name without a dot acts once as a dot, so "*.*"
// matches every name and "abc" matches "abc.". There is no backtracking
// inside the name. Returns the number of pattern characters consumed; 0
// means no match.
uint32_t Match_Wildcard(std::wstring_view pattern, std::wstring_view name);

// Whether a name asked for by itself names the entry: the same comparison,
// with '*' and '?' standing for themselves, since a file's own name may hold
// them.
bool Match_Name(std::wstring_view asked, std::wstring_view name);
