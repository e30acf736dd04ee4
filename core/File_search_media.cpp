/*
 * Splits the pattern once, when a search is made, so that derived searches match leaf names and
 * rebuild relative paths from the stored parts.
 */
#include "core/File_search_media.h"

#include "core/Path_Utilities.h"

File_search_media::File_search_media(File_source &source, const std::wstring &pattern, const bool files,
                                     const bool directories)
    : pattern(pattern),
      source(source),
      leafPattern(Leaf_Part(pattern)),
      directoryPart(Directory_Part(pattern)),
      prefix(directoryPart.empty() ? std::wstring() : directoryPart + L"\\"),
      files(files),
      directories(directories) {}

const wchar_t *File_search_media::Make_Result(const std::wstring &entryName, const bool withPath) {
  // For a\*.sav, entry x.sav becomes a\x.sav with its path.
  result = withPath ? prefix + entryName : entryName;
  return result.c_str();
}
