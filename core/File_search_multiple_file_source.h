#pragma once

#include "core/File_source.h"
#include "core/Polled_file_source.h"

// The merged view a search over several sources lists from: a tree of the
// names the members listed, each present once.
class File_search_multiple_file_source : public File_source, public Polled_file_source {
 public:
  explicit File_search_multiple_file_source(File_service &service);

  std::unique_ptr<File_search> Search(const std::wstring &pattern, bool recursive, bool files,
                                      bool directories) override;
  Polled_file_source *Get_Polled_View() override;
};
