/*
 * Steps through the two child lists of one tree node, resuming on each call from positions kept
 * between calls. The constructor finds the node from the pattern's directory part and sets the
 * starting positions. The node is borrowed and the positions are plain indexes, so the tree must
 * outlive the search and keep its order while it runs.
 */
#include "core/File_search_non_recursive_polled_file_source.h"

#include "core/File_record.h"
#include "core/File_source.h"
#include "core/Match_Wildcard.h"
#include "core/Polled_file_source.h"

File_search_non_recursive_polled_file_source::File_search_non_recursive_polled_file_source(File_source &source,
                                                                                           const std::wstring &pattern,
                                                                                           const bool files,
                                                                                           const bool directories)
    : File_search_non_recursive(source, pattern, files, directories) {
  node = source.Get_Polled_View();
  if (node != nullptr && !directoryPart.empty()) {
    node = node->Walk_Path(directoryPart, false);
  }
  // A kind not asked for starts at the end of its list, so Next passes over it: with 3 files and
  // files false, filePosition starts at 3.
  if (node != nullptr) {
    subdirectoryPosition = directories ? 0 : node->Subdirectories().size();
    filePosition = files ? 0 : node->Files().size();
  }
}

const wchar_t *File_search_non_recursive_polled_file_source::Next(const bool withPath, bool *const isDirectory) {
  // A source without a polled view, or a directory that was not found, gives an empty listing.
  if (node == nullptr) {
    return nullptr;
  }
  const auto &children = node->Subdirectories();
  while (subdirectoryPosition < children.size()) {
    const Polled_file_source &child = *children[subdirectoryPosition++];
    if (Match_Wildcard(leafPattern, child.Get_Name()) != 0) {
      if (isDirectory != nullptr) {
        *isDirectory = true;
      }
      return Make_Result(child.Get_Name(), withPath);
    }
  }
  const auto &records = node->Files();
  while (filePosition < records.size()) {
    const File_record &record = *records[filePosition++];
    if (Match_Wildcard(leafPattern, record.Get_Name()) != 0) {
      if (isDirectory != nullptr) {
        *isDirectory = false;
      }
      return Make_Result(record.Get_Name(), withPath);
    }
  }
  return nullptr;
}
