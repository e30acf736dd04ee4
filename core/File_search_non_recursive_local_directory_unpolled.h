#pragma once

#include "core/File_search_non_recursive.h"

#include <string>
#include <vector>

class File_source_local_directory;

// Lists one directory on disk, read on the first call. Entries whose names
// begin with a dot are never listed; the rest come in byte order of their
// names, so that listings do not depend on the file system. Every name goes
// to the host as UTF-8, so an entry whose name is not UTF-8 could be listed
// but never opened: it is left out, with a warning the first time a run
// lists it (one line for all of a listing's).
class File_search_non_recursive_local_directory_unpolled : public File_search_non_recursive {
 public:
  File_search_non_recursive_local_directory_unpolled(File_source_local_directory &source, const std::wstring &pattern,
                                                     bool files, bool directories);

  const wchar_t *Next(bool withPath, bool *isDirectory) override;

 private:
  void Read_Listing();
  void Leave_Out_Names_Not_Utf8();

  File_source_local_directory &directorySource;
  bool listed = false;
  std::string hostDirectory;
  std::vector<std::string> entries;
  size_t position = 0;
};
