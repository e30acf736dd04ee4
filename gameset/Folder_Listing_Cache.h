#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The names of the files that a search of the game's data finds in a folder
// for a pattern, each folder and pattern searched once while the cache
// lives. A game set keeps one for the length of a load, where thousands of
// blueprints may share a few animation folders. Folders whose names differ
// only in the case of ASCII letters are one folder to the file layer and
// share one entry.
class Folder_Listing_Cache {
 public:
  // The names without their folder, in the order the search gives them;
  // empty when no file manager runs. The folder ends in a backslash. The
  // list stays valid as long as the cache.
  const std::vector<std::string> &Find_Files(const std::string &folder, std::string_view pattern);

 private:
  std::unordered_map<std::string, std::vector<std::string>> listings;
};
