/*
 * Supplies the default behaviour of a file, so that a kind of file overrides only what it can do.
 * Operations without a general answer report failure or do nothing. The rest build on each other:
 * Map falls back to Read_Copy, which allocates and calls the virtual Read, and Release_Map frees
 * that buffer. A kind whose Map returns anything but a new[] buffer must therefore override
 * Release_Map as well.
 */
#include "core/File.h"

#include "core/File_Contents_View.h"

#include <cstring>
#include <new>

File::File(const std::wstring &name, File_source *const source, const bool read, const bool write,
           const bool create)
    : name(name), source(source), read(read), write(write), create(create) {}

File::~File() = default;

bool File::Get_Time(File_Time &) { return false; }

void File::Set_Time(File_Time) {}

bool File::Set_Size(uint32_t) { return false; }

bool File::Read(void *, uint32_t, uint32_t) { return false; }

const uint8_t *File::Map(const uint32_t length, const uint32_t offset) { return Read_Copy(length, offset); }

uint8_t *File::Read_Copy(const uint32_t length, const uint32_t offset) {
  // The non-throwing new turns a failed allocation into null, as files never throw.
  uint8_t *const buffer = new (std::nothrow) uint8_t[length];
  if (buffer == nullptr) {
    return nullptr;
  }
  if (!Read(buffer, length, offset)) {
    delete[] buffer;
    return nullptr;
  }
  return buffer;
}

void File::Release_Map(const uint8_t *const pointer) { delete[] pointer; }

bool File::Write(const void *, uint32_t, uint32_t) { return false; }

bool File::Replace(const void *, uint32_t) { return false; }

bool File::Is_Newer_Than(File &other) {
  // A time that cannot be read stays 0 and so counts as oldest; equal times are not newer.
  File_Time mine = 0;
  File_Time theirs = 0;
  Get_Time(mine);
  other.Get_Time(theirs);
  return mine > theirs;
}

bool File::Has_Same_Contents(File &other) {
  const uint32_t size = Get_Size();
  if (size != other.Get_Size()) {
    return false;
  }
  // Empty files are equal without mapping, since Map may return null for them.
  if (size == 0) {
    return true;
  }
  const uint8_t *const mine = Map(size, 0);
  const uint8_t *const theirs = other.Map(size, 0);
  // A failed Map makes the files count as different, and whichever side did succeed is still given
  // back below.
  const bool same = mine != nullptr && theirs != nullptr && std::memcmp(mine, theirs, size) == 0;
  if (mine != nullptr) {
    Release_Map(mine);
  }
  if (theirs != nullptr) {
    other.Release_Map(theirs);
  }
  return same;
}

void File::Get_Name(std::wstring &out, bool) { out = name; }

void File::Close() {}

std::unique_ptr<File_Contents_View> File::Create_View(const uint32_t length, const uint32_t offset) {
  const uint8_t *const data = Map(length, offset);
  if (data == nullptr) {
    return nullptr;
  }
  return std::make_unique<File_Contents_View>(*this, data);
}
