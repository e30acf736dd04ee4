/*
 * Reads and writes a disk file through a descriptor, or through a view of the whole file when it
 * was opened without write access. The constructor sets the view up once, and Read and Map then
 * use it without the descriptor. Without a view, Read goes to the descriptor and Map hands out
 * copies. Operations that need the descriptor call Ensure_Open first, which reopens it after
 * Close. The view does not depend on the descriptor and stays usable until the file is destroyed.
 */
#include "core/File_on_disk.h"

#include "core/File_source_local_directory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// Seconds from 1601-01-01 (FILETIME's epoch) to 1970-01-01.
constexpr int64_t FILETIME_UNIX_EPOCH_SECONDS = 11644473600;
// One tick is 100 ns, hence the factor 100 between ticks and nanoseconds below.
constexpr int64_t FILETIME_TICKS_PER_SECOND = 10000000;

// Half a second past 1970-01-01 00:00:01 gives 11644473601 * 10000000 + 5000000 =
// 116444736015000000. Times before 1601 have no unsigned form and become 0.
File_Time Filetime_From_Timespec(const timespec &time) {
  const int64_t seconds = time.tv_sec + FILETIME_UNIX_EPOCH_SECONDS;
  if (seconds < 0) {
    return 0;
  }
  return static_cast<File_Time>(seconds) * FILETIME_TICKS_PER_SECOND + static_cast<File_Time>(time.tv_nsec / 100);
}

timespec Timespec_From_Filetime(const File_Time time) {
  timespec result{};
  // The cast to signed comes before the subtraction, because times before 1970 give negative
  // seconds.
  result.tv_sec = static_cast<time_t>(static_cast<int64_t>(time / FILETIME_TICKS_PER_SECOND) -
                                      FILETIME_UNIX_EPOCH_SECONDS);
  result.tv_nsec = static_cast<long>(time % FILETIME_TICKS_PER_SECOND) * 100;
  return result;
}

}  // namespace

File_on_disk::File_on_disk(const std::wstring &name, File_source_local_directory *const source, const int handle,
                           const bool read, const bool write, const bool create)
    : File(name, source, read, write, create), directorySource(source), handle(handle) {
  // A file open for writing gets no view, as its size may change under it.
  if (write || handle < 0) {
    return;
  }
  struct stat status;
  if (fstat(handle, &status) != 0 || status.st_size <= 0) {
    return;
  }
  const size_t length = static_cast<size_t>(status.st_size);
  // A small file is read whole instead: mapping and unmapping it costs the
  // kernel far more than the copy, and a game set is thousands of them.
  if (length <= LARGEST_COPIED) {
    contents.resize(length);
    // viewBegin is still null here, so this Read goes to the descriptor; it is set only once the
    // bytes are complete. If the read fails, the file simply works without a view.
    if (Read(contents.data(), static_cast<uint32_t>(length), 0)) {
      viewBegin = contents.data();
      viewLength = length;
    } else {
      contents.clear();
    }
    return;
  }
  void *const view = mmap(nullptr, length, PROT_READ, MAP_SHARED, handle, 0);
  // A failed mapping is no error: later reads use the descriptor.
  if (view != MAP_FAILED) {
    viewBegin = static_cast<const uint8_t *>(view);
    viewLength = length;
  }
}

File_on_disk::~File_on_disk() {
  // Only a mapping is unmapped; a view into contents is freed with the vector.
  if (viewBegin != nullptr && viewBegin != contents.data()) {
    munmap(const_cast<uint8_t *>(viewBegin), viewLength);
  }
  if (handle >= 0) {
    close(handle);
  }
}

bool File_on_disk::Ensure_Open() {
  if (handle >= 0) {
    return true;
  }
  if (directorySource == nullptr) {
    return false;
  }
  // The handle stays negative when opening fails, so the next operation tries again.
  handle = directorySource->Open_Handle(name, true, write, false);
  return handle >= 0;
}

bool File_on_disk::In_View(const uint32_t length, const uint32_t offset) const {
  // Added in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10 in 32 bits and seem to
  // fit.
  return static_cast<uint64_t>(offset) + length <= viewLength;
}

uint32_t File_on_disk::Get_Size() {
  struct stat status;
  // The size is asked of the descriptor even when a view exists, so this may reopen a closed file;
  // failure gives 0.
  if (!Ensure_Open() || fstat(handle, &status) != 0) {
    return 0;
  }
  // Files beyond 4 GB are out of the game's reach; their first 4 GB are what it sees.
  constexpr uint64_t largest = std::numeric_limits<uint32_t>::max();
  const uint64_t size = static_cast<uint64_t>(status.st_size);
  return static_cast<uint32_t>(size < largest ? size : largest);
}

bool File_on_disk::Get_Time(File_Time &time) {
  struct stat status;
  if (!Ensure_Open() || fstat(handle, &status) != 0) {
    return false;
  }
  time = Filetime_From_Timespec(status.st_mtim);
  return true;
}

void File_on_disk::Set_Time(const File_Time time) {
  if (!Ensure_Open()) {
    return;
  }
  const timespec times[2] = {Timespec_From_Filetime(time), Timespec_From_Filetime(time)};
  futimens(handle, times);
}

bool File_on_disk::Set_Size(const uint32_t length) {
  return Ensure_Open() && ftruncate(handle, static_cast<off_t>(length)) == 0;
}

bool File_on_disk::Read(void *const destination, const uint32_t length, const uint32_t offset) {
  if (viewBegin != nullptr) {
    if (!In_View(length, offset)) {
      return false;
    }
    std::memcpy(destination, viewBegin + offset, length);
    return true;
  }
  if (!Ensure_Open()) {
    return false;
  }
  uint8_t *cursor = static_cast<uint8_t *>(destination);
  uint32_t remaining = length;
  off_t position = offset;
  while (remaining > 0) {
    // pread may deliver less than asked: of 100 bytes it may return 60, and the next turn asks for
    // 40 at a position 60 further on. An interrupted call is repeated. End of file before the last
    // byte is a failure, with the destination partly filled.
    const ssize_t got = pread(handle, cursor, remaining, position);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    cursor += got;
    remaining -= static_cast<uint32_t>(got);
    position += got;
  }
  return true;
}

const uint8_t *File_on_disk::Map(const uint32_t length, const uint32_t offset) {
  if (viewBegin != nullptr) {
    return In_View(length, offset) ? viewBegin + offset : nullptr;
  }
  // The copy is a separate buffer, which Release_Map recognises by its address lying outside any
  // view.
  return Read_Copy(length, offset);
}

void File_on_disk::Release_Map(const uint8_t *const pointer) {
  const uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
  const uintptr_t begin = reinterpret_cast<uintptr_t>(viewBegin);
  // Pointers into the view are not freed, as the view belongs to the file. The end itself is
  // included because mapping zero bytes at the end of the file returns exactly that address.
  if (viewBegin != nullptr && address >= begin && address <= begin + viewLength) {
    return;
  }
  delete[] pointer;
}

bool File_on_disk::Write(const void *const source, const uint32_t length, uint32_t offset) {
  // Writing nothing succeeds without touching the descriptor; Replace with length 0 still empties
  // the file through Set_Size.
  if (length == 0) {
    return true;
  }
  if (!Ensure_Open()) {
    return false;
  }
  if (offset == FILE_OFFSET_APPEND) {
    offset = Get_Size();
  }
  const uint8_t *cursor = static_cast<const uint8_t *>(source);
  uint32_t remaining = length;
  off_t position = offset;
  while (remaining > 0) {
    // Like pread, pwrite may take only part of the bytes, so the loop continues behind what was
    // written. After a failure the earlier parts remain in the file.
    const ssize_t written = pwrite(handle, cursor, remaining, position);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    cursor += written;
    remaining -= static_cast<uint32_t>(written);
    position += written;
  }
  return true;
}

bool File_on_disk::Replace(const void *const source, const uint32_t length) {
  // Cut to the new length as well, or the tail of longer old contents would stay.
  return Write(source, length, 0) && Set_Size(length);
}

void File_on_disk::Close() {
  if (handle >= 0) {
    close(handle);
    // The negative handle tells Ensure_Open to reopen and keeps the destructor from closing twice.
    handle = -1;
  }
}
