/*
 * Presents one directory of a pack as a source of its own, for reading only. It holds references
 * to the pack and to a node of the pack's in-memory tree, so both must outlive it. Names are
 * looked up in the node, while an opened file is tied to the pack, which has the bytes.
 */
#include "core/File_source_pack_file_subdirectory.h"

#include "core/File_in_pack_file.h"
#include "core/File_record_in_pack_file.h"
#include "core/File_search_non_recursive_polled_file_source.h"
#include "core/File_search_recursive.h"
#include "core/File_source_pack_file.h"
#include "core/Polled_file_source.h"

File_source_pack_file_subdirectory::File_source_pack_file_subdirectory(File_service &service,
                                                                       File_source_pack_file &pack,
                                                                       Polled_file_source &node, const bool readOnly)
    : Single_file_source(service, readOnly), pack(pack), node(node) {
  // There is nothing to open or check here: the caller has already found the node.
  valid = true;
}

File *File_source_pack_file_subdirectory::Open(const std::wstring &name, const bool read, const bool write,
                                               const bool create) {
  // A detached pack has no file, so its records no longer lead to any bytes even though the node
  // can still be asked for names.
  if (write || create || pack.Get_File() == nullptr) {
    return nullptr;
  }
  // The cast holds only while the pack's tree contains no other kind of record.
  File_record_in_pack_file *const record = static_cast<File_record_in_pack_file *>(node.Find_File_Record(name));
  if (record == nullptr) {
    return nullptr;
  }
  return new File_in_pack_file(name, pack, record, read, false, false);
}

File_source *File_source_pack_file_subdirectory::Open_Subdirectory(const std::wstring &path, bool,
                                                                   const bool subdirectoryReadOnly) {
  Polled_file_source *const below = node.Walk_Path(path, false);
  if (below == nullptr) {
    return nullptr;
  }
  // The new view refers to the pack and the deeper node, not to this view, which may therefore be
  // deleted first.
  return new File_source_pack_file_subdirectory(service, pack, *below, subdirectoryReadOnly);
}

std::unique_ptr<File_search> File_source_pack_file_subdirectory::Search(const std::wstring &pattern,
                                                                        const bool recursive, const bool files,
                                                                        const bool directories) {
  if (recursive) {
    return std::make_unique<File_search_recursive>(*this, pattern, files, directories);
  }
  return std::make_unique<File_search_non_recursive_polled_file_source>(*this, pattern, files, directories);
}

Polled_file_source *File_source_pack_file_subdirectory::Get_Polled_View() { return &node; }
