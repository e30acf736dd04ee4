#pragma once

#include <string>
#include <string_view>

// Names of map files: relative, backslash-separated names inside the data
// areas. Scenario names come from peers, so a name that could reach outside
// the data ("..", a drive, a leading separator) is refused.
namespace Map_Path {

bool Is_Inside_Data(std::string_view name);
// Everything up to and including the last separator; empty when none.
std::string Directory_Of(std::string_view name);
// The name without directory and extension.
std::string Title_Of(std::string_view name);
// Upper case with every "/" turned into "\".
std::string Normalise(std::string_view name);

}  // namespace Map_Path
