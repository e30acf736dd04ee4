#pragma once

#include "core/File_search.h"

#include <memory>
#include <string>

class File_search_multiple_file_source;
class File_source;
class Multiple_file_source;

// A search over a list of sources: the members' results are copied into a
// merged view when the search is made, so that a name several members hold is
// listed once, and then listed from that view.
class File_search_multiple : public File_search {
 public:
  File_search_multiple(Multiple_file_source &list, const std::wstring &pattern, bool recursive, bool files,
                       bool directories);
  ~File_search_multiple() override;

  const wchar_t *Next(bool withPath, bool *isDirectory) override;

 private:
  void Merge_Member(File_source &member, const std::wstring &pattern, bool recursive, bool files,
                    bool directories);

  File_search_multiple_file_source *view = nullptr;
  std::unique_ptr<File_search> inner;
};
