/*
 * Lists a directory straight from disk for each search and keeps no tree. A recursive search goes
 * through the general File_search_recursive, a flat one through the searcher made for this source.
 */
#include "core/File_source_local_directory_unpolled.h"

#include "core/File_search_non_recursive_local_directory_unpolled.h"
#include "core/File_search_recursive.h"

File_source_local_directory_unpolled::File_source_local_directory_unpolled(File_service &service,
                                                                           const std::wstring &name,
                                                                           const std::wstring &root,
                                                                           const bool readOnly)
    : File_source_local_directory(service, name, root, readOnly) {
  // The source is usable only if the base class got a descriptor for the root; a negative one
  // means there is nothing to resolve names against.
  valid = directoryDescriptor >= 0;
}

std::unique_ptr<File_search> File_source_local_directory_unpolled::Search(const std::wstring &pattern,
                                                                          const bool recursive, const bool files,
                                                                          const bool directories) {
  if (recursive) {
    return std::make_unique<File_search_recursive>(*this, pattern, files, directories);
  }
  return std::make_unique<File_search_non_recursive_local_directory_unpolled>(*this, pattern, files, directories);
}
