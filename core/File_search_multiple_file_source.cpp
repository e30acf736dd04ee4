/*
 * Gives the merged tree the interface of a file source, so that the ordinary searches can run over
 * it and reach its names through Get_Polled_View.
 */
#include "core/File_search_multiple_file_source.h"

#include "core/File_search_non_recursive_polled_file_source.h"
#include "core/File_search_recursive.h"

File_search_multiple_file_source::File_search_multiple_file_source(File_service &service)
    : File_source(service, false), Polled_file_source(L"no name", nullptr) {
  valid = true;
}

std::unique_ptr<File_search> File_search_multiple_file_source::Search(const std::wstring &pattern,
                                                                      const bool recursive, const bool files,
                                                                      const bool directories) {
  if (recursive) {
    // The recursive search calls back here with recursive false for each level's own matches,
    // which leads to the polled search below.
    return std::make_unique<File_search_recursive>(*this, pattern, files, directories);
  }
  return std::make_unique<File_search_non_recursive_polled_file_source>(*this, pattern, files, directories);
}

Polled_file_source *File_search_multiple_file_source::Get_Polled_View() { return this; }
