#pragma once

#include "core/File_source_local_directory.h"

// A directory on disk that is listed afresh by every search.
class File_source_local_directory_unpolled : public File_source_local_directory {
 public:
  File_source_local_directory_unpolled(File_service &service, const std::wstring &name, const std::wstring &root,
                                       bool readOnly);

  std::unique_ptr<File_search> Search(const std::wstring &pattern, bool recursive, bool files,
                                      bool directories) override;
};
