/*
 * Serves reads from one mapping of a whole file, using three pointers that keep begin <= cursor <=
 * end. All three stay null when nothing is mapped, so sizes and remaining lengths come out as 0
 * and the readers need no separate state for an empty file. The file reference and the mapping are
 * held until destruction.
 */
#include "core/Random_access_file.h"

#include "core/File.h"
#include "core/Game_file_manager.h"

#include <algorithm>
#include <cstring>

namespace {

// Appends [from, to) to out without its carriage returns.
void Append_Without_Carriage_Returns(std::string &out, const uint8_t *from, const uint8_t *const to) {
  while (from < to) {
    const void *const found = std::memchr(from, '\r', static_cast<size_t>(to - from));
    const uint8_t *const stop = found != nullptr ? static_cast<const uint8_t *>(found) : to;
    // When a line feed ends the range it is copied too; only '\r' is left out.
    out.append(reinterpret_cast<const char *>(from), static_cast<size_t>(stop - from));
    from = stop == to ? to : stop + 1;
  }
}

}  // namespace

Random_access_file::~Random_access_file() {
  if (file == nullptr) {
    return;
  }
  // The mapping goes back before the reference, as that Release may be the file's last. An empty
  // or unmapped file has no mapping to return.
  if (begin != nullptr) {
    file->Release_Map(begin);
  }
  file->Release();
}

bool Random_access_file::Open(const std::wstring &name, const bool allowWorkingDirectory) {
  Game_file_manager *const manager = Game_file_manager::Get();
  if (manager == nullptr) {
    return false;
  }
  File *const opened = manager->Open(name, allowWorkingDirectory, true, false, false, false);
  return opened != nullptr && Open_File(opened);
}

bool Random_access_file::Open_File(File *const opened) {
  if (opened == nullptr) {
    return false;
  }
  if (file != nullptr) {
    // The caller's reference was handed over even though the file is refused, so it must be given
    // back here.
    opened->Release();
    return false;
  }
  // Stored before mapping, so that the destructor releases the file also when Map fails.
  file = opened;
  const uint32_t size = file->Get_Size();
  if (size == 0) {
    return true;
  }
  const uint8_t *const mapped = file->Map(size, 0);
  if (mapped == nullptr) {
    return false;
  }
  begin = mapped;
  cursor = mapped;
  end = mapped + size;
  return true;
}

uint32_t Random_access_file::Read(void *const destination, const uint32_t size, const uint32_t count) {
  // Multiplied in 64 bits: 65536 * 65536 would wrap to 0 in 32.
  const uint64_t asked = static_cast<uint64_t>(size) * count;
  const uint32_t length = static_cast<uint32_t>(std::min<uint64_t>(asked, static_cast<uint64_t>(end - cursor)));
  // Skips memcpy with null pointers when nothing is mapped. The cut is by bytes, not elements: 3
  // items of 4 with 10 bytes left copy 10.
  if (length != 0) {
    std::memcpy(destination, cursor, length);
    cursor += length;
  }
  return length;
}

bool Random_access_file::Read_Line(std::string &line) {
  if (cursor == end) {
    return false;
  }
  const void *const found = std::memchr(cursor, '\n', static_cast<size_t>(end - cursor));
  // One past the line feed, so "ab\r\ncd" gives "ab\n" and then "cd".
  const uint8_t *const stop = found != nullptr ? static_cast<const uint8_t *>(found) + 1 : end;
  line.clear();
  Append_Without_Carriage_Returns(line, cursor, stop);
  cursor = stop;
  return true;
}

bool Random_access_file::Read_Until(std::string &piece, const char delimiter1, const char delimiter2) {
  if (cursor == end) {
    return false;
  }
  piece.clear();
  while (cursor < end) {
    // Advances before the tests, so a delimiter is consumed along with its piece.
    const char byte = static_cast<char>(*cursor++);
    if (byte == '\r') {
      continue;
    }
    piece.push_back(byte);
    if (byte == delimiter1 || byte == delimiter2) {
      break;
    }
  }
  return true;
}

uint32_t Random_access_file::Seek(const uint32_t offset) {
  const uint32_t size = Get_Size();
  // Without a mapping the cursor must stay null, equal to end.
  if (size != 0) {
    cursor = begin + std::min(offset, size);
  }
  return size;
}

void Random_access_file::Get_Name(std::wstring &out) const {
  if (file == nullptr) {
    out.clear();
    return;
  }
  file->Get_Name(out, false);
}
