#pragma once

#include <cstdint>
#include <memory>
#include <string>

class File;
class File_search;
class File_service;
class Polled_file_source;

// A place files are opened from by relative name: a directory on disk, a pack,
// a directory inside a pack, or an ordered list of other sources. Names are
// the game's: relative, backslash-separated, any letter case. The defaults
// here are what a source that does not support an operation answers.
class File_source {
 public:
  File_source(File_service &service, bool readOnly);
  virtual ~File_source();
  File_source(const File_source &) = delete;
  File_source &operator=(const File_source &) = delete;

  // Leaves the service's registry.
  virtual void Detach();
  virtual void Get_Root_Path(std::wstring &out);
  virtual bool Rename(const std::wstring &oldName, const std::wstring &newName);
  // Rename, except that an existing file of the new name is replaced in the
  // same step.
  virtual bool Replace(const std::wstring &oldName, const std::wstring &newName);
  // A file holding one reference for the caller, or null.
  virtual File *Open(const std::wstring &name, bool read, bool write, bool create);
  virtual bool Make_Directories(const std::wstring &path);
  // Removes the (empty) directories matching pattern; true when any went.
  virtual bool Remove_Directories(const std::wstring &pattern, bool prune, bool recursive);
  // 1 deleted, 0 not there, -1 failed.
  virtual int32_t Delete_File(const std::wstring &name, bool prune, bool force);
  virtual bool Remove_Directory(const std::wstring &path);
  // Copies the file's contents and last-write time in under name (the file's
  // own name when null).
  virtual bool Import(File &file, const std::wstring *name);
  virtual bool Flush();
  // A new source registered with the same service, or null.
  virtual File_source *Open_Subdirectory(const std::wstring &path, bool polled, bool readOnly);
  virtual std::unique_ptr<File_search> Search(const std::wstring &pattern, bool recursive, bool files,
                                              bool directories);
  virtual Polled_file_source *Get_Polled_View();

  // Removes path when empty; first its empty subdirectories when recursive;
  // afterwards each emptied parent when prune.
  bool Remove_Directory_Tree(const std::wstring &path, bool prune, bool recursive);

  bool Is_Valid() const { return valid; }
  bool Is_Read_Only() const { return readOnly; }
  bool Is_Detached() const { return detached; }
  File_service &Get_Service() const { return service; }

 protected:
  // The name an import writes: the one asked for, else the file's own.
  static std::wstring Import_Name(File &file, const std::wstring *name);

  bool detached = false;
  bool valid = false;
  const bool readOnly;
  File_service &service;
};
