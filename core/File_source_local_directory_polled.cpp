/*
 * Reads a directory tree from disk once, in the constructor, and answers later searches from the
 * tree in memory. Each change goes to the disk first, through File_source_local_directory, and the
 * tree follows only when the disk operation succeeded. Opening with create, Remove_Directory and
 * Delete_File_And_Record work in this order, so a failed removal leaves its entry listed.
 */
#include "core/File_source_local_directory_polled.h"

#include "core/File.h"
#include "core/File_record_in_local_directory.h"
#include "core/File_search.h"
#include "core/File_search_non_recursive_polled_file_source.h"
#include "core/File_search_recursive.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/Path_Utilities.h"

File_source_local_directory_polled::File_source_local_directory_polled(File_service &service,
                                                                       const std::wstring &name,
                                                                       const std::wstring &root,
                                                                       const bool readOnly)
    : File_source_local_directory(service, name, root, readOnly), Polled_file_source(L"root", nullptr) {
  if (directoryDescriptor >= 0) {
    Scan();
    valid = true;
  }
}

void File_source_local_directory_polled::Scan() {
  // The listing comes from a separate, read-only unpolled source, because this object's own Search
  // would walk the very tree that is being filled here. Directories are asked for as well as
  // files, so that an empty directory also gets its node.
  File_source_local_directory_unpolled lister(service, File_source_local_directory::name, root, true);
  const std::unique_ptr<File_search> search = lister.Search(L"*.*", true, true, true);
  bool isDirectory = false;
  for (const wchar_t *path = search->Next(true, &isDirectory); path != nullptr;
       path = search->Next(true, &isDirectory)) {
    if (isDirectory) {
      Walk_Path(path, true);
    } else {
      Add_Record(New_Record(), path);
    }
  }
}

File *File_source_local_directory_polled::Open(const std::wstring &fileName, const bool read, const bool write,
                                               const bool create) {
  File *const file = File_source_local_directory::Open(fileName, read, write, create);
  if (file != nullptr && create) {
    // The file was made anew, so a record of the old one is dropped rather
    // than listed twice.
    delete Remove_File_Record(fileName);
    Add_Record(New_Record(), fileName);
  }
  return file;
}

bool File_source_local_directory_polled::Remove_Directory(const std::wstring &path) {
  if (!File_source_local_directory::Remove_Directory(path)) {
    return false;
  }
  Polled_file_source *const node = Walk_Path(path, false);
  // The node can be missing if the directory appeared on disk after the scan. The root has no
  // parent to be unlinked from, so it stays in the tree.
  if (node != nullptr && node->Get_Parent() != nullptr) {
    node->Get_Parent()->Remove_Subdirectory(Leaf_Part(path));
  }
  return true;
}

std::unique_ptr<File_search> File_source_local_directory_polled::Search(const std::wstring &pattern,
                                                                        const bool recursive, const bool files,
                                                                        const bool directories) {
  if (recursive) {
    return std::make_unique<File_search_recursive>(*this, pattern, files, directories);
  }
  return std::make_unique<File_search_non_recursive_polled_file_source>(*this, pattern, files, directories);
}

Polled_file_source *File_source_local_directory_polled::Get_Polled_View() { return this; }

File_record *File_source_local_directory_polled::New_Record() { return new File_record_in_local_directory; }

bool File_source_local_directory_polled::Refresh() { return true; }

int32_t File_source_local_directory_polled::Delete_File_And_Record(const std::wstring &fileName) {
  const int32_t result = Delete_File(fileName, true, true);
  if (result == 1) {
    // Remove_File_Record unlinks the record and hands it over, so it is freed here. Results 0 and
    // -1 leave the tree as it was.
    delete Remove_File_Record(fileName);
  }
  return result;
}
