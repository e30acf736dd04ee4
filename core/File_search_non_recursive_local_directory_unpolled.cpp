#include "core/File_search_non_recursive_local_directory_unpolled.h"

#include "core/File_source_local_directory.h"
#include "core/Host_Name_Resolver.h"
#include "core/Match_Wildcard.h"
#include "core/Text_Encoding.h"

#include <fcntl.h>
#include <sys/stat.h>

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
