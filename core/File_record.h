#pragma once

#include <string>

class Polled_file_source;

// One file entry of an in-memory directory tree: its own name (no path) and
// the node that holds it.
class File_record {
 public:
  File_record() = default;
  virtual ~File_record() = default;
  File_record(const File_record &) = delete;
  File_record &operator=(const File_record &) = delete;

  const std::wstring &Get_Name() const { return name; }
  Polled_file_source *Get_Directory() const { return directory; }
  // The directory's path, a backslash when that is not empty, and the name.
  void Get_Path(std::wstring &out) const;

 private:
  // Only the directory names its records, so that its index stays in step.
  friend class Polled_file_source;
  void Set_Name(const std::wstring &newName, Polled_file_source *newDirectory);

  std::wstring name;
  Polled_file_source *directory = nullptr;
};
