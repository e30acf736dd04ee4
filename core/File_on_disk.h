#pragma once

#include "core/File.h"

#include <cstddef>
#include <vector>

class File_source_local_directory;

// A regular file of a directory on disk, over a POSIX descriptor. A file
// opened without write access is held in view once, whole, so reading it
// costs no system call: a small one read into memory, a larger one mapped
// read-only. After Close the descriptor is opened
// again, through the directory, by the next operation that needs it.
class File_on_disk : public File {
 public:
  // Takes over the descriptor. source may be null for a file that is never
  // closed and reopened.
  File_on_disk(const std::wstring &name, File_source_local_directory *source, int handle, bool read, bool write,
               bool create);
  ~File_on_disk() override;

  uint32_t Get_Size() override;
  bool Get_Time(File_Time &time) override;
  // Sets the last-access and last-write times; the host keeps no creation time.
  void Set_Time(File_Time time) override;
  bool Set_Size(uint32_t length) override;
  bool Read(void *destination, uint32_t length, uint32_t offset) override;
  const uint8_t *Map(uint32_t length, uint32_t offset) override;
  void Release_Map(const uint8_t *pointer) override;
  bool Write(const void *source, uint32_t length, uint32_t offset) override;
  // The file afterwards holds exactly these bytes.
  bool Replace(const void *source, uint32_t length) override;
  void Close() override;

  // The whole file is in view, read or mapped.
  bool Is_Mapped() const { return viewBegin != nullptr; }
  bool Is_Memory_Mapped() const { return viewBegin != nullptr && viewBegin != contents.data(); }

  // Files up to this size are read rather than mapped.
  static constexpr size_t LARGEST_COPIED = 64 * 1024;

 private:
  bool Ensure_Open();
  bool In_View(uint32_t length, uint32_t offset) const;

  File_source_local_directory *const directorySource;
  int handle;
  std::vector<uint8_t> contents;
  const uint8_t *viewBegin = nullptr;
  size_t viewLength = 0;
};
