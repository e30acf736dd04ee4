#include "core/File_search_non_recursive_local_directory_unpolled.h"

#include "core/File_source_local_directory.h"
#include "core/Host_Name_Resolver.h"
#include "core/Match_Wildcard.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>

File_search_non_recursive_local_directory_unpolled::File_search_non_recursive_local_directory_unpolled(
    File_source_local_directory &source, const std::wstring &pattern, const bool files, const bool directories)
    : File_search_non_recursive(source, pattern, files, directories), directorySource(source) {}

void File_search_non_recursive_local_directory_unpolled::Read_Listing() {
  listed = true;
  if (!directorySource.Resolve(directoryPart, hostDirectory)) {
    return;
  }
  entries = Host_Name_Resolver::List_Directory(directorySource.Directory_Descriptor(), hostDirectory);
}

void File_search_non_recursive_local_directory_unpolled::Warn_Not_Utf8(const std::wstring &entryName) const {
  const std::wstring shown = directoryPart.empty() ? entryName : directoryPart + L"\\" + entryName;
  std::wstring root;
  directorySource.Get_Root_Path(root);
  std::fprintf(stderr,
               "quellvane: warning: \"%s\" in %s is not named in UTF-8, so no name the game gives reaches it; "
               "it is left out of the list\n",
               Printable_Utf8(shown).c_str(), Printable_Utf8(root).c_str());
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
    if (Wide_To_Utf8(entryName) != entry) {
      Warn_Not_Utf8(entryName);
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
