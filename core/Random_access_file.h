#pragma once

#include "core/Leak_tested.h"

#include <cstdint>
#include <span>
#include <string>

class File;

// Reads a whole file that is mapped once: byte copies, lines and pieces up to
// a delimiter from a cursor over the mapped bytes. Nothing outside the mapped
// bytes is ever touched: reads and seeks past the end are cut short.
class Random_access_file : public virtual Leak_tested {
 public:
  Random_access_file() = default;
  virtual ~Random_access_file();
  Random_access_file(const Random_access_file &) = delete;
  Random_access_file &operator=(const Random_access_file &) = delete;

  // Opens name for reading through the game's file manager. True whenever a
  // file was found, also an empty one (which maps nothing); false when none
  // was, or when its contents could not be mapped (the file is then held).
  bool Open(const std::wstring &name, bool allowWorkingDirectory);
  // As Open, over a file already open: takes over the caller's reference.
  // A reader holds one file at most; a second file is refused (and released).
  bool Open_File(File *file);

  // Copies up to size * count bytes from the cursor and advances past them;
  // the number copied, less than asked when the data ends first.
  uint32_t Read(void *destination, uint32_t size, uint32_t count);
  // The bytes up to and including the next line feed, or to the end of the
  // data, with every carriage return dropped. False, with line untouched,
  // when the cursor is at the end.
  bool Read_Line(std::string &line);
  // As Read_Line, stopping after the first byte equal to either delimiter
  // (which is stored). Carriage returns are dropped and never match.
  bool Read_Until(std::string &piece, char delimiter1, char delimiter2);

  bool At_End() const { return cursor == end; }
  // Moves the cursor to offset, or to the end when offset lies beyond it.
  // The file's size; 0, with nothing done, for an empty or missing file.
  uint32_t Seek(uint32_t offset);
  // Bytes before the cursor.
  uint32_t Get_Position() const { return static_cast<uint32_t>(cursor - begin); }
  // Every mapped byte; empty when nothing is mapped.
  std::span<const uint8_t> Get_Data() const { return {begin, end}; }

  // The name the file was opened by; empty when no file is held.
  void Get_Name(std::wstring &out) const;
  uint32_t Get_Size() const { return static_cast<uint32_t>(end - begin); }

 private:
  const uint8_t *begin = nullptr;
  const uint8_t *cursor = nullptr;
  const uint8_t *end = nullptr;
  File *file = nullptr;
};
