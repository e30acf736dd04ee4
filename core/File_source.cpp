/*
 * Supplies what sources share: an entry in the service's registry, removal of directory trees, and
 * an import built on the virtual Open. Remove_Directories hands each match to
 * Remove_Directory_Tree, which calls back for the level below, so both rest on the source's own
 * Search and Remove_Directory. Other operations answer with a refusal or with nothing.
 */
#include "core/File_source.h"

#include "core/File.h"
#include "core/File_Contents_View.h"
#include "core/File_search.h"
#include "core/File_service.h"
#include "core/Polled_file_source.h"

#include <vector>

File_source::File_source(File_service &service, const bool readOnly) : readOnly(readOnly), service(service) {
  service.Register(this);
}

File_source::~File_source() {
  if (!detached) {
    // Derived parts are already gone here, so only the base version can run.
    File_source::Detach();
  }
}

void File_source::Detach() {
  service.Unregister(this);
  detached = true;
}

void File_source::Get_Root_Path(std::wstring &) {}

bool File_source::Rename(const std::wstring &, const std::wstring &) { return false; }

bool File_source::Replace(const std::wstring &, const std::wstring &) { return false; }

File *File_source::Open(const std::wstring &, bool, bool, bool) { return nullptr; }

bool File_source::Make_Directories(const std::wstring &) { return false; }

bool File_source::Remove_Directories(const std::wstring &pattern, const bool prune, const bool recursive) {
  std::unique_ptr<File_search> search = Search(pattern, false, false, true);
  if (!search) {
    return false;
  }
  // Collected first: removing directories while the listing is open would
  // change what it lists.
  std::vector<std::wstring> matches;
  for (const wchar_t *match = search->Next(true, nullptr); match != nullptr; match = search->Next(true, nullptr)) {
    matches.emplace_back(match);
  }
  search.reset();
  bool removedAny = false;
  for (const std::wstring &match : matches) {
    if (Remove_Directory_Tree(match, prune, recursive)) {
      removedAny = true;
    }
  }
  return removedAny;
}

bool File_source::Remove_Directory_Tree(const std::wstring &path, const bool prune, const bool recursive) {
  if (recursive) {
    // Pruning is off for the level below: it could climb back and remove path itself, and the
    // removal that follows would then fail and report false.
    Remove_Directories(path + L"\\*.*", false, true);
  }
  if (!Remove_Directory(path)) {
    return false;
  }
  if (prune) {
    // After a\b\c goes, a\b is tried and then a, stopping at the first that cannot be removed;
    // that stop does not change the result.
    std::wstring parent = path;
    for (;;) {
      const size_t separator = parent.rfind(L'\\');
      if (separator == std::wstring::npos) {
        break;
      }
      parent.resize(separator);
      if (!Remove_Directory(parent)) {
        break;
      }
    }
  }
  return true;
}

int32_t File_source::Delete_File(const std::wstring &, bool, bool) { return -1; }

bool File_source::Remove_Directory(const std::wstring &) { return false; }

std::wstring File_source::Import_Name(File &file, const std::wstring *const name) {
  std::wstring targetName;
  if (name != nullptr) {
    targetName = *name;
  } else {
    file.Get_Name(targetName, false);
  }
  return targetName;
}

bool File_source::Import(File &file, const std::wstring *const name) {
  const std::wstring targetName = Import_Name(file, name);
  File *const target = Open(targetName, false, true, true);
  if (target == nullptr) {
    return false;
  }
  const uint32_t size = file.Get_Size();
  std::unique_ptr<File_Contents_View> view;
  bool copied = false;
  if (size != 0) {
    view = file.Create_View(size, 0);
  }
  // An empty file needs no view, so a null view means failure only when size is not zero.
  if (size == 0 || view) {
    copied = target->Replace(view ? view->Get_Data() : nullptr, size);
    File_Time time = 0;
    // The copy still counts as done when the time cannot be read.
    if (copied && file.Get_Time(time)) {
      target->Set_Time(time);
    }
  }
  // Gives back the reference that Open handed out, whether or not the copy worked.
  target->Release();
  return copied;
}

bool File_source::Flush() {
  Polled_file_source *const view = Get_Polled_View();
  // Without a polled view there is nothing to refresh, which counts as success.
  return view != nullptr ? view->Refresh() : true;
}

File_source *File_source::Open_Subdirectory(const std::wstring &, bool, bool) { return nullptr; }

std::unique_ptr<File_search> File_source::Search(const std::wstring &, bool, bool, bool) { return nullptr; }

Polled_file_source *File_source::Get_Polled_View() { return nullptr; }
