#pragma once

#include "core/Contents_container.h"
#include "core/Polled_file_source.h"
#include "core/Single_file_source.h"

#include <cstdint>
#include <string>
#include <vector>

class File;
class File_in_pack_file;
class File_record_in_pack_file;
class Input_buffer;
class Multi_pass_output_buffer;

// Size of the fixed header at the start of every pack.
constexpr uint32_t PACK_HEADER_SIZE = 56;
// The format stores name lengths in one byte of UTF-16 units.
constexpr uint32_t PACK_LONGEST_NAME = 255;
// Directory levels a pack may nest; deeper ones are refused as corrupt.
constexpr int PACK_DEEPEST_LEVEL = 128;

// A ".pmp" pack: a header, blobs of file contents at extents anywhere in the
// file, and one directory block listing the blobs and the tree of names. The
// directory is read once and kept in memory; equal contents share one blob;
// new blobs go to the first large enough gap between used extents; the
// directory is written back by Flush. Every read of the pack is checked
// against the directory block and the file: a malformed pack is refused, and
// Get_Error says why.
class File_source_pack_file : public Single_file_source, public Polled_file_source {
 public:
  // Takes over the caller's reference to file. A file opened with create
  // becomes a new, empty, valid pack.
  File_source_pack_file(File_service &service, File *file, bool readOnly);
  ~File_source_pack_file() override;

  void Detach() override;
  void Get_Root_Path(std::wstring &out) override;
  File *Open(const std::wstring &name, bool read, bool write, bool create) override;
  bool Make_Directories(const std::wstring &path) override;
  int32_t Delete_File(const std::wstring &name, bool prune, bool force) override;
  // Writes the directory and header when anything changed. False when a write
  // failed; the pack then stays dirty and a later flush writes it all again.
  bool Flush() override;
  File_source *Open_Subdirectory(const std::wstring &path, bool polled, bool readOnly) override;
  std::unique_ptr<File_search> Search(const std::wstring &pattern, bool recursive, bool files,
                                      bool directories) override;
  Polled_file_source *Get_Polled_View() override;

  File_record *New_Record() override;
  bool Refresh() override;

  // Why the pack was refused; empty for a valid pack.
  const std::string &Get_Error() const { return error; }
  const Contents_container &Blobs() const { return blobs; }
  bool Is_Dirty() const { return dirty; }
  // The pack's own file; null once detached.
  File *Get_File() const { return file; }

  // Used by the files of the pack.
  Contents_record_in_pack_file *Add_Contents(const uint8_t *bytes, uint32_t size, uint32_t crc);
  // Unlinks and deletes the record, releasing its blob.
  void Delete_Record(File_record_in_pack_file *record);
  // Files the record (and the reference to its blob) under path, making the
  // directories on the way.
  bool Add_Record_At(File_record_in_pack_file *record, const std::wstring &path);
  void Set_Dirty() { dirty = true; }
  void Register_Open_File(File_in_pack_file *openFile);
  void Unregister_Open_File(File_in_pack_file *openFile);
  // The first file in tree order whose contents are this blob, or null.
  const File_record_in_pack_file *Find_First_User(const Contents_record_in_pack_file *blob) const;

  // Whether a name read from a pack can be reached by a path: not empty, not
  // "." or "..", no backslash and no NUL (names travel as terminated text).
  // Others would make lookups and searches loop.
  static bool Name_Is_Reachable(std::wstring_view name);
  // Whether every component of path is reachable and fits the format's
  // one-byte name length.
  static bool Path_Is_Storable(const std::wstring &path);

 private:
  struct Used_Extent {
    uint32_t start;
    uint32_t end;
    const Contents_record_in_pack_file *blob;  // null for the header and the directory
  };

  bool Read_Pack();
  bool Read_Blob_Table(Input_buffer &in);
  bool Check_Blob(const Contents_record_in_pack_file &blob, uint32_t fileSize);
  bool Read_Directory(Polled_file_source &node, Input_buffer &in, int depth);
  bool Read_Name(Input_buffer &in, std::wstring &name);
  bool Check_Extents(uint32_t fileSize);
  void Write_Directory(const Polled_file_source &node, Multi_pass_output_buffer &out) const;
  bool Write_Header(uint32_t directoryStart, uint32_t directorySize, bool placeholder);
  bool Allocate_Extent(uint32_t length, const Contents_record_in_pack_file *blob, uint32_t &start);
  void Insert_Extent(const Used_Extent &extent);
  void Remove_Extent(const Contents_record_in_pack_file *blob, uint32_t start);
  Contents_record_in_pack_file *Store_Blob(const uint8_t *bytes, uint32_t size, uint32_t crc);
  void Release_Blob(Contents_record_in_pack_file *blob);
  bool Refuse(const char *format, ...) __attribute__((format(printf, 2, 3)));

  File *file;
  bool hasDirectoryExtent = false;
  uint32_t directoryStart = 0;
  Contents_container blobs;
  bool dirty = false;
  bool freedSinceFlush = false;
  bool flushing = false;
  std::vector<Used_Extent> usedExtents;
  std::vector<File_in_pack_file *> openFiles;
  std::string error;
};
