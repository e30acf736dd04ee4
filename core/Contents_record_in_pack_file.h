#pragma once

#include <cstdint>

class File;

// How a blob's bytes are kept in a pack.
constexpr uint32_t PACK_METHOD_STORED = 1;
constexpr uint32_t PACK_METHOD_EMPTY = 2;
constexpr uint32_t PACK_METHOD_BZIP2 = 3;
constexpr uint32_t PACK_METHOD_LZRW3 = 4;

// Start and end of a blob that occupies no bytes of the pack.
constexpr uint32_t PACK_NO_EXTENT = 0xFFFFFFFFu;

// Why a blob could not be turned back into its contents.
enum class Blob_Status {
  OK,
  READ_FAILED,
  OUT_OF_MEMORY,
  UNKNOWN_METHOD,
  LENGTH_MISMATCH,
  CRC_MISMATCH,
};

const char *Blob_Status_Text(Blob_Status status);

// One stored blob of a pack: where its bytes are, how they are coded and what
// they decode to. Shared by every file record whose contents are equal.
class Contents_record_in_pack_file {
 public:
  Contents_record_in_pack_file() = default;
  virtual ~Contents_record_in_pack_file() = default;

  // The decoded contents, to be given back with Release_Data; null when the
  // blob cannot be decoded. Stored blobs of a mapped pack are not copied.
  const uint8_t *Get_Data(File &pack) const;
  void Release_Data(const uint8_t *pointer, File &pack) const;
  // A new buffer (delete[]) with the decoded contents, or null.
  uint8_t *Load(File &pack) const;
  // Decodes into a new buffer (delete[]) and checks the decoded length and
  // CRC against the record, whatever the method.
  Blob_Status Decode(File &pack, uint8_t *&contents) const;

  bool Has_Extent() const { return start != PACK_NO_EXTENT; }
  uint32_t Stored_Length() const { return end - start; }

  int32_t referenceCount = 0;
  uint32_t start = PACK_NO_EXTENT;
  uint32_t end = PACK_NO_EXTENT;
  uint32_t size = 0;
  uint32_t crc = 0;
  uint32_t method = PACK_METHOD_EMPTY;
  uint32_t index = 0;

 private:
  Blob_Status Decode_Stream(File &pack, uint8_t *buffer) const;
};
