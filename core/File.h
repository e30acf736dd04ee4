#pragma once

#include "core/Referenced_Object.h"

#include <cstdint>
#include <memory>
#include <string>

class File_source;
class File_Contents_View;

// A write at this offset appends at the file's current size.
constexpr uint32_t FILE_OFFSET_APPEND = 0xFFFFFFFFu;

// Last-write times are Windows FILETIMEs: 100 ns steps since 1601-01-01 UTC,
// as they are stored in pack directories.
using File_Time = uint64_t;

// An open file handed out by a File_source: on disk or inside a pack. The
// creator's reference belongs to whoever opened it; Release gives it back.
// Operations report failure by their results and never throw.
class File : public Referenced_Object {
 public:
  File(const std::wstring &name, File_source *source, bool read, bool write, bool create);
  ~File() override;

  virtual uint32_t Get_Size() = 0;
  virtual bool Get_Time(File_Time &time);
  virtual void Set_Time(File_Time time);
  virtual bool Set_Size(uint32_t length);
  virtual bool Read(void *destination, uint32_t length, uint32_t offset);
  // length bytes starting at offset, or null. Give them back with Release_Map.
  virtual const uint8_t *Map(uint32_t length, uint32_t offset);
  // A new buffer (delete[]) holding length bytes from offset, or null.
  virtual uint8_t *Read_Copy(uint32_t length, uint32_t offset);
  virtual void Release_Map(const uint8_t *pointer);
  virtual bool Write(const void *source, uint32_t length, uint32_t offset);
  virtual bool Replace(const void *source, uint32_t length);
  virtual bool Is_Newer_Than(File &other);
  virtual bool Has_Same_Contents(File &other);
  virtual void Get_Name(std::wstring &out, bool canonical);
  // Gives up operating-system resources until they are next needed.
  virtual void Close();

  // The whole-or-part contents held until the view is destroyed; null when
  // Map fails.
  std::unique_ptr<File_Contents_View> Create_View(uint32_t length, uint32_t offset);

  const std::wstring &Name() const { return name; }
  File_source *Source() const { return source; }
  bool Opened_For_Read() const { return read; }
  bool Opened_For_Write() const { return write; }
  bool Opened_For_Create() const { return create; }

 protected:
  const std::wstring name;
  File_source *const source;
  const bool read;
  const bool write;
  const bool create;
};
