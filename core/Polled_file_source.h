#pragma once

#include "core/Polled_file_source_Name_Index.h"

#include <memory>
#include <string>
#include <vector>

class File_record;

// One directory of a tree held in memory (a pack's directory, a scanned
// directory on disk, a merged search view): its file records and child
// directories, both in insertion order. Names are looked up with
// Match_Name, whole characters blind to ASCII case, through an index rather
// than by trying every entry; '*' and '?' in a name asked for stand for
// themselves, as they may in a file's own name. Paths are backslash-separated and relative to the
// node asked.
class Polled_file_source {
 public:
  Polled_file_source(const std::wstring &name, Polled_file_source *parent);
  virtual ~Polled_file_source();
  Polled_file_source(const Polled_file_source &) = delete;
  Polled_file_source &operator=(const Polled_file_source &) = delete;

  // An empty record of the kind this tree holds; a plain node holds none.
  virtual File_record *New_Record();
  virtual bool Refresh();

  // "." is this node, ".." its parent; otherwise the first matching child,
  // made when missing and create is set.
  Polled_file_source *Find_Subdirectory(const std::wstring &name, bool create);
  Polled_file_source *Create_Subdirectory(const std::wstring &name);
  Polled_file_source *Walk_Path(const std::wstring &path, bool create);
  File_record *Find_File_Record(const std::wstring &path, Polled_file_source **directoryFound = nullptr);
  // Unlinks the record (the caller owns it from then on), or null.
  File_record *Remove_File_Record(const std::wstring &path);
  // Unlinks this very record from this directory; the caller owns it then.
  bool Unlink_Record(const File_record *record);
  // Takes ownership of the record and files it under path, making the
  // directories on the way. A second record of the same name is not checked.
  bool Add_Record(File_record *record, const std::wstring &path);
  // Takes ownership of the record and files it here under name, which is
  // taken as it is, not as a path.
  void Append_Record(File_record *record, const std::wstring &name);
  bool Remove_Subdirectory(const std::wstring &name);
  // Gives a record filed here a new name, keeping its place in the list.
  // False when the record is not filed here.
  bool Rename_Record(File_record *record, const std::wstring &newName);
  // The root gives the empty text: its own name is never part of a path.
  void Get_Path(std::wstring &out) const;

  const std::wstring &Get_Name() const { return name; }
  Polled_file_source *Get_Parent() const { return parent; }
  const std::vector<std::unique_ptr<File_record>> &Files() const { return files; }
  const std::vector<std::unique_ptr<Polled_file_source>> &Subdirectories() const { return subdirectories; }

 private:
  std::wstring name;
  std::vector<std::unique_ptr<File_record>> files;
  std::vector<std::unique_ptr<Polled_file_source>> subdirectories;
  Polled_file_source *parent;
  Polled_file_source_Name_Index<File_record> fileIndex;
  Polled_file_source_Name_Index<Polled_file_source> subdirectoryIndex;
};
