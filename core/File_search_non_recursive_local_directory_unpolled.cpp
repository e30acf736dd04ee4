#include "core/File_search_non_recursive_local_directory_unpolled.h"

#include "core/File_source_local_directory.h"
#include "core/Host_Name_Resolver.h"
#include "core/Match_Wildcard.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

File_search_non_recursive_local_directory_unpolled::File_search_non_recursive_local_directory_unpolled(
    File_source_local_directory &source, const std::wstring &pattern, const bool files, const bool directories)
    : File_search_non_recursive(source, pattern, files, directories), directorySource(source) {}

namespace {

// The names told of already, with their folders, so that a folder listed
// again (the profiles and saves at every visit to their screens) tells
// only of names it did not hold before.
bool Is_First_Told(const std::string &name) {
  static std::mutex guard;
  static std::set<std::string> told;
  const std::lock_guard<std::mutex> lock(guard);
  return told.insert(name).second;
}

}  // namespace

void File_search_non_recursive_local_directory_unpolled::Read_Listing() {
  listed = true;
  if (!directorySource.Resolve(directoryPart, hostDirectory)) {
    return;
  }
  entries = Host_Name_Resolver::List_Directory(directorySource.Directory_Descriptor(), hostDirectory);
  Leave_Out_Names_Not_Utf8();
}

// Every name goes to the host as UTF-8, so an entry whose name is not UTF-8
// could be listed but never opened. Only the names the pattern takes are
// told of, each once a run, in one line for the listing.
void File_search_non_recursive_local_directory_unpolled::Leave_Out_Names_Not_Utf8() {
  std::wstring root;
  directorySource.Get_Root_Path(root);
  const std::string folder = Wide_To_Utf8(root) + "/" + hostDirectory + "/";
  std::vector<std::wstring> told;
  std::erase_if(entries, [&](const std::string &entry) {
    const std::wstring entryName = Utf8_To_Wide(entry);
    if (Wide_To_Utf8(entryName) == entry) {
      return false;
    }
    if (entry[0] != '.' && Match_Wildcard(leafPattern, entryName) != 0 && Is_First_Told(folder + entry)) {
      told.push_back(directoryPart.empty() ? entryName : directoryPart + L"\\" + entryName);
    }
    return true;
  });
  if (told.size() == 1) {
    std::fprintf(stderr,
                 "quellvane: warning: \"%s\" in %s is not named in UTF-8, so no name the game gives reaches it; "
                 "it is left out of the list\n",
                 Printable_Utf8(told.front()).c_str(), Printable_Utf8(root).c_str());
  } else if (told.size() > 1) {
    std::fprintf(stderr,
                 "quellvane: warning: %zu names in %s are not UTF-8 (the first \"%s\"), so no name the game gives "
                 "reaches them; they are left out of the list\n",
                 told.size(), Printable_Utf8(root).c_str(), Printable_Utf8(told.front()).c_str());
  }
}

const wchar_t *File_search_non_recursive_local_directory_unpolled::Next(const bool withPath, bool *const isDirectory) {
  if (!listed) {
    Read_Listing();
  }
  while (position < entries.size()) {
    const std::string &entry = entries[position++];
    if (entry[0] == '.') {
      continue;
    }
    const std::wstring entryName = Utf8_To_Wide(entry);
    if (Match_Wildcard(leafPattern, entryName) == 0) {
      continue;
    }
    // Links are not followed: a link to a directory above would make a
    // recursive search endless.
    struct stat status;
    const std::string hostPath = hostDirectory + "/" + entry;
    if (fstatat(directorySource.Directory_Descriptor(), hostPath.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    const bool directory = S_ISDIR(status.st_mode);
    if (directory ? !directories : !files) {
      continue;
    }
    if (isDirectory != nullptr) {
      *isDirectory = directory;
    }
    return Make_Result(entryName, withPath);
  }
  return nullptr;
}
