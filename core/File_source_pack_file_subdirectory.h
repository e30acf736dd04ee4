#pragma once

#include "core/Single_file_source.h"

class File_source_pack_file;
class Polled_file_source;

// One directory of a pack seen as a source of its own, for reading: names are
// relative to that directory.
class File_source_pack_file_subdirectory : public Single_file_source {
 public:
  File_source_pack_file_subdirectory(File_service &service, File_source_pack_file &pack, Polled_file_source &node,
                                     bool readOnly);

  // Reading only; a request to write or create gives null.
  File *Open(const std::wstring &name, bool read, bool write, bool create) override;
  File_source *Open_Subdirectory(const std::wstring &path, bool polled, bool readOnly) override;
  std::unique_ptr<File_search> Search(const std::wstring &pattern, bool recursive, bool files,
                                      bool directories) override;
  Polled_file_source *Get_Polled_View() override;

 private:
  File_source_pack_file &pack;
  Polled_file_source &node;
};
