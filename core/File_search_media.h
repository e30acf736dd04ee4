#pragma once

#include "core/File_search.h"

#include <string>

class File_source;

// A search of one pattern over one source: the pattern split into its
// directory part and its leaf pattern, and which kinds of entry to list.
class File_search_media : public File_search {
 public:
  File_search_media(File_source &source, const std::wstring &pattern, bool files, bool directories);

 protected:
  // prefix + name with withPath, else the name.
  const wchar_t *Make_Result(const std::wstring &entryName, bool withPath);

  const std::wstring pattern;
  File_source &source;
  const std::wstring leafPattern;
  const std::wstring directoryPart;
  const std::wstring prefix;
  const bool files;
  const bool directories;

 private:
  std::wstring result;
};
