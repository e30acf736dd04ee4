/*
 * Checks what happens to an entry's bytes on their way into a pack and out again: the checksum,
 * the choice between LZRW3 and plain storage, the buffers for little-endian fields, and the
 * decoding of a recorded blob. For decoding, a stream is laid into a Memory_File and a record
 * gives its extent, method, size and crc. Decode answers with a status; on success it also hands
 * out a buffer that the caller must delete.
 */
#include "core/Contents_record_in_pack_file.h"
#include "core/Crc32_Msb.h"
#include "core/Input_buffer.h"
#include "core/Multi_pass_output_buffer.h"
#include "core/Pack_Compress_For_Store.h"
#include "tests/core/Memory_File.h"
#include "tests/core/Test_Streams.h"

#include <gtest/gtest.h>

#include <string>

namespace pack_entry_coding_test {

// 0xFC891918 is the well-known check value of CRC-32/BZIP2, which takes the most significant bit
// first; the more common reflected CRC-32 gives 0xCBF43926 for the same text. Empty input gives 0,
// the value the empty blob below records.
TEST(Crc32_Msb, CatalogueValues) {
  EXPECT_EQ(Crc32_Msb("123456789", 9), 0xFC891918u);
  EXPECT_EQ(Crc32_Msb("abc", 3), 0x648CBB73u);
  EXPECT_EQ(Crc32_Msb("", 0), 0u);
}

TEST(Pack_Compress_For_Store, ThresholdsDecideTheMethod) {
  struct Case {
    uint32_t size;
    uint32_t compressed;
    bool accepted;
  };
  // The limits are inclusive. At size 1000 the result must save 512 bytes, so 488 passes and 489
  // does not. At 300 nine tenths is 270, which passes, and 271 does not. Size 512 already falls
  // under the saving rule, which only a compressed size of 0 can meet.
  const Case cases[] = {
      {1000, 850, false},  // within nine tenths, but not 512 bytes smaller
      {1000, 488, true},  {1000, 489, false}, {1000, 480, true},
      {300, 269, true},   {300, 270, true},   {300, 271, false},  // below 512 only nine tenths counts
      {512, 0, true},     {512, 1, false},    {10, 9, true},      {10, 10, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Pack_Accepts_Compression(c.size, c.compressed), c.accepted) << c.size << " -> " << c.compressed;
  }
}

TEST(Pack_Compress_For_Store, CompressibleContentsGetLzrw3AndOthersAreStored) {
  const std::vector<uint8_t> text = Compressible_Bytes(4000);
  const Pack_Stored_Form compressed = Pack_Compress_For_Store(text.data(), 4000);
  ASSERT_EQ(compressed.method, PACK_METHOD_LZRW3);
  EXPECT_EQ(compressed.bytes, Lzrw3_Stream(text));

  // Random bytes hold no repeats worth coding, so the contents must come back unchanged under the
  // stored method.
  const std::vector<uint8_t> noise = Random_Bytes(4000, 7);
  const Pack_Stored_Form stored = Pack_Compress_For_Store(noise.data(), 4000);
  EXPECT_EQ(stored.method, PACK_METHOD_STORED);
  EXPECT_EQ(stored.bytes, noise);
}

TEST(Multi_pass_output_buffer, CountsThenWritesExactly) {
  Multi_pass_output_buffer out;
  int passes = 0;
  // The same writes run twice: the first pass only adds up the size, 4 + 8 + 8 = 20, and the
  // second fills the buffer. The loop body must therefore produce the same output on each pass.
  do {
    ++passes;
    out.Write_U32(0x04030201u);
    out.Write_U64(0x0C0B0A0908070605ull);
    out.Write("abcdefgh", 8);
  } while (out.Next_Pass());
  EXPECT_EQ(passes, 2);
  ASSERT_EQ(out.Get_Size(), 20u);
  const std::vector<uint8_t> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  EXPECT_EQ(std::vector<uint8_t>(out.Get_Data(), out.Get_Data() + 20), expected);
  // Asking again after the writing pass must not start a third one.
  EXPECT_FALSE(out.Next_Pass());
}

TEST(Input_buffer, ReadsLittleEndianAndFailsForGoodAtAReadPastTheEnd) {
  const uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB};
  Input_buffer in(bytes, sizeof bytes);
  uint32_t value = 0;
  ASSERT_TRUE(in.Read_U32(value));
  EXPECT_EQ(value, 0x12345678u);
  EXPECT_EQ(in.Remaining(), 2u);
  // Two bytes are left and four are asked for, so the read fails and value keeps its earlier
  // contents.
  EXPECT_FALSE(in.Read_U32(value));
  EXPECT_EQ(value, 0x12345678u) << "a failed read copies nothing";
  // Nothing after a read past the end is trusted, not even what would fit.
  uint8_t two[2] = {0x11, 0x22};
  EXPECT_FALSE(in.Read(two, 2));
  EXPECT_EQ(two[1], 0x22);
  EXPECT_FALSE(in.Read_U8(two[0]));
  // Two bytes were never read, yet after the failure the buffer reports none left, so a loop on
  // Remaining ends.
  EXPECT_EQ(in.Remaining(), 0u);
}

// Each case puts a stored stream at offset 8 of a small pack and records a
// blob over it; decoding must give the contents back or refuse with the
// reason, never read outside the pack or write past the recorded size.
TEST(Contents_record_in_pack_file, DecodesEveryMethodAndRefusesBadBlobs) {
  const std::vector<uint8_t> contents = Compressible_Bytes(3000);
  const uint32_t crc = Crc32_Msb(contents.data(), 3000);
  const std::vector<uint8_t> bzip2 = Bzip2_Stream(contents);
  const std::vector<uint8_t> lzrw3 = Lzrw3_Stream(contents);
  std::vector<uint8_t> lzrw3Corrupt = lzrw3;
  // XOR with a nonzero value is sure to change the byte. LZRW3 carries no checksum, so this
  // damaged stream still decodes to 3000 bytes and only the recorded crc exposes it. Bzip2 checks
  // its own blocks, so its damaged stream fails while decoding and is reported as a length
  // mismatch.
  lzrw3Corrupt[lzrw3Corrupt.size() / 2] ^= 0x5A;
  std::vector<uint8_t> bzip2Corrupt = bzip2;
  bzip2Corrupt[bzip2Corrupt.size() / 2] ^= 0x5A;

  struct Case {
    const char *what;
    std::vector<uint8_t> stream;
    uint32_t method;
    uint32_t size;
    uint32_t crc;
    Blob_Status expected;
    int32_t extentSlack;  // added to the stream's end: positive runs past the pack
  };
  // The expected status also fixes which check speaks first. A stored blob of 3000 bytes recorded
  // as 2999 reports its length, not its crc, and an extent past the end of the pack is a failed
  // read before any decoding.
  const Case cases[] = {
      {"stored", contents, PACK_METHOD_STORED, 3000, crc, Blob_Status::OK, 0},
      {"empty", {}, PACK_METHOD_EMPTY, 0, 0, Blob_Status::OK, 0},
      {"bzip2", bzip2, PACK_METHOD_BZIP2, 3000, crc, Blob_Status::OK, 0},
      {"lzrw3", lzrw3, PACK_METHOD_LZRW3, 3000, crc, Blob_Status::OK, 0},
      {"stored, wrong crc", contents, PACK_METHOD_STORED, 3000, crc ^ 1, Blob_Status::CRC_MISMATCH, 0},
      {"lzrw3, wrong crc", lzrw3, PACK_METHOD_LZRW3, 3000, crc ^ 1, Blob_Status::CRC_MISMATCH, 0},
      {"stored, size not its extent", contents, PACK_METHOD_STORED, 2999, crc, Blob_Status::LENGTH_MISMATCH, 0},
      {"bzip2 longer than its size", bzip2, PACK_METHOD_BZIP2, 2999, crc, Blob_Status::LENGTH_MISMATCH, 0},
      {"bzip2 shorter than its size", bzip2, PACK_METHOD_BZIP2, 3001, crc, Blob_Status::LENGTH_MISMATCH, 0},
      {"bzip2 corrupt", bzip2Corrupt, PACK_METHOD_BZIP2, 3000, crc, Blob_Status::LENGTH_MISMATCH, 0},
      {"bzip2 truncated", bzip2, PACK_METHOD_BZIP2, 3000, crc, Blob_Status::LENGTH_MISMATCH, -10},
      {"lzrw3 longer than its size", lzrw3, PACK_METHOD_LZRW3, 2999, crc, Blob_Status::LENGTH_MISMATCH, 0},
      {"lzrw3 shorter than its size", lzrw3, PACK_METHOD_LZRW3, 3001, crc, Blob_Status::LENGTH_MISMATCH, 0},
      {"lzrw3 truncated", lzrw3, PACK_METHOD_LZRW3, 3000, crc, Blob_Status::LENGTH_MISMATCH, -7},
      {"lzrw3 corrupt", lzrw3Corrupt, PACK_METHOD_LZRW3, 3000, crc, Blob_Status::CRC_MISMATCH, 0},
      {"extent past the end", lzrw3, PACK_METHOD_LZRW3, 3000, crc, Blob_Status::READ_FAILED, 1},
      {"empty with a size", {}, PACK_METHOD_EMPTY, 5, 0, Blob_Status::LENGTH_MISMATCH, 0},
      {"unknown method", contents, 5, 3000, crc, Blob_Status::UNKNOWN_METHOD, 0},
      {"method zero", contents, 0, 3000, crc, Blob_Status::UNKNOWN_METHOD, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The filler in front makes a decoder that ignores the blob's start read 0xEE bytes instead of
    // the stream.
    std::vector<uint8_t> packBytes(8, 0xEE);
    packBytes.insert(packBytes.end(), c.stream.begin(), c.stream.end());
    Memory_File pack(packBytes);
    Contents_record_in_pack_file blob;
    blob.method = c.method;
    blob.size = c.size;
    blob.crc = c.crc;
    // An empty entry has no bytes in the pack, so its extent stays at the record's defaults.
    if (c.method != PACK_METHOD_EMPTY) {
      blob.start = 8;
      // A negative slack wraps around in the unsigned sum and comes out right in the low 32 bits:
      // 8 + 100 - 10 gives 98. A slack of 1 ends the extent one byte past the pack.
      blob.end = static_cast<uint32_t>(8 + c.stream.size() + c.extentSlack);
    }
    uint8_t *decoded = nullptr;
    // The text after << is evaluated only when the comparison fails, so a passing case decodes
    // once here.
    EXPECT_EQ(blob.Decode(pack, decoded), c.expected) << Blob_Status_Text(blob.Decode(pack, decoded));
    if (c.expected == Blob_Status::OK) {
      // Success gives a real pointer even for the empty entry, so null can stand for failure
      // alone.
      ASSERT_NE(decoded, nullptr);
      EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + c.size), std::vector<uint8_t>(contents.begin(),
                                                                                    contents.begin() + c.size));
      // Decode allocates with new[] and passes ownership to the caller, whereas a pointer from
      // Get_Data goes back through Release_Data with the same pack.
      delete[] decoded;
      const uint8_t *const data = blob.Get_Data(pack);
      ASSERT_NE(data, nullptr);
      blob.Release_Data(data, pack);
    } else {
      // On a refusal no buffer is handed out, so there is nothing to free.
      EXPECT_EQ(decoded, nullptr);
      EXPECT_EQ(blob.Load(pack), nullptr);
    }
  }
}

}  // namespace pack_entry_coding_test
