#pragma once

#include <string>
#include <string_view>

// Helpers for the game's file names; the caches' keys come from
// Normalise_Resource_Name.

// Whether the name ends with the extension, letters compared without case.
bool Has_Extension(std::string_view name, std::string_view extension);
// The text before the last backslash; empty when there is none.
std::string Folder_Of(std::string_view name);
// The name inside the folder; the name alone when the folder is empty.
std::string Join_Game_Path(const std::string &folder, const std::string &name);
