#pragma once

#include "core/File_source.h"

#include <vector>

// An ordered list of sources asked one after another. The members belong to
// the service; the list only points at them.
class Multiple_file_source : public File_source {
 public:
  Multiple_file_source(File_service &service, bool readOnly);
  ~Multiple_file_source() override;

  // Appends a member at the end; null is ignored.
  void Add_Source(File_source *source);
  const std::vector<File_source *> &Members() const { return members; }

  void Get_Root_Path(std::wstring &out) override;
  bool Rename(const std::wstring &oldName, const std::wstring &newName) override;
  bool Replace(const std::wstring &oldName, const std::wstring &newName) override;
  // For writing, the first member's file; for reading, the newest, earlier
  // members winning ties.
  File *Open(const std::wstring &name, bool read, bool write, bool create) override;
  int32_t Delete_File(const std::wstring &name, bool prune, bool force) override;
  // Into the first member that takes the copy whole.
  bool Import(File &file, const std::wstring *name) override;
  File_source *Open_Subdirectory(const std::wstring &path, bool polled, bool readOnly) override;
  std::unique_ptr<File_search> Search(const std::wstring &pattern, bool recursive, bool files,
                                      bool directories) override;

 private:
  std::vector<File_source *> members;
};
