/*
 * Maps a game name onto the spelling found on disk, one component at a time, downwards from the
 * directory descriptor. Resolve splits the name and settles each component inside the path settled
 * so far, since a directory can only be listed once its own path is spelled right. An exact hit
 * needs one fstatat; otherwise the cached listing is searched, and read afresh when it gives
 * nothing usable. Lookups change the cache without a lock, and the descriptor is neither
 * duplicated nor closed here, so it must stay valid while the resolver is in use.
 */
#include "core/Host_Name_Resolver.h"

#include "core/Text_Encoding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

bool Equal_Ignoring_Ascii_Case(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]);
    const unsigned char y = static_cast<unsigned char>(b[i]);
    // Folded by range instead of tolower, so the locale plays no part and the bytes of non-ASCII
    // UTF-8 letters must match exactly.
    const unsigned char fx = x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x;
    const unsigned char fy = y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y;
    if (fx != fy) {
      return false;
    }
  }
  return true;
}

std::string Join(const std::string &directory, const std::string &component) {
  return directory.empty() ? component : directory + "/" + component;
}

}  // namespace

Host_Name_Resolver::Host_Name_Resolver(const int directoryDescriptor) : directoryDescriptor(directoryDescriptor) {}

bool Host_Name_Resolver::Split(const std::wstring_view name, std::vector<std::string> &components) {
  components.clear();
  size_t from = 0;
  // Also runs with from equal to the size, so an empty name takes one pass and succeeds with no
  // components.
  while (from <= name.size()) {
    size_t separator = name.find_first_of(L"\\/", from);
    if (separator == std::wstring_view::npos) {
      separator = name.size();
    }
    const std::wstring_view component = name.substr(from, separator - from);
    // On failure the components before the bad one stay in the vector: "a/../b" leaves "a".
    if (component == L".." || component.find(L'\0') != std::wstring_view::npos) {
      return false;
    }
    // Leading, doubled and trailing separators give empty components, so "\a//b/" becomes "a", "b"
    // and stays relative to the directory.
    if (!component.empty() && component != L".") {
      components.push_back(Wide_To_Utf8(component));
    }
    from = separator + 1;
  }
  return true;
}

bool Host_Name_Resolver::Resolve(const std::wstring_view name, std::string &hostPath) {
  std::vector<std::string> components;
  if (!Split(name, components)) {
    return false;
  }
  std::string resolved;
  for (const std::string &component : components) {
    resolved = Join(resolved, Resolve_Component(resolved, component));
  }
  hostPath = resolved.empty() ? std::string(".") : resolved;
  return true;
}

std::vector<std::string> Host_Name_Resolver::List_Directory(const int directoryDescriptor,
                                                            const std::string &hostPath) {
  std::vector<std::string> names;
  const int descriptor = openat(directoryDescriptor, hostPath.empty() ? "." : hostPath.c_str(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    return names;
  }
  // On success the stream owns the descriptor and closedir closes it; on failure it must be closed
  // here.
  DIR *const directory = fdopendir(descriptor);
  if (directory == nullptr) {
    close(descriptor);
    return names;
  }
  while (const dirent *const entry = readdir(directory)) {
    const std::string entryName(entry->d_name);
    if (entryName != "." && entryName != "..") {
      names.push_back(entryName);
    }
  }
  closedir(directory);
  // readdir promises no order; sorting makes the pick repeatable among names differing only in
  // case, "README" before "Readme".
  std::sort(names.begin(), names.end());
  return names;
}

std::string Host_Name_Resolver::Resolve_Component(const std::string &directory, const std::string &component) {
  if (Exists(Join(directory, component))) {
    return component;
  }
  const std::string *found = Find_In_Listing(directory, component, false);
  // A cached entry may have been deleted or renamed since, so it is checked on disk. Rereading
  // replaces the listing that found points into, so the old pointer must not be used afterwards.
  if (found == nullptr || !Exists(Join(directory, *found))) {
    found = Find_In_Listing(directory, component, true);
  }
  return found != nullptr ? *found : component;
}

bool Host_Name_Resolver::Exists(const std::string &hostPath) const {
  struct stat status;
  // Links are not followed, so a dangling link still counts as present, just as it appears in a
  // listing.
  return fstatat(directoryDescriptor, hostPath.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

const std::string *Host_Name_Resolver::Find_In_Listing(const std::string &directory, const std::string &component,
                                                       const bool reread) {
  auto it = listings.find(directory);
  if (it == listings.end() || reread) {
    it = listings.insert_or_assign(directory, List_Directory(directoryDescriptor, directory)).first;
  }
  for (const std::string &entry : it->second) {
    if (Equal_Ignoring_Ascii_Case(entry, component)) {
      return &entry;
    }
  }
  return nullptr;
}
