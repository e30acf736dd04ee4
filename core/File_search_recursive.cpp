/*
 * Chains searches obtained from the source: first the pattern's own directory, then one recursive
 * search for each subdirectory. A finished or null search simply gives way to the next.
 */
#include "core/File_search_recursive.h"

#include "core/File_source.h"

File_search_recursive::File_search_recursive(File_source &source, const std::wstring &pattern, const bool files,
                                             const bool directories)
    : File_search_media(source, pattern, files, directories) {}

const wchar_t *File_search_recursive::Next(const bool withPath, bool *const isDirectory) {
  for (;;) {
    if (current) {
      const wchar_t *const result = current->Next(withPath, isDirectory);
      if (result != nullptr) {
        return result;
      }
      current.reset();
    }
    if (!started) {
      started = true;
      // Asking for a recursive search here could hand back another search of this class, and so on
      // without end.
      current = source.Search(pattern, false, files, directories);
      continue;
    }
    if (!directorySearch) {
      directorySearch = source.Search(prefix + L"*.*", false, false, true);
      if (!directorySearch) {
        return nullptr;
      }
    }
    const wchar_t *const directory = directorySearch->Next(true, nullptr);
    if (directory == nullptr) {
      return nullptr;
    }
    // For pattern a\*.sav and directory a\b.d, this searches a\b.d\*.sav.
    current = source.Search(std::wstring(directory) + L"\\" + leafPattern, true, files, directories);
  }
}
