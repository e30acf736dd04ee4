/*
 * Keeps a tree of directories in which each node owns its records and child nodes through lists
 * and finds them by name through indexes of plain pointers. Paths are walked one name at a time
 * from the node that was asked, and the last part names the record. A list and its index have to
 * change together: additions go to the list and then the index, removals leave the index first.
 */
#include "core/Polled_file_source.h"

#include "core/File_record.h"
#include "core/Path_Utilities.h"

#include <algorithm>

namespace {

// Takes the entry out of the list; the caller owns it from then on.
template <typename Entry>
bool Release_From(std::vector<std::unique_ptr<Entry>> &list, const Entry *const entry) {
  const auto position =
      std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Entry> &held) { return held.get() == entry; });
  if (position == list.end()) {
    return false;
  }
  position->release();
  list.erase(position);
  return true;
}

}  // namespace

Polled_file_source::Polled_file_source(const std::wstring &name, Polled_file_source *const parent)
    : name(name), parent(parent) {}

// Defined where File_record is complete, since destroying the list of unique_ptrs needs the full
// type.
Polled_file_source::~Polled_file_source() = default;

File_record *Polled_file_source::New_Record() { return nullptr; }

bool Polled_file_source::Refresh() { return true; }

Polled_file_source *Polled_file_source::Find_Subdirectory(const std::wstring &childName, const bool create) {
  if (childName == L".") {
    return this;
  }
  if (childName == L"..") {
    // Null at the root, whether create is set or not.
    return parent;
  }
  Polled_file_source *const child = subdirectoryIndex.Find(childName);
  if (child != nullptr || !create) {
    return child;
  }
  return Create_Subdirectory(childName);
}

Polled_file_source *Polled_file_source::Create_Subdirectory(const std::wstring &childName) {
  // The list holds unique_ptrs, so a node keeps its address when the list grows and the index's
  // pointer stays valid.
  subdirectories.push_back(std::make_unique<Polled_file_source>(childName, this));
  subdirectoryIndex.Add(subdirectories.back().get());
  return subdirectories.back().get();
}

// For "a\b" the loop steps into a, then returns b as looked up in a; with create set, missing
// names are made on the way.
Polled_file_source *Polled_file_source::Walk_Path(const std::wstring &path, const bool create) {
  Polled_file_source *node = this;
  size_t from = 0;
  for (;;) {
    const size_t separator = path.find(L'\\', from);
    if (separator == std::wstring::npos) {
      return node->Find_Subdirectory(path.substr(from), create);
    }
    node = node->Find_Subdirectory(path.substr(from, separator - from), create);
    if (node == nullptr) {
      return nullptr;
    }
    from = separator + 1;
  }
}

File_record *Polled_file_source::Find_File_Record(const std::wstring &path, Polled_file_source **const directoryFound) {
  const std::wstring directoryPart = Directory_Part(path);
  Polled_file_source *const directory = directoryPart.empty() ? this : Walk_Path(directoryPart, false);
  // Reported even when the record is missing; Remove_File_Record unlinks through it.
  if (directoryFound != nullptr) {
    *directoryFound = directory;
  }
  if (directory == nullptr) {
    return nullptr;
  }
  return directory->fileIndex.Find(Leaf_Part(path));
}

File_record *Polled_file_source::Remove_File_Record(const std::wstring &path) {
  Polled_file_source *directory = nullptr;
  File_record *const record = Find_File_Record(path, &directory);
  if (record == nullptr) {
    return nullptr;
  }
  directory->Unlink_Record(record);
  return record;
}

// Gives up ownership without deleting: the record is the caller's once this returns true.
bool Polled_file_source::Unlink_Record(const File_record *const record) {
  if (!fileIndex.Remove(record)) {
    return false;
  }
  return Release_From(files, record);
}

bool Polled_file_source::Add_Record(File_record *const record, const std::wstring &path) {
  // Ownership is taken at once, so a failed walk deletes the record.
  std::unique_ptr<File_record> owned(record);
  const std::wstring directoryPart = Directory_Part(path);
  Polled_file_source *const directory = directoryPart.empty() ? this : Walk_Path(directoryPart, true);
  if (directory == nullptr) {
    // Only ".." above the root can end a walk that creates.
    return false;
  }
  directory->Append_Record(owned.release(), Leaf_Part(path));
  return true;
}

void Polled_file_source::Append_Record(File_record *const record, const std::wstring &recordName) {
  record->Set_Name(recordName, this);
  files.emplace_back(record);
  fileIndex.Add(record);
}

bool Polled_file_source::Remove_Subdirectory(const std::wstring &childName) {
  Polled_file_source *const child = subdirectoryIndex.Find(childName);
  if (child == nullptr) {
    return false;
  }
  // Release_From only lets go of the node, so it is deleted here, after index and list have both
  // dropped it.
  subdirectoryIndex.Remove(child);
  Release_From(subdirectories, child);
  delete child;
  return true;
}

bool Polled_file_source::Rename_Record(File_record *const record, const std::wstring &newName) {
  const std::optional<uint64_t> place = fileIndex.Remove(record);
  if (!place) {
    return false;
  }
  // The name changes only while the record is out of the index; it then goes back at the place
  // Remove reported.
  record->Set_Name(newName, this);
  fileIndex.Add_At(record, *place);
  return true;
}

// The root adds nothing, so b inside a gives "a\b" and the root itself an empty text.
void Polled_file_source::Get_Path(std::wstring &out) const {
  out.clear();
  if (parent == nullptr) {
    return;
  }
  parent->Get_Path(out);
  if (!out.empty()) {
    out += L'\\';
  }
  out += name;
}
