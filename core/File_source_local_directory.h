#pragma once

#include "core/Host_Name_Resolver.h"
#include "core/Single_file_source.h"

#include <string>

// A directory on disk. Every operation works through a descriptor of the
// root directory, so the process's current directory is never changed, and
// every name is resolved component by component without regard to letter
// case. Names that would lead out of the root are refused.
class File_source_local_directory : public Single_file_source {
 public:
  // root: the directory's absolute path.
  File_source_local_directory(File_service &service, const std::wstring &name, const std::wstring &root,
                              bool readOnly);
  ~File_source_local_directory() override;

  void Get_Root_Path(std::wstring &out) override;
  bool Rename(const std::wstring &oldName, const std::wstring &newName) override;
  bool Replace(const std::wstring &oldName, const std::wstring &newName) override;
  File *Open(const std::wstring &name, bool read, bool write, bool create) override;
  // Makes every missing directory along path. False only for a path that
  // would leave the root, holds a name too long for the disk or, when links
  // are refused, passes through a link.
  bool Make_Directories(const std::wstring &path) override;
  // 1 when name went, 0 when there was no file to delete, -1 on failure.
  // Force clears the read-only attribute of a regular file of our own first,
  // and removes a link as a link whatever it leads to; nothing is ever
  // changed through a link.
  int32_t Delete_File(const std::wstring &name, bool prune, bool force) override;
  bool Remove_Directory(const std::wstring &path) override;
  // The copy is written whole under a short temporary name of its own beside
  // the target and only then moved over the name: a disk that fills during
  // the copy leaves the old file, or none, but never part of one under the
  // name. A copy that fails is removed.
  bool Import(File &file, const std::wstring *name) override;
  File_source *Open_Subdirectory(const std::wstring &path, bool polled, bool readOnly) override;

  // A descriptor of the regular file name (the caller closes it), or -1.
  // The open never waits: a FIFO, socket or device is refused, with a trace.
  // With create an existing file is deleted first and the directories on the
  // way are made; without, writing needs a file whose read-only attribute
  // (a missing owner write permission) is clear.
  int Open_Handle(const std::wstring &name, bool read, bool write, bool create);
  bool Resolve(const std::wstring &name, std::string &hostPath);
  // What name is on disk, a link being a link whatever it points to.
  enum class Entry_Kind { MISSING, REGULAR_FILE, FOLDER, LINK, OTHER };
  Entry_Kind Get_Entry_Kind(const std::wstring &name);
  // From now on no operation goes through a link inside the root, nor
  // replaces or deletes one: such names are refused (with a trace), so that
  // a tree being filled from outside data cannot be steered out of the root.
  void Refuse_Links() { linksRefused = true; }
  int Directory_Descriptor() const { return directoryDescriptor; }
  const std::wstring &Get_Name() const { return name; }

 protected:
  const std::wstring name;
  const std::wstring root;
  const int directoryDescriptor;
  Host_Name_Resolver resolver;

 private:
  bool Move(const std::wstring &oldName, const std::wstring &newName, bool replace);
  // True, after a trace, when links are refused and a component of the host
  // path is one.
  bool Crosses_Link(const std::string &hostPath) const;
  // False, after a trace, when a component of the host path is longer than
  // a name on disk can be.
  bool Fits_On_Disk(const std::string &hostPath) const;

  bool linksRefused = false;
};
