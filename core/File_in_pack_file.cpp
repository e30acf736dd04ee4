/*
 * Serves a packed file through its directory record: the time comes from the record itself, size
 * and contents from the record's blob. Each non-null pointer that Map or Read_Copy gives out is
 * listed with the way it must be given back, and Release_Map and the destructor work from that
 * list. Replace drops the current record and has the pack make a new one. Without a record the
 * file reads as empty, and without a pack it cannot be written.
 */
#include "core/File_in_pack_file.h"

#include "core/Contents_record_in_pack_file.h"
#include "core/Crc32_Msb.h"
#include "core/File_record_in_pack_file.h"
#include "core/File_source_pack_file.h"

#include <algorithm>

File_in_pack_file::File_in_pack_file(const std::wstring &name, File_source_pack_file &pack,
                                     File_record_in_pack_file *const record, const bool read, const bool write,
                                     const bool create)
    : File(name, &pack, read, write, create), pack(&pack), packFile(pack.Get_File()), record(record) {
  // The destructor still gives mapped bytes back through packFile after the pack has gone, so the
  // file needs a reference of its own.
  packFile->Add_Reference();
  pack.Register_Open_File(this);
}

File_in_pack_file::~File_in_pack_file() {
  // Pointers nobody returned are given back here, before the reference to packFile is released at
  // the end.
  for (const Handed_Out &given : handedOut) {
    if (given.fromPackFile) {
      packFile->Release_Map(given.pointer);
    } else {
      delete[] given.pointer;
    }
  }
  if (pack != nullptr) {
    pack->Unregister_Open_File(this);
  }
  packFile->Release();
}

void File_in_pack_file::Forget_Record(const File_record_in_pack_file *const gone) {
  if (record == gone) {
    record = nullptr;
  }
}

void File_in_pack_file::Forget_Pack() {
  pack = nullptr;
  // Both go together, which keeps the rule that a record implies a pack: Set_Time and Get_Name
  // check only the record before using the pack.
  record = nullptr;
}

uint32_t File_in_pack_file::Get_Size() { return record != nullptr ? record->blob->size : 0; }

bool File_in_pack_file::Get_Time(File_Time &time) {
  if (record == nullptr) {
    return false;
  }
  time = record->time;
  return true;
}

void File_in_pack_file::Set_Time(const File_Time time) {
  if (record == nullptr || record->time == time) {
    return;
  }
  record->time = time;
  // The time lives in the directory, which only a dirty pack writes back.
  pack->Set_Dirty();
}

// Nothing is resized here; the size follows from the length given to Replace.
bool File_in_pack_file::Set_Size(uint32_t) { return true; }

// For a blob of 100 bytes only length 100 at offset 0 passes; 50 bytes at 0 or at 50 are refused.
bool File_in_pack_file::Is_Whole(const uint32_t length, const uint32_t offset) const {
  return record != nullptr && offset == 0 && length == record->blob->size;
}

const uint8_t *File_in_pack_file::Map(const uint32_t length, const uint32_t offset) {
  if (!Is_Whole(length, offset)) {
    return nullptr;
  }
  const Contents_record_in_pack_file &blob = *record->blob;
  const uint8_t *const data = blob.Get_Data(*packFile);
  if (data != nullptr) {
    // Only stored contents are given back through the pack's file; for any other method the data
    // is a buffer to be freed with delete[].
    handedOut.push_back({data, blob.method == PACK_METHOD_STORED});
  }
  return data;
}

uint8_t *File_in_pack_file::Read_Copy(const uint32_t length, const uint32_t offset) {
  if (!Is_Whole(length, offset)) {
    return nullptr;
  }
  uint8_t *const data = record->blob->Load(*packFile);
  if (data != nullptr) {
    // The copy is listed too, so Release_Map or the destructor frees it.
    handedOut.push_back({data, false});
  }
  return data;
}

void File_in_pack_file::Release_Map(const uint8_t *const pointer) {
  const auto given = std::find_if(handedOut.begin(), handedOut.end(),
                                  [&](const Handed_Out &out) { return out.pointer == pointer; });
  // A pointer that is not on the list, such as null or one already returned, is ignored.
  if (given == handedOut.end()) {
    return;
  }
  if (given->fromPackFile) {
    packFile->Release_Map(pointer);
  } else {
    delete[] pointer;
  }
  handedOut.erase(given);
}

bool File_in_pack_file::Write(const void *const source, const uint32_t length, uint32_t offset) {
  if (offset == FILE_OFFSET_APPEND) {
    // On an empty file an append becomes offset 0 and is accepted; with 10 bytes present it
    // becomes 10 and is refused below.
    offset = Get_Size();
  }
  return offset == 0 && Replace(source, length);
}

bool File_in_pack_file::Replace(const void *const source, const uint32_t length) {
  if (pack == nullptr || !write || !File_source_pack_file::Path_Is_Storable(name)) {
    return false;
  }
  if (record != nullptr) {
    pack->Delete_Record(record);
  }
  const uint8_t *const bytes = static_cast<const uint8_t *>(source);
  Contents_record_in_pack_file *const blob = pack->Add_Contents(bytes, length, Crc32_Msb(bytes, length));
  if (blob == nullptr) {
    return false;
  }
  File_record_in_pack_file *const made = static_cast<File_record_in_pack_file *>(pack->New_Record());
  made->blob = blob;
  if (!pack->Add_Record_At(made, name)) {
    return false;
  }
  // From here on size, time and contents come from the new record.
  record = made;
  return true;
}

void File_in_pack_file::Get_Name(std::wstring &out, const bool canonical) {
  // With no record left there is no path to ask for, so the name given at opening serves.
  if (record == nullptr) {
    out = name;
    return;
  }
  const File_record_in_pack_file *const first = canonical ? pack->Find_First_User(record->blob) : nullptr;
  (first != nullptr ? first : record)->Get_Path(out);
}
