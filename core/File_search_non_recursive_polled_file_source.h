#pragma once

#include "core/File_search_non_recursive.h"

#include <cstddef>

class Polled_file_source;

// Lists one directory of an in-memory tree: every matching subdirectory, then
// every matching file, each in the tree's order.
class File_search_non_recursive_polled_file_source : public File_search_non_recursive {
 public:
  File_search_non_recursive_polled_file_source(File_source &source, const std::wstring &pattern, bool files,
                                               bool directories);

  const wchar_t *Next(bool withPath, bool *isDirectory) override;

 private:
  Polled_file_source *node = nullptr;
  size_t filePosition = 0;
  size_t subdirectoryPosition = 0;
};
