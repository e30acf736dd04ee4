#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Where the font library finds the files and folders a font configuration
// names, by the same rules, and what those folders hold. Each reads the
// environment as it is when called.
class Font_folders {
 public:
  // Far above what a real system holds (its font tree holds some hundreds
  // of files), low enough that a walk of it takes a moment.
  static constexpr size_t MAX_FOLDER_ENTRIES = 100000;
  static constexpr size_t MAX_FOLDER_DEPTH = 32;
  // Where the system's build of the library looks for a configuration file
  // named without a folder (after FONTCONFIG_PATH), and where it keeps its
  // caches when a configuration names no cache folder.
  static constexpr const char *SYSTEM_CONFIGURATION_FOLDER = "/etc/fonts";
  static constexpr const char *SYSTEM_CACHE_FOLDER = "/var/cache/fontconfig";

  // The absolute form the library gives a folder's name: a leading '~' is
  // the home folder, a relative name lies in the working folder, and "."
  // and ".." are taken away. Empty when the name needs a home and there is
  // none.
  static std::string Absolute(const std::string &name);
  // Where the library finds a configuration file of that name: an absolute
  // name as it is, a leading '~' in the home folder, any other in each
  // folder of FONTCONFIG_PATH and then the system's. Empty when no such
  // file can be read.
  static std::string Find_Configuration_File(const std::string &name);
  // The user's folders for configuration, caches and data.
  static std::string Config_Home();
  static std::string Cache_Home();
  // The user's data folder, then the system's (XDG_DATA_DIRS), each with
  // the name joined to it.
  static std::vector<std::string> Data_Folders(const std::string &name);
  static std::string Join(const std::string &folder, const std::string &name);

  enum class Listing { LISTED, UNREADABLE, TOO_LARGE };
  // The names in a folder, in byte order, "." and ".." left out.
  static Listing List(const std::string &folder, std::vector<std::string> &names);

  enum class Tree { PLAIN, HOLDS_OTHER, TOO_LARGE };
  // Whether every file under the folder, at any depth, is a plain file or a
  // folder (links followed, as the library follows them; a folder met again
  // through a link is not walked twice), within MAX_FOLDER_ENTRIES files
  // and MAX_FOLDER_DEPTH folders down.
  static Tree Check_Tree(const std::string &root);
  // Whether the path is a plain file or a folder, following links; false
  // too where nothing is there.
  static bool Is_Plain_Or_Folder(const std::string &path);
};
