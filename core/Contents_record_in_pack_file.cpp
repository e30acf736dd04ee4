/*
 * Turns a pack's blob back into its contents. Decode allocates a buffer of the recorded size, has
 * Decode_Stream fill it by the blob's method and accepts it only when the CRC matches; Load wraps
 * Decode and traces the reason for a failure. Get_Data maps a stored blob straight from the pack
 * and uses Load for the other methods, so its pointer must go back through Release_Data of the
 * same record and pack.
 */
#include "core/Contents_record_in_pack_file.h"

#include "core/Crc32_Msb.h"
#include "core/Diagnostic_Trace.h"
#include "core/File.h"
#include "core/Lzrw3.h"

#include <bzlib.h>

#include <memory>
#include <new>

const char *Blob_Status_Text(const Blob_Status status) {
  switch (status) {
    case Blob_Status::OK:
      return "good";
    case Blob_Status::READ_FAILED:
      return "its stored bytes cannot be read";
    case Blob_Status::OUT_OF_MEMORY:
      return "no memory for its contents";
    case Blob_Status::UNKNOWN_METHOD:
      return "unknown storage method";
    case Blob_Status::LENGTH_MISMATCH:
      return "decodes to another length than its recorded size";
    case Blob_Status::CRC_MISMATCH:
      return "CRC does not match its contents";
  }
  return "unknown status";
}

namespace {

Blob_Status Decode_Bzip2(const uint8_t *const stored, const uint32_t storedLength, uint8_t *const buffer,
                         const uint32_t size) {
  // Holds the room in the buffer before the call and the number of bytes decoded after it.
  unsigned int produced = size;
  // The library's interface is not const-correct; it only reads its source.
  const int result = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char *>(buffer), &produced,
                                                const_cast<char *>(reinterpret_cast<const char *>(stored)),
                                                storedLength, 0, 0);
  // Corrupt input, output too long for the buffer and output that falls short all end in this one
  // status.
  if (result != BZ_OK || produced != size) {
    return Blob_Status::LENGTH_MISMATCH;
  }
  return Blob_Status::OK;
}

Blob_Status Decode_Lzrw3(const uint8_t *const stored, const uint32_t storedLength, uint8_t *const buffer,
                         const uint32_t size) {
  Lzrw3_Out identity{};
  // This action gets no data to work on: it fills in the algorithm's description, whose memory
  // field sizes the work area below.
  Lzrw3_Compress(LZRW3_ACTION_IDENTITY, nullptr, nullptr, 0, nullptr, 0, identity);
  const std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[identity.identity->memory]);
  if (!work) {
    return Blob_Status::OUT_OF_MEMORY;
  }
  uint32_t produced = 0;
  if (!Lzrw3_Decompress(work.get(), stored, storedLength, buffer, size, produced) || produced != size) {
    return Blob_Status::LENGTH_MISMATCH;
  }
  return Blob_Status::OK;
}

}  // namespace

const uint8_t *Contents_record_in_pack_file::Get_Data(File &pack) const {
  if (method == PACK_METHOD_STORED) {
    // The mapping covers size bytes from start, so an extent of another length would run past the
    // blob or cut it short: start 100, end 150 and size 60 give null.
    if (Stored_Length() != size) {
      return nullptr;
    }
    return pack.Map(size, start);
  }
  return Load(pack);
}

void Contents_record_in_pack_file::Release_Data(const uint8_t *const pointer, File &pack) const {
  // Must branch as Get_Data did: a mapped pointer belongs to the pack, any other came from new[].
  if (method == PACK_METHOD_STORED) {
    pack.Release_Map(pointer);
  } else {
    delete[] pointer;
  }
}

uint8_t *Contents_record_in_pack_file::Load(File &pack) const {
  uint8_t *contents = nullptr;
  const Blob_Status status = Decode(pack, contents);
  if (status != Blob_Status::OK) {
    Diagnostic_Trace("Pack blob %u (method %u, %u bytes): %s\n", index, method, size, Blob_Status_Text(status));
    return nullptr;
  }
  return contents;
}

Blob_Status Contents_record_in_pack_file::Decode(File &pack, uint8_t *&contents) const {
  contents = nullptr;
  if (method < PACK_METHOD_STORED || method > PACK_METHOD_LZRW3) {
    return Blob_Status::UNKNOWN_METHOD;
  }
  // A size of 0 still yields a non-null pointer, so an empty blob succeeds with a buffer to
  // delete; its recorded CRC must then be 0, the CRC of no bytes.
  uint8_t *const buffer = new (std::nothrow) uint8_t[size];
  if (buffer == nullptr) {
    return Blob_Status::OUT_OF_MEMORY;
  }
  Blob_Status status = Decode_Stream(pack, buffer);
  if (status == Blob_Status::OK && Crc32_Msb(buffer, size) != crc) {
    status = Blob_Status::CRC_MISMATCH;
  }
  if (status != Blob_Status::OK) {
    delete[] buffer;
    return status;
  }
  contents = buffer;
  return Blob_Status::OK;
}

Blob_Status Contents_record_in_pack_file::Decode_Stream(File &pack, uint8_t *const buffer) const {
  if (method == PACK_METHOD_EMPTY) {
    return size == 0 ? Blob_Status::OK : Blob_Status::LENGTH_MISMATCH;
  }
  // Comes before Stored_Length, whose unsigned subtraction wraps: start 10 and end 8 would give
  // 4294967294.
  if (!Has_Extent() || end < start) {
    return Blob_Status::READ_FAILED;
  }
  if (method == PACK_METHOD_STORED) {
    if (Stored_Length() != size) {
      return Blob_Status::LENGTH_MISMATCH;
    }
    return pack.Read(buffer, size, start) ? Blob_Status::OK : Blob_Status::READ_FAILED;
  }
  const uint32_t storedLength = Stored_Length();
  const uint8_t *const stored = pack.Map(storedLength, start);
  if (stored == nullptr) {
    return Blob_Status::READ_FAILED;
  }
  const Blob_Status status = method == PACK_METHOD_BZIP2 ? Decode_Bzip2(stored, storedLength, buffer, size)
                                                          : Decode_Lzrw3(stored, storedLength, buffer, size);
  // The decoders read straight from the mapping, so it is released only after they return,
  // whatever their status.
  pack.Release_Map(stored);
  return status;
}
