#include "core/File_source_local_directory.h"

#include "core/Diagnostic_Trace.h"
#include "core/File.h"
#include "core/File_on_disk.h"
#include "core/File_source_local_directory_polled.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/Path_Utilities.h"
#include "core/Text_Encoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

int Open_Root(const std::wstring &root) {
  return open(Wide_To_Utf8(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool Is_Read_Only_Mode(const mode_t mode) { return (mode & S_IWUSR) == 0; }

std::atomic<uint64_t> copiesStarted{0};

// A name of its own for each copy, in the target's folder so that the move
// into place is one rename, and short whatever the target's length. The
// leading dot keeps it out of searches while it exists.
std::wstring Temporary_Name(const std::wstring &targetName) {
  const size_t separator = targetName.find_last_of(L"\\/");
  const std::wstring folder = separator == std::wstring::npos ? std::wstring() : targetName.substr(0, separator + 1);
  return folder + L".qvcopy-" + std::to_wstring(getpid()) + L"-" + std::to_wstring(copiesStarted++);
}

}  // namespace

File_source_local_directory::File_source_local_directory(File_service &service, const std::wstring &name,
                                                         const std::wstring &root, const bool readOnly)
    : Single_file_source(service, readOnly),
      name(name),
      root(root),
      directoryDescriptor(Open_Root(root)),
      resolver(directoryDescriptor) {}

File_source_local_directory::~File_source_local_directory() {
  if (directoryDescriptor >= 0) {
    close(directoryDescriptor);
  }
}

void File_source_local_directory::Get_Root_Path(std::wstring &out) { out = root; }

bool File_source_local_directory::Resolve(const std::wstring &gameName, std::string &hostPath) {
  return directoryDescriptor >= 0 && resolver.Resolve(gameName, hostPath);
}

bool File_source_local_directory::Rename(const std::wstring &oldName, const std::wstring &newName) {
  return Move(oldName, newName, false);
}

bool File_source_local_directory::Replace(const std::wstring &oldName, const std::wstring &newName) {
  return Move(oldName, newName, true);
}

bool File_source_local_directory::Move(const std::wstring &oldName, const std::wstring &newName, const bool replace) {
  std::string oldHost;
  std::string newHost;
  std::string newDirectoryHost;
  if (readOnly || !Resolve(oldName, oldHost) || !Resolve(newName, newHost) ||
      !Resolve(Directory_Part(newName), newDirectoryHost) || Crosses_Link(oldHost) || Crosses_Link(newHost) ||
      !Fits_On_Disk(newHost)) {
    return false;
  }
  struct stat status;
  if (fstatat(directoryDescriptor, oldHost.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return false;
  }
  // An existing target is never replaced, whatever its letter case, unless
  // it is the file itself being respelled or a replacement is asked for.
  const bool targetExists = fstatat(directoryDescriptor, newHost.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
  if (targetExists && replace) {
    // One step, so that the old file stays whole until the new one takes
    // its place; the old spelling of its name is kept.
    return S_ISREG(status.st_mode) &&
           renameat(directoryDescriptor, oldHost.c_str(), directoryDescriptor, newHost.c_str()) == 0;
  }
  if (targetExists && newHost != oldHost) {
    return false;
  }
  const std::string leaf = Wide_To_Utf8(Leaf_Part(newName));
  const std::string target = newDirectoryHost == "." ? leaf : newDirectoryHost + "/" + leaf;
  if (target == oldHost) {
    return true;
  }
  if (renameat2(directoryDescriptor, oldHost.c_str(), directoryDescriptor, target.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // File systems without the no-replace flag: the existence test above stands in.
  return errno == EINVAL && renameat(directoryDescriptor, oldHost.c_str(), directoryDescriptor, target.c_str()) == 0;
}

File *File_source_local_directory::Open(const std::wstring &fileName, const bool read, const bool write,
                                        const bool create) {
  if (write && readOnly) {
    return nullptr;
  }
  const int handle = Open_Handle(fileName, read, write, create);
  if (handle < 0) {
    return nullptr;
  }
  return new File_on_disk(fileName, this, handle, read, write, create);
}

bool File_source_local_directory::Fits_On_Disk(const std::string &hostPath) const {
  for (size_t start = 0;;) {
    const size_t end = hostPath.find('/', start);
    if ((end == std::string::npos ? hostPath.size() : end) - start > NAME_MAX) {
      Diagnostic_Trace("%s: \"%s\" cannot be written: a name on disk holds at most %d bytes\n",
                       Wide_To_Utf8(root).c_str(), hostPath.c_str(), NAME_MAX);
      return false;
    }
    if (end == std::string::npos) {
      return true;
    }
    start = end + 1;
  }
}

bool File_source_local_directory::Crosses_Link(const std::string &hostPath) const {
  if (!linksRefused) {
    return false;
  }
  for (size_t end = hostPath.find('/');; end = hostPath.find('/', end + 1)) {
    const std::string prefix = hostPath.substr(0, end);
    struct stat status;
    if (fstatat(directoryDescriptor, prefix.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) {
      Diagnostic_Trace("%s: \"%s\" is a link, which is not followed\n", Wide_To_Utf8(root).c_str(),
                       prefix.c_str());
      return true;
    }
    if (end == std::string::npos) {
      return false;
    }
  }
}

int File_source_local_directory::Open_Handle(const std::wstring &fileName, const bool read, const bool write,
                                             const bool create) {
  std::string host;
  if (!Resolve(fileName, host) || Crosses_Link(host) || (create && !Fits_On_Disk(host))) {
    return -1;
  }
  if (create) {
    const std::wstring directoryPart = Directory_Part(fileName);
    if (!directoryPart.empty()) {
      Make_Directories(directoryPart);
    }
    if (Delete_File(fileName, false, false) == -1 || !Resolve(fileName, host)) {
      return -1;
    }
  } else if (write) {
    struct stat status;
    if (fstatat(directoryDescriptor, host.c_str(), &status, 0) != 0 || Is_Read_Only_Mode(status.st_mode)) {
      return -1;
    }
  }
  // Opening a FIFO or a device can wait for ever (for a writer, a carrier...):
  // the open must not block, and only once the descriptor is known to be a
  // regular file does it go back to blocking reads and writes.
  int flags = O_CLOEXEC | O_NONBLOCK;
  flags |= write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
  if (create) {
    flags |= O_CREAT | O_EXCL;
  }
  if (linksRefused) {
    flags |= O_NOFOLLOW;
  }
  const int handle = openat(directoryDescriptor, host.c_str(), flags, 0666);
  if (handle < 0) {
    if (linksRefused && errno == ELOOP) {
      Diagnostic_Trace("%s: \"%s\" is a link, which is not followed\n", Wide_To_Utf8(root).c_str(), host.c_str());
    }
    return -1;
  }
  struct stat status;
  const bool known = fstat(handle, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    // A folder opened by a file's name is simply no file; anything else
    // (FIFO, socket, device) is worth a word, as it would have hung or lied.
    if (known && !S_ISDIR(status.st_mode)) {
      Diagnostic_Trace("%s: \"%s\" is not a regular file and is not opened\n", Wide_To_Utf8(root).c_str(),
                       host.c_str());
    }
    close(handle);
    return -1;
  }
  const int openFlags = fcntl(handle, F_GETFL);
  if (openFlags < 0 || fcntl(handle, F_SETFL, openFlags & ~O_NONBLOCK) != 0) {
    close(handle);
    return -1;
  }
  return handle;
}

bool File_source_local_directory::Make_Directories(const std::wstring &path) {
  std::vector<std::string> components;
  if (directoryDescriptor < 0 || !Host_Name_Resolver::Split(path, components)) {
    return false;
  }
  std::wstring prefix;
  size_t from = 0;
  // Each step resolves the path so far, so that directories that exist in
  // another letter case are entered rather than duplicated.
  for (;;) {
    const size_t separator = path.find_first_of(L"\\/", from);
    prefix = path.substr(0, separator);
    std::string host;
    if (Resolve(prefix, host) && host != ".") {
      if (Crosses_Link(host) || !Fits_On_Disk(host)) {
        return false;
      }
      mkdirat(directoryDescriptor, host.c_str(), 0777);
    }
    if (separator == std::wstring::npos) {
      return true;
    }
    from = separator + 1;
  }
}

int32_t File_source_local_directory::Delete_File(const std::wstring &fileName, const bool prune, const bool force) {
  std::string host;
  struct stat status;
  if (readOnly || !Resolve(fileName, host)) {
    return 0;
  }
  if (Crosses_Link(host)) {
    return -1;
  }
  // Nothing is changed through a link: a link is removed as a link, and the
  // read-only attribute is cleared only on a regular file of our own, so that
  // a link planted in the area cannot make a file outside it writable.
  if (fstatat(directoryDescriptor, host.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return 0;
  }
  const bool link = S_ISLNK(status.st_mode);
  if (link && !force) {
    // Unforced, a link stands for what it leads to, as it does when opened:
    // it goes only where a file there would.
    struct stat target;
    if (fstatat(directoryDescriptor, host.c_str(), &target, 0) != 0 || !S_ISREG(target.st_mode) ||
        Is_Read_Only_Mode(target.st_mode)) {
      return 0;
    }
  }
  if (!link && !S_ISREG(status.st_mode)) {
    return 0;
  }
  if (!link && Is_Read_Only_Mode(status.st_mode)) {
    if (!force) {
      return 0;
    }
    if (status.st_uid != geteuid() ||
        fchmodat(directoryDescriptor, host.c_str(), (status.st_mode | S_IWUSR) & 07777, AT_SYMLINK_NOFOLLOW) != 0 ||
        fstatat(directoryDescriptor, host.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
        Is_Read_Only_Mode(status.st_mode)) {
      return -1;
    }
  }
  if (unlinkat(directoryDescriptor, host.c_str(), 0) != 0) {
    return -1;
  }
  const std::wstring directoryPart = Directory_Part(fileName);
  if (prune && !directoryPart.empty()) {
    Remove_Directories(directoryPart, true, true);
  }
  return 1;
}

bool File_source_local_directory::Import(File &file, const std::wstring *const name) {
  const std::wstring targetName = Import_Name(file, name);
  std::string targetHost;
  if (readOnly || !Resolve(targetName, targetHost) || Crosses_Link(targetHost) || !Fits_On_Disk(targetHost)) {
    return false;
  }
  const std::wstring temporaryName = Temporary_Name(targetName);
  if (File_source::Import(file, &temporaryName) && Replace(temporaryName, targetName)) {
    return true;
  }
  Delete_File(temporaryName, false, true);
  return false;
}

bool File_source_local_directory::Remove_Directory(const std::wstring &path) {
  std::string host;
  return Resolve(path, host) && host != "." && !Crosses_Link(host) &&
         unlinkat(directoryDescriptor, host.c_str(), AT_REMOVEDIR) == 0;
}

File_source *File_source_local_directory::Open_Subdirectory(const std::wstring &path, const bool polled,
                                                            const bool subdirectoryReadOnly) {
  std::string host;
  struct stat status;
  if (!Resolve(path, host) || Crosses_Link(host) || fstatat(directoryDescriptor, host.c_str(), &status, 0) != 0 ||
      !S_ISDIR(status.st_mode)) {
    return nullptr;
  }
  const std::wstring absolute = host == "." ? root : root + L"/" + Utf8_To_Wide(host);
  File_source_local_directory *const subdirectory =
      polled ? static_cast<File_source_local_directory *>(
                   new File_source_local_directory_polled(service, path, absolute, subdirectoryReadOnly))
             : new File_source_local_directory_unpolled(service, path, absolute, subdirectoryReadOnly);
  subdirectory->linksRefused = linksRefused;
  return subdirectory;
}

File_source_local_directory::Entry_Kind File_source_local_directory::Get_Entry_Kind(const std::wstring &entryName) {
  std::string host;
  struct stat status;
  if (!Resolve(entryName, host) || fstatat(directoryDescriptor, host.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return Entry_Kind::MISSING;
  }
  if (S_ISLNK(status.st_mode)) {
    return Entry_Kind::LINK;
  }
  if (S_ISDIR(status.st_mode)) {
    return Entry_Kind::FOLDER;
  }
  return S_ISREG(status.st_mode) ? Entry_Kind::REGULAR_FILE : Entry_Kind::OTHER;
}
