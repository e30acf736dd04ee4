/*
 * Converts between narrow, wide and UTF-8 text, wraps POSIX file calls behind wide paths, and
 * splits names at their separators. Host calls that take a path turn it into UTF-8 first and
 * report failure through their result, with errno left by the system call or set here when a check
 * of their own refuses. The two queries by narrow file name go from ANSI through wide text to
 * UTF-8 before they reach stat.
 */
#include "core/Path_Utilities.h"

#include "Build_Version.h"
#include "core/Text_Encoding.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const mode_t WRITE_PERMISSIONS = S_IWUSR | S_IWGRP | S_IWOTH;

// 100 ns ticks between 1601-01-01 and 1970-01-01, both UTC.
const int64_t FILE_TIME_UNIX_EPOCH = 116444736000000000ll;
const int64_t FILE_TIME_TICKS_PER_SECOND = 10000000;

std::string Host_Path(const std::wstring &path) { return Wide_To_Utf8(path); }

// The Windows-1252 byte 0xE9 becomes U+00E9 and then the two bytes C3 A9, so a narrow name cannot
// go to the system as it is.
std::string Host_Path_From_Ansi(const char *name) { return Wide_To_Utf8(Ansi_To_Wide(name)); }

// A bounded copy that terminates only when the text leaves room for it.
void Copy_Bounded(const std::string_view text, char *buffer, const size_t length) {
  const size_t count = text.size() < length ? text.size() : length;
  std::memcpy(buffer, text.data(), count);
  if (count < length) {
    buffer[count] = '\0';
  }
}

bool Is_In_Set(const wchar_t c, const std::wstring_view set) {
  return set.find(c) != std::wstring_view::npos;
}

// With neither access bit set the file is opened for reading. A disposition outside the enum gives
// -1, which Host_Create_File turns into EINVAL.
int Open_Flags(const uint32_t access, const Host_File_Disposition disposition) {
  const bool read = (access & HOST_FILE_ACCESS_READ) != 0;
  const bool write = (access & HOST_FILE_ACCESS_WRITE) != 0;
  int flags = O_CLOEXEC;
  if (read && write) {
    flags |= O_RDWR;
  } else if (write) {
    flags |= O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  switch (disposition) {
    case HOST_FILE_CREATE_NEW:
      return flags | O_CREAT | O_EXCL;
    case HOST_FILE_CREATE_ALWAYS:
      return flags | O_CREAT | O_TRUNC;
    case HOST_FILE_OPEN_EXISTING:
      return flags;
    case HOST_FILE_OPEN_ALWAYS:
      return flags | O_CREAT;
    case HOST_FILE_TRUNCATE_EXISTING:
      return flags | O_TRUNC;
  }
  return -1;
}

// Only the owner's write bit counts: mode 0464 is read-only although the group may write.
bool Is_Read_Only(const struct stat &status) { return (status.st_mode & S_IWUSR) == 0; }

// Times before 1601 or too far ahead for the tick count give 0, as an
// unreadable time does.
uint64_t File_Time_From_Unix(const int64_t seconds, const int64_t nanoseconds) {
  // Checking the range first keeps the multiplication below from overflowing; the second taken off
  // latest leaves room for the nanosecond part.
  const int64_t earliest = -FILE_TIME_UNIX_EPOCH / FILE_TIME_TICKS_PER_SECOND;
  const int64_t latest = (INT64_MAX - FILE_TIME_UNIX_EPOCH) / FILE_TIME_TICKS_PER_SECOND - 1;
  if (seconds < earliest || seconds > latest) {
    return 0;
  }
  // One second and 500 ns after 1970 gives 116444736000000000 + 10000000 + 5.
  return static_cast<uint64_t>(FILE_TIME_UNIX_EPOCH + seconds * FILE_TIME_TICKS_PER_SECOND + nanoseconds / 100);
}

}  // namespace

std::string To_Narrow_String(const std::wstring_view text) {
  std::string out;
  Wide_To_Ansi(text, out);
  return out;
}

std::wstring To_Wide_String(const std::string_view text) { return Ansi_To_Wide(text); }

bool To_Wide_Buffer(const char *text, wchar_t *buffer, const size_t bufferUnits) {
  if (buffer == nullptr || bufferUnits == 0) {
    return false;
  }
  buffer[0] = L'\0';
  if (text == nullptr) {
    return false;
  }
  const std::wstring wide = Ansi_To_Wide(text);
  // Equal sizes fail too, as the terminator needs a unit: three characters take a buffer of four.
  if (wide.size() >= bufferUnits) {
    return false;
  }
  wide.copy(buffer, wide.size());
  buffer[wide.size()] = L'\0';
  return true;
}

int32_t To_Narrow_Buffer(const wchar_t *text, char *buffer, size_t bufferSize) {
  if (text == nullptr || buffer == nullptr) {
    return -1;
  }
  const std::wstring_view wide(text);
  if (bufferSize == 0) {
    // Here the caller vouches for room of one byte per wide unit plus the terminator.
    bufferSize = wide.size() + 1;
  }
  buffer[0] = '\0';
  std::string narrow;
  if (!Wide_To_Ansi(wide, narrow) || narrow.size() >= bufferSize) {
    return -1;
  }
  narrow.copy(buffer, narrow.size());
  buffer[narrow.size()] = '\0';
  return 0;
}

bool Host_Set_Current_Directory(const std::wstring &path) { return chdir(Host_Path(path).c_str()) == 0; }

std::wstring Host_Get_Current_Directory() {
  std::string buffer(256, '\0');
  // ERANGE alone means the buffer was too short, so it doubles from 256 to 512 and on; another
  // error ends the attempt with an empty text.
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      return std::wstring();
    }
    buffer.resize(buffer.size() * 2);
  }
  return Utf8_To_Wide(buffer.c_str());
}

bool Host_Create_Directory(const std::wstring &path) { return mkdir(Host_Path(path).c_str(), 0777) == 0; }

bool Host_Remove_Directory(const std::wstring &path) { return rmdir(Host_Path(path).c_str()) == 0; }

bool Host_Delete_File(const std::wstring &path) {
  const std::string hostPath = Host_Path(path);
  struct stat status;
  if (lstat(hostPath.c_str(), &status) != 0) {
    return false;
  }
  // POSIX unlink asks for write permission on the directory, not on the file, so the read-only
  // attribute has to be enforced here. The lstat above sees a link itself, which skips this test.
  if (S_ISREG(status.st_mode) && Is_Read_Only(status)) {
    errno = EACCES;
    return false;
  }
  return unlink(hostPath.c_str()) == 0;
}

bool Host_Move_File(const std::wstring &existingPath, const std::wstring &newPath) {
  const std::string from = Host_Path(existingPath);
  const std::string to = Host_Path(newPath);
  // The kernel refuses an existing target in the same step as the rename. Only EINVAL leads on to
  // the fallback.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL) {
    return false;
  }
  // The file system cannot rename without replacing: check first instead.
  struct stat status;
  if (lstat(to.c_str(), &status) == 0) {
    errno = EEXIST;
    return false;
  }
  return rename(from.c_str(), to.c_str()) == 0;
}

uint32_t Host_Get_File_Attributes(const std::wstring &path) {
  struct stat status;
  if (stat(Host_Path(path).c_str(), &status) != 0) {
    return HOST_FILE_ATTRIBUTES_INVALID;
  }
  uint32_t attributes = 0;
  if (S_ISDIR(status.st_mode)) {
    attributes |= HOST_FILE_ATTRIBUTE_DIRECTORY;
  }
  if (Is_Read_Only(status)) {
    attributes |= HOST_FILE_ATTRIBUTE_READ_ONLY;
  }
  return attributes;
}

bool Host_Set_File_Attributes(const std::wstring &path, const uint32_t attributes) {
  const std::string hostPath = Host_Path(path);
  struct stat status;
  if (stat(hostPath.c_str(), &status) != 0) {
    return false;
  }
  // Drops the file type bits, keeping what chmod takes. Setting read-only turns 0666 into 0444;
  // clearing it again gives 0644, since only the owner's bit comes back.
  mode_t mode = status.st_mode & 07777;
  if ((attributes & HOST_FILE_ATTRIBUTE_READ_ONLY) != 0) {
    mode &= ~WRITE_PERMISSIONS;
  } else {
    mode |= S_IWUSR;
  }
  return chmod(hostPath.c_str(), mode) == 0;
}

int Host_Create_File(const std::wstring &path, const uint32_t access, const Host_File_Disposition disposition) {
  const int flags = Open_Flags(access, disposition);
  if (flags == -1) {
    errno = EINVAL;
    return -1;
  }
  // Opened without waiting, so that a FIFO or device standing at the path
  // is refused at once instead of holding the caller for ever.
  const int descriptor = open(Host_Path(path).c_str(), flags | O_NONBLOCK, 0666);
  if (descriptor == -1) {
    return -1;
  }
  // Asked of the descriptor, so the answer concerns the file that was really opened.
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    errno = EISDIR;
    return -1;
  }
  // The flag was needed only for the open; clearing it gives the caller a descriptor in ordinary
  // blocking mode.
  const int openFlags = fcntl(descriptor, F_GETFL);
  if (openFlags < 0 || fcntl(descriptor, F_SETFL, openFlags & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return -1;
  }
  return descriptor;
}

std::wstring Directory_Part(const std::wstring_view path) {
  const size_t slash = path.rfind(L'\\');
  if (slash == std::wstring_view::npos) {
    return std::wstring();
  }
  return std::wstring(path.substr(0, slash));
}

std::wstring Leaf_Part(const std::wstring_view path) {
  const size_t slash = path.rfind(L'\\');
  if (slash == std::wstring_view::npos) {
    return std::wstring(path);
  }
  return std::wstring(path.substr(slash + 1));
}

int32_t Find_First_Of(const std::wstring_view text, const std::wstring_view set, const int32_t from) {
  for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < text.size(); ++i) {
    if (Is_In_Set(text[i], set)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

// Walks down from the smaller of upTo and the last index. The index is unsigned, so the end test
// sits inside the loop, before a decrement could wrap below 0. For "a.b.c", set "." and upTo 2 the
// result is 1.
int32_t Find_Last_Of(const std::wstring_view text, const std::wstring_view set, const int32_t upTo) {
  if (upTo < 0 || text.empty()) {
    return -1;
  }
  const size_t last = text.size() - 1;
  for (size_t i = static_cast<size_t>(upTo) < last ? static_cast<size_t>(upTo) : last;; --i) {
    if (Is_In_Set(text[i], set)) {
      return static_cast<int32_t>(i);
    }
    if (i == 0) {
      return -1;
    }
  }
}

// With a length of 5, "dir\a.txt" gives "a.txt" without a terminator; a length of 6 adds one. A
// null path leaves the buffer untouched.
void Get_Leaf_Name(const char *path, char *buffer, const size_t length) {
  if (path == nullptr) {
    return;
  }
  const std::string_view text(path);
  const size_t slash = text.find_last_of("\\/");
  Copy_Bounded(slash == std::string_view::npos ? text : text.substr(slash + 1), buffer, length);
}

// The write position never passes the read position, so the text shrinks in its own buffer: a 'b
// c' d becomes a'b c'd. An unclosed quote protects the rest of the text.
void Remove_Blanks_Outside_Quotes(char *text) {
  if (text == nullptr) {
    return;
  }
  bool quoted = false;
  char *out = text;
  for (const char *in = text; *in != '\0'; ++in) {
    if (*in == '\'') {
      quoted = !quoted;
    } else if (!quoted && (*in == ' ' || *in == '\t')) {
      continue;
    }
    *out++ = *in;
  }
  *out = '\0';
}

int32_t Get_Exe_File_Version(const char *fileName, char *buffer, const size_t length) {
  struct stat status;
  if (fileName == nullptr || stat(Host_Path_From_Ansi(fileName).c_str(), &status) != 0) {
    return -1;
  }
  // A local array, because the blanks are removed in place and a string literal must not be
  // written to.
  char version[] = QV_VERSION_STRING;
  Remove_Blanks_Outside_Quotes(version);
  Copy_Bounded(version, buffer, length);
  return 0;
}

uint64_t Get_File_Write_Time(const char *fileName) {
  if (fileName == nullptr) {
    return 0;
  }
  // Asked of the name, not of an open file: opening a FIFO would wait.
  struct stat status;
  if (stat(Host_Path_From_Ansi(fileName).c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
    return 0;
  }
  return File_Time_From_Unix(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
}
