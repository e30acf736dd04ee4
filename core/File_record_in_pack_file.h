#pragma once

#include "core/File.h"
#include "core/File_record.h"

class Contents_record_in_pack_file;

// All bits set: no time has been stored yet.
constexpr File_Time PACK_TIME_UNSET = ~static_cast<File_Time>(0);

// A file of a pack: the blob holding its contents (one reference to it) and
// its last-write time.
class File_record_in_pack_file : public File_record {
 public:
  Contents_record_in_pack_file *blob = nullptr;
  File_Time time = PACK_TIME_UNSET;
};
