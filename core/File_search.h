#pragma once

#include "core/Leak_tested.h"

// Lists names under a source one by one. The text returned by Next belongs to
// the search and lives until the next call; null ends the search. With
// withPath the result carries its directory relative to the searched source;
// isDirectory, when given, tells whether the result is a directory.
class File_search : public virtual Leak_tested {
 public:
  File_search() = default;
  virtual ~File_search() = default;
  File_search(const File_search &) = delete;
  File_search &operator=(const File_search &) = delete;

  virtual const wchar_t *Next(bool withPath, bool *isDirectory);
};
