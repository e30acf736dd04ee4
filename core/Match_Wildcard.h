#pragma once

#include <cstdint>
#include <string_view>

// Matches a name against a pattern of '*' (any run) and '?' (any one unit),
// blind to ASCII case and comparing only the low 8 bits of each unit. The end
// of a pattern or name without a dot acts once as a dot, so "*.*" matches
// every name and "abc" matches "abc.". There is no backtracking inside the
// name. Returns the number of pattern units consumed; 0 means no match.
uint32_t Match_Wildcard(std::wstring_view pattern, std::wstring_view name);
