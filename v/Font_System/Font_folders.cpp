/*
 * Turns the names a font configuration uses into paths, with the help of environment variables,
 * and finds out what kinds of entries a folder holds. The path functions read the environment anew
 * at each call and put their results together with Join, while Check_Tree walks a whole tree
 * through List. Kinds are learnt with stat, which follows links and does not open the file, so a
 * pipe cannot hold up the check.
 */
#include "v/Font_System/Font_folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// Unset and empty both come back as an empty string; callers to which the difference matters ask
// getenv themselves.
std::string Font_Variable(const char *name) {
  const char *const value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The folders of a colon-separated list, empty ones left out.
std::vector<std::string> Split_Folder_List(std::string_view list) {
  std::vector<std::string> folders;
  while (!list.empty()) {
    // Without a colon, find gives npos, which min turns into the length of what is left. ":/a::/b"
    // gives "/a" and "/b".
    const size_t colon = std::min(list.find(':'), list.size());
    if (colon > 0) {
      folders.emplace_back(list.substr(0, colon));
    }
    // After the last folder there is no colon to drop, and removing more than is left would be
    // undefined.
    list.remove_prefix(std::min(colon + 1, list.size()));
  }
  return folders;
}

}  // namespace

std::string Font_folders::Join(const std::string &folder, const std::string &name) {
  // An empty folder must add no slash, or a relative name would become one under the root.
  if (folder.empty() || folder.back() == '/') {
    return folder + name;
  }
  return folder + "/" + name;
}

std::string Font_folders::Absolute(const std::string &name) {
  std::string full;
  if (name.starts_with('~')) {
    if (std::getenv("HOME") == nullptr) {
      return {};
    }
    full = Font_Variable("HOME") + name.substr(1);
  } else if (name.starts_with('/')) {
    full = name;
  } else {
    std::error_code error;
    full = Join(std::filesystem::current_path(error).string(), name);
  }
  // This works on the text alone and follows no links: "/a/./b/../c/" becomes "/a/c/", and the
  // loop then drops the final slash. The size check keeps "/" itself.
  std::string normal = std::filesystem::path(full).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') {
    normal.pop_back();
  }
  return normal;
}

// The first readable candidate wins, so FONTCONFIG_PATH's folders come before the system's. Being
// readable says nothing of the kind: a folder or a pipe can be returned too, and the caller has to
// check.
std::string Font_folders::Find_Configuration_File(const std::string &name) {
  std::vector<std::string> candidates;
  if (name.starts_with('/')) {
    candidates.push_back(name);
  } else if (name.starts_with('~')) {
    if (std::getenv("HOME") != nullptr) {
      candidates.push_back(Font_Variable("HOME") + name.substr(1));
    }
  } else {
    for (const std::string &folder : Split_Folder_List(Font_Variable("FONTCONFIG_PATH"))) {
      candidates.push_back(Join(folder, name));
    }
    candidates.push_back(Join(SYSTEM_CONFIGURATION_FOLDER, name));
  }
  for (const std::string &candidate : candidates) {
    if (::access(candidate.c_str(), R_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

// The library takes XDG_CONFIG_HOME even when empty, XDG_CACHE_HOME only
// when not.
std::string Font_folders::Config_Home() {
  return std::getenv("XDG_CONFIG_HOME") != nullptr ? Font_Variable("XDG_CONFIG_HOME")
                                                   : Font_Variable("HOME") + "/.config";
}

std::string Font_folders::Cache_Home() {
  const std::string cache = Font_Variable("XDG_CACHE_HOME");
  return cache.empty() ? Font_Variable("HOME") + "/.cache" : cache;
}

// The user's folder comes first, then the shared ones in list order. With XDG_DATA_HOME "/h" and
// XDG_DATA_DIRS unset, "fonts" gives "/h/fonts", "/usr/local/share/fonts" and "/usr/share/fonts".
std::vector<std::string> Font_folders::Data_Folders(const std::string &name) {
  const std::string home = std::getenv("XDG_DATA_HOME") != nullptr ? Font_Variable("XDG_DATA_HOME")
                                                                   : Font_Variable("HOME") + "/.local/share";
  std::vector<std::string> folders{Join(home, name)};
  const std::string shared = Font_Variable("XDG_DATA_DIRS");
  for (const std::string &folder : Split_Folder_List(shared.empty() ? "/usr/local/share:/usr/share" : shared)) {
    folders.push_back(Join(folder, name));
  }
  return folders;
}

Font_folders::Listing Font_folders::List(const std::string &folder, std::vector<std::string> &names) {
  const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(folder.c_str()), ::closedir);
  if (listing == nullptr) {
    return Listing::UNREADABLE;
  }
  while (const dirent *const entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    // The limit counts what names already held, so callers pass an empty vector. On this return
    // the names are partial and unsorted.
    if (names.size() >= MAX_FOLDER_ENTRIES) {
      return Listing::TOO_LARGE;
    }
    names.emplace_back(name);
  }
  // readdir promises no order; including numbered configuration files in turn relies on this sort.
  std::sort(names.begin(), names.end());
  return Listing::LISTED;
}

bool Font_folders::Is_Plain_Or_Folder(const std::string &path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode));
}

Font_folders::Tree Font_folders::Check_Tree(const std::string &root) {
  struct Pending {
    std::string folder;
    size_t depth;
  };
  std::vector<Pending> pending{{root, 0}};
  std::set<std::pair<dev_t, ino_t>> walked;
  size_t entries = 0;
  while (!pending.empty()) {
    const Pending current = std::move(pending.back());
    pending.pop_back();
    struct stat status {};
    // Device and inode identify a folder whatever path led to it, so a link back to a parent ends
    // here instead of looping.
    if (::stat(current.folder.c_str(), &status) != 0 || !walked.insert({status.st_dev, status.st_ino}).second) {
      continue;
    }
    std::vector<std::string> names;
    // A folder that cannot be listed leaves names empty and counts as holding nothing.
    if (List(current.folder, names) == Listing::TOO_LARGE) {
      return Tree::TOO_LARGE;
    }
    entries += names.size();
    // Entries add up over the whole tree, not per folder. The root has depth 0, and a folder at
    // MAX_FOLDER_DEPTH is refused even when empty.
    if (entries > MAX_FOLDER_ENTRIES || current.depth >= MAX_FOLDER_DEPTH) {
      return Tree::TOO_LARGE;
    }
    for (const std::string &name : names) {
      const std::string path = Join(current.folder, name);
      // A dangling link opens nothing, so holds nothing up.
      if (::stat(path.c_str(), &status) != 0) {
        continue;
      }
      if (S_ISDIR(status.st_mode)) {
        pending.push_back({path, current.depth + 1});
      } else if (!S_ISREG(status.st_mode)) {
        return Tree::HOLDS_OTHER;
      }
    }
  }
  return Tree::PLAIN;
}
