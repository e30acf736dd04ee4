#pragma once

#include "core/File.h"

#include <vector>

class File_record_in_pack_file;
class File_source_pack_file;

// A file inside a pack. It is read whole (Map and Read_Copy of the entire
// contents only) and written whole: Replace, a write at offset 0, or a first
// append to an empty file. The file keeps its pack's own file alive, so bytes
// it handed out stay valid until given back; a record deleted or a pack
// destroyed meanwhile leaves the file empty rather than dangling.
class File_in_pack_file : public File {
 public:
  File_in_pack_file(const std::wstring &name, File_source_pack_file &pack, File_record_in_pack_file *record,
                    bool read, bool write, bool create);
  ~File_in_pack_file() override;

  uint32_t Get_Size() override;
  bool Get_Time(File_Time &time) override;
  void Set_Time(File_Time time) override;
  bool Set_Size(uint32_t length) override;
  const uint8_t *Map(uint32_t length, uint32_t offset) override;
  uint8_t *Read_Copy(uint32_t length, uint32_t offset) override;
  void Release_Map(const uint8_t *pointer) override;
  bool Write(const void *source, uint32_t length, uint32_t offset) override;
  bool Replace(const void *source, uint32_t length) override;
  // Canonical: the path of the first file in the pack holding the same contents.
  void Get_Name(std::wstring &out, bool canonical) override;

  File_record_in_pack_file *Get_Record() const { return record; }
  // Called by the pack when the record goes or the pack itself goes.
  void Forget_Record(const File_record_in_pack_file *gone);
  void Forget_Pack();

 private:
  struct Handed_Out {
    const uint8_t *pointer;
    bool fromPackFile;  // given back through the pack's file, else freed
  };

  bool Is_Whole(uint32_t length, uint32_t offset) const;

  File_source_pack_file *pack;
  File *const packFile;
  File_record_in_pack_file *record;
  std::vector<Handed_Out> handedOut;
};
