#pragma once

#include <string>
#include <string_view>

// The key under which the engine's caches share a file: the letters a to z
// upper-cased and "/" turned into "\\", every other byte as it is, so that
// one file named in other case or with the other slash is loaded once.
std::string Normalised_Cache_Name(std::string_view name);
// Whether the name ends with the extension, letters compared without case.
bool Has_Extension(std::string_view name, std::string_view extension);
// The text before the last backslash; empty when there is none.
std::string Folder_Of(std::string_view name);
// The name inside the folder; the name alone when the folder is empty.
std::string Join_Game_Path(const std::string &folder, const std::string &name);
