/*
 * Presents several file sources as one by passing each request along the member list in order.
 * Requests differ in how far they go: renaming and replacing reach every member, importing stops
 * at the first success, and opening depends on whether the file is to be written. List order is
 * therefore priority, and the order of adding members matters.
 */
#include "core/Multiple_file_source.h"

#include "core/File.h"
#include "core/File_search.h"
#include "core/File_search_multiple.h"

Multiple_file_source::Multiple_file_source(File_service &service, const bool readOnly)
    : File_source(service, readOnly) {
  valid = true;
}

Multiple_file_source::~Multiple_file_source() = default;

void Multiple_file_source::Add_Source(File_source *const source) {
  if (source != nullptr) {
    members.push_back(source);
  }
}

// The first member answers for the whole list; without members, out is left as it was.
void Multiple_file_source::Get_Root_Path(std::wstring &out) {
  if (!members.empty()) {
    members.front()->Get_Root_Path(out);
  }
}

bool Multiple_file_source::Rename(const std::wstring &oldName, const std::wstring &newName) {
  bool renamed = false;
  // A success does not end the loop, so each member holding the old name gets its chance. One
  // success is enough for true.
  for (File_source *const member : members) {
    if (member->Rename(oldName, newName)) {
      renamed = true;
    }
  }
  return renamed;
}

bool Multiple_file_source::Replace(const std::wstring &oldName, const std::wstring &newName) {
  bool replaced = false;
  for (File_source *const member : members) {
    if (member->Replace(oldName, newName)) {
      replaced = true;
    }
  }
  return replaced;
}

File *Multiple_file_source::Open(const std::wstring &name, const bool read, const bool write, const bool create) {
  File *kept = nullptr;
  for (File_source *const member : members) {
    File *const file = member->Open(name, read, write, create);
    if (file == nullptr) {
      continue;
    }
    // Writing settles on the first member that opens the file, so later members are not even
    // asked.
    if (write) {
      return file;
    }
    // At most one open file is held between turns, and the loser of each comparison is released.
    // If three members offer files dated 5, 9 and 9, the second replaces the first and the third
    // is released.
    if (kept == nullptr) {
      kept = file;
    } else if (file->Is_Newer_Than(*kept)) {
      kept->Release();
      kept = file;
    } else {
      file->Release();
    }
  }
  return kept;
}

int32_t Multiple_file_source::Delete_File(const std::wstring &name, const bool prune, const bool force) {
  int32_t result = 0;
  for (File_source *const member : members) {
    const int32_t deleted = member->Delete_File(name, prune, force);
    // A result of -1 ends the request at once: later members are not asked, and deletions already
    // made stand.
    if (deleted == -1) {
      return -1;
    }
    if (deleted == 1) {
      result = 1;
    }
  }
  return result;
}

bool Multiple_file_source::Import(File &file, const std::wstring *const name) {
  for (File_source *const member : members) {
    if (member->Import(file, name)) {
      return true;
    }
  }
  return false;
}

File_source *Multiple_file_source::Open_Subdirectory(const std::wstring &path, const bool polled, const bool readOnly) {
  std::vector<File_source *> found;
  for (File_source *const member : members) {
    File_source *const subdirectory = member->Open_Subdirectory(path, polled, readOnly);
    if (subdirectory != nullptr) {
      found.push_back(subdirectory);
    }
  }
  if (found.empty()) {
    return nullptr;
  }
  // A single hit is returned directly, without a list around it. Several hits are wrapped in
  // member order, so the subdirectory keeps the same priorities.
  if (found.size() == 1) {
    return found.front();
  }
  Multiple_file_source *const list = new Multiple_file_source(service, readOnly);
  for (File_source *const subdirectory : found) {
    list->Add_Source(subdirectory);
  }
  return list;
}

std::unique_ptr<File_search> Multiple_file_source::Search(const std::wstring &pattern, const bool recursive,
                                                          const bool files, const bool directories) {
  // A lone member runs its own search; an empty list takes the combined path below as well.
  if (members.size() == 1) {
    return members.front()->Search(pattern, recursive, files, directories);
  }
  return std::make_unique<File_search_multiple>(*this, pattern, recursive, files, directories);
}
