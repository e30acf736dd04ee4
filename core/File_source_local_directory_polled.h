#pragma once

#include "core/File_source_local_directory.h"
#include "core/Polled_file_source.h"

// A directory on disk scanned once into a tree held in memory; searches list
// the tree. Changes made through this source keep the tree up to date;
// changes made on disk by anything else are not seen.
class File_source_local_directory_polled : public File_source_local_directory, public Polled_file_source {
 public:
  File_source_local_directory_polled(File_service &service, const std::wstring &name, const std::wstring &root,
                                     bool readOnly);

  File *Open(const std::wstring &name, bool read, bool write, bool create) override;
  bool Remove_Directory(const std::wstring &path) override;
  std::unique_ptr<File_search> Search(const std::wstring &pattern, bool recursive, bool files,
                                      bool directories) override;
  Polled_file_source *Get_Polled_View() override;

  File_record *New_Record() override;
  bool Refresh() override;

  // Deletes the file (pruning emptied directories, clearing its read-only
  // attribute) and, when it went, its record.
  int32_t Delete_File_And_Record(const std::wstring &name);

 private:
  void Scan();
};
