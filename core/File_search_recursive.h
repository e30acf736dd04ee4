#pragma once

#include "core/File_search_media.h"

#include <memory>

// Lists the matches of the pattern's own directory, then, for each
// subdirectory in listing order, everything that matches below it, depth
// first. Works over any source through the source's own searches.
class File_search_recursive : public File_search_media {
 public:
  File_search_recursive(File_source &source, const std::wstring &pattern, bool files, bool directories);

  const wchar_t *Next(bool withPath, bool *isDirectory) override;

 private:
  bool started = false;
  std::unique_ptr<File_search> current;
  std::unique_ptr<File_search> directorySearch;
};
