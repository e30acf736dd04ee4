/*
 * Feeds damaged packs to File_source_pack_file from memory and checks where each is refused. The
 * first test alters single fields of a small valid image, or the image before it is built, and
 * expects the constructor to leave the pack invalid with a fitting message. The second builds
 * packs with sound tables but wrong stream data, sizes or CRCs, which open normally and fail once
 * the contents are decoded. Most changes keep the other fields consistent, so that the intended
 * check is the one that answers.
 */
#include "core/Crc32_Msb.h"
#include "core/File.h"
#include "core/File_record_in_pack_file.h"
#include "core/File_service.h"
#include "core/File_source_pack_file.h"
#include "tests/core/Memory_File.h"
#include "tests/core/Pack_Image.h"
#include "tests/core/Test_Streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pack_malformed_test {

namespace {

// Overwrites four bytes in place, low byte first, and leaves the length alone, so other offsets
// stay valid. There is no bounds check: offset + 4 must not exceed the size.
void Put_U32_At(std::vector<uint8_t> &bytes, const size_t offset, const uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

// A small valid pack: two stored blobs, one file of each in the root and a subdirectory.
Pack_Image Good_Image() {
  // Built, this gives blob 0 at [56, 96), blob 1 at [96, 126) and a directory of 113 bytes at 126,
  // 239 bytes in all. The numbers in the cases below build on this layout.
  Pack_Image image;
  const std::vector<uint8_t> a(40, 'a');
  const std::vector<uint8_t> b(30, 'b');
  image.Add_Blob(a, 40, Crc32_Msb(a.data(), 40), 1);
  image.Add_Blob(b, 30, Crc32_Msb(b.data(), 30), 1);
  image.root.files = {{0, 1, u"a.txt"}};
  Pack_Image_Directory sub;
  sub.files = {{1, 2, u"b.txt"}};
  image.root.subdirectories = {{u"sub", sub}};
  return image;
}

// Offset of field f of blob record i in a built image.
size_t Blob_Field(const std::vector<uint8_t> &bytes, const uint32_t blob, const uint32_t field) {
  // The 4 skips the blob count. Fields are 0 start, 1 end, 2 size, 3 CRC and 4 method, so the
  // method of blob 1 is at 126 + 4 + 20 + 16 = 166. Index 2, one past the last blob, gives the end
  // of the table at 170, where the root's file count lies.
  return Pack_Image_U32_At(bytes, 48) + 4 + 20 * blob + 4 * field;
}

}  // namespace

// Each corruption is refused when the pack is opened, with a message that
// names what is wrong; the sanitizers check that nothing outside the bytes
// is read.
TEST(Pack_Malformed, RefusedWhenOpened) {
  struct Case {
    const char *what;
    // Each function returns a changed copy, so good stays intact for the other cases and for the
    // check after the loop.
    std::function<std::vector<uint8_t>()> make;
    // A part of the expected message, not all of it.
    const char *error;
  };
  const std::vector<uint8_t> good = Good_Image().Build();
  const uint32_t directoryOffset = Pack_Image_U32_At(good, 48);
  const Case cases[] = {
      {"empty file", [&] { return std::vector<uint8_t>(); }, "shorter than a pack header"},
      {"truncated header", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 40); },
       "shorter than a pack header"},
      {"bad signature",
       [&] {
         std::vector<uint8_t> bytes = good;
         bytes[3] = 'X';
         return bytes;
       },
       "signature"},
      {"placeholder of a pack never flushed",
       [&] {
         std::vector<uint8_t> bytes = good;
         // The offset and size of the directory stay valid, so the signature alone has to give the
         // pack away.
         std::memcpy(bytes.data(), "Invalid PAK file                             ", 45);
         return bytes;
       },
       "signature"},
      {"directory past the end",
       [&] {
         std::vector<uint8_t> bytes = good;
         // One byte too many: 126 + 114 = 240 in a file of 239 bytes.
         Put_U32_At(bytes, 52, Pack_Image_U32_At(bytes, 52) + 1);
         return bytes;
       },
       "directory"},
      {"directory size wrapping around",
       [&] {
         std::vector<uint8_t> bytes = good;
         // In 32 bits 126 + 0xFFFFFFF0 wraps to 110, which would look like an end inside the file.
         Put_U32_At(bytes, 52, 0xFFFFFFF0u);
         return bytes;
       },
       "outside the file"},
      {"directory inside the header",
       [&] {
         std::vector<uint8_t> bytes = good;
         // [20, 28) lies within the file, so comparing with the file's end is not enough.
         Put_U32_At(bytes, 48, 20);
         Put_U32_At(bytes, 52, 8);
         return bytes;
       },
       "outside the file"},
      {"file truncated inside the directory",
       [&] { return std::vector<uint8_t>(good.begin(), good.end() - 3); }, "outside the file"},
      {"blob count beyond the directory",
       [&] {
         std::vector<uint8_t> bytes = good;
         // A million records would need 20,000,000 bytes, while the directory has 113.
         Put_U32_At(bytes, directoryOffset, 1000000);
         return bytes;
       },
       "blob table runs past"},
      {"blob past the end of the file",
       [&] {
         std::vector<uint8_t> bytes = good;
         Put_U32_At(bytes, Blob_Field(bytes, 1, 1), static_cast<uint32_t>(bytes.size() + 1));
         return bytes;
       },
       "blob 1 "},
      {"blob inside the header",
       [&] {
         std::vector<uint8_t> bytes = good;
         // [16, 56) is still 40 bytes long and so agrees with the recorded size; only its position
         // is wrong.
         Put_U32_At(bytes, Blob_Field(bytes, 0, 0), 16);
         Put_U32_At(bytes, Blob_Field(bytes, 0, 1), 56);
         return bytes;
       },
       "blob 0 "},
      {"blob ending before it starts",
       [&] {
         std::vector<uint8_t> bytes = good;
         // The start stays at 96. An end of 60 is past the header, so the order of the two is the
         // only thing wrong.
         Put_U32_At(bytes, Blob_Field(bytes, 1, 1), 60);
         return bytes;
       },
       "blob 1 "},
      {"blobs overlapping",
       [&] {
         std::vector<uint8_t> bytes = good;
         // [86, 116) keeps the length of 30 and shares its first 10 bytes with blob 0.
         Put_U32_At(bytes, Blob_Field(bytes, 1, 0), 86);  // blob 0 is [56, 96)
         Put_U32_At(bytes, Blob_Field(bytes, 1, 1), 116);
         return bytes;
       },
       "overlaps"},
      {"blob over the directory",
       [&] {
         std::vector<uint8_t> bytes = good;
         // [116, 146) keeps the length of 30, but its last 20 bytes lie in the directory, which
         // starts at 126.
         Put_U32_At(bytes, Blob_Field(bytes, 1, 0), directoryOffset - 10);
         Put_U32_At(bytes, Blob_Field(bytes, 1, 1), directoryOffset + 20);
         Put_U32_At(bytes, Blob_Field(bytes, 1, 2), 30);
         return bytes;
       },
       "overlaps"},
      {"unknown method",
       [&] {
         std::vector<uint8_t> bytes = good;
         // The methods run from 1 to 4, so 5 and the 0 of the next case are the nearest values
         // outside.
         Put_U32_At(bytes, Blob_Field(bytes, 1, 4), 5);
         return bytes;
       },
       "unknown method 5"},
      {"method zero",
       [&] {
         std::vector<uint8_t> bytes = good;
         Put_U32_At(bytes, Blob_Field(bytes, 0, 4), 0);
         return bytes;
       },
       "unknown method 0"},
      {"stored blob larger than its extent",
       [&] {
         std::vector<uint8_t> bytes = good;
         // A stored blob's size has to equal the length of its extent, here 96 - 56 = 40.
         Put_U32_At(bytes, Blob_Field(bytes, 0, 2), 41);
         return bytes;
       },
       "records a size of 41"},
      {"empty blob with a size",
       [&] {
         std::vector<uint8_t> bytes = good;
         Put_U32_At(bytes, Blob_Field(bytes, 1, 0), 0xFFFFFFFFu);
         Put_U32_At(bytes, Blob_Field(bytes, 1, 1), 0xFFFFFFFFu);
         // The extent and the method now describe an empty blob, but the size field still says 30.
         Put_U32_At(bytes, Blob_Field(bytes, 1, 4), 2);
         return bytes;
       },
       "empty blob 1"},
      {"compressed blob without an extent",
       [&] {
         std::vector<uint8_t> bytes = good;
         Put_U32_At(bytes, Blob_Field(bytes, 1, 0), 0xFFFFFFFFu);
         Put_U32_At(bytes, Blob_Field(bytes, 1, 1), 0xFFFFFFFFu);
         // LZRW3 data needs bytes to decode, so the marker for no extent is allowed with method 2
         // but not here.
         Put_U32_At(bytes, Blob_Field(bytes, 1, 4), 4);
         return bytes;
       },
       "blob 1 "},
      {"file naming a blob that does not exist",
       [&] {
         std::vector<uint8_t> bytes = good;
         // Past the root's file count at 170, the first entry begins with its blob index at 174.
         // Two blobs make 1 the highest valid index.
         Put_U32_At(bytes, Blob_Field(bytes, 2, 0) + 4, 2);  // the root's first file
         return bytes;
       },
       "names blob 2 of 2"},
      {"name longer than its data",
       [&] {
         Pack_Image image = Good_Image();
         image.root.subdirectories.clear();
         std::vector<uint8_t> bytes = image.Build();
         // Without subdirectories the image ends in the length byte, 10 bytes of name and a 4-byte
         // zero count. A length of 200 asks for 400 bytes where 14 are left.
         bytes[bytes.size() - 4 - 10 - 1] = 200;  // the length byte of "a.txt"
         return bytes;
       },
       "name runs past"},
      {"more files than the directory holds",
       [&] {
         Pack_Image image = Good_Image();
         image.root.subdirectories.clear();
         std::vector<uint8_t> bytes = image.Build();
         // The count now promises a second file, but only the 4 bytes of the subdirectory count
         // are left to read it from.
         Put_U32_At(bytes, Blob_Field(bytes, 2, 0), 2);
         return bytes;
       },
       "directory ends inside a file entry"},
      {"directory without its subdirectory count",
       [&] {
         Pack_Image image = Good_Image();
         image.root.subdirectories.clear();
         std::vector<uint8_t> bytes = image.Build();
         // The four bytes are still in the file but no longer belong to the directory, so reading
         // has to stop at the directory's end and not at the file's.
         Put_U32_At(bytes, 52, Pack_Image_U32_At(bytes, 52) - 4);
         return bytes;
       },
       "directory ends inside a subdirectory list"},
      {"subdirectory with an empty name",
       [&] {
         Pack_Image image = Good_Image();
         image.root.subdirectories[0].first = u"";
         return image.Build();
       },
       "cannot be reached"},
      {"subdirectory named as the directory itself",
       [&] {
         Pack_Image image = Good_Image();
         image.root.subdirectories[0].first = u".";
         return image.Build();
       },
       "\".\" cannot be reached"},
      {"subdirectory named as its parent",
       [&] {
         Pack_Image image = Good_Image();
         image.root.subdirectories[0].first = u"..";
         return image.Build();
       },
       "cannot be reached"},
      {"subdirectory name holding a NUL",
       [&] {
         Pack_Image image = Good_Image();
         // The explicit length is needed: without it the string would end at the leading NUL and
         // repeat the case of the empty name.
         image.root.subdirectories[0].first = std::u16string(u"\0sub", 4);
         return image.Build();
       },
       "cannot be reached"},
      {"file name holding a path",
       [&] {
         Pack_Image image = Good_Image();
         image.root.files[0].name = u"sub\\..\\a.txt";
         return image.Build();
       },
       "cannot be reached"},
      {"directories nested without end",
       [&] {
         Pack_Image image = Good_Image();
         Pack_Image_Directory level;
         for (int i = 0; i < 200; ++i) {
           Pack_Image_Directory outer;
           outer.subdirectories = {{u"d", level}};
           // Each turn wraps the former level in a new one, giving 200 directories named d inside
           // each other below deep.
           level = outer;
         }
         image.root.subdirectories = {{u"deep", level}};
         return image.Build();
       },
       "nest deeper"},
  };
  File_service service;
  for (const Case &c : cases) {
    File_source_pack_file pack(service, new Memory_File(c.make()), true);
    EXPECT_FALSE(pack.Is_Valid()) << c.what;
    // The message is checked as well, since a pack refused for some other reason would otherwise
    // pass.
    EXPECT_NE(pack.Get_Error().find(c.error), std::string::npos) << c.what << ": " << pack.Get_Error();
  }
  // The unchanged image has to open, which shows that the refusals above come from the changes.
  File_source_pack_file pack(service, new Memory_File(good), true);
  EXPECT_TRUE(pack.Is_Valid()) << pack.Get_Error();
  EXPECT_EQ(pack.Get_Error(), "");
}

// Compressed streams are only decoded when read: a blob that decodes to
// another length or with another CRC gives no contents and names the reason.
TEST(Pack_Malformed, BadStreamsAreRefusedWhenRead) {
  const std::vector<uint8_t> text = Compressible_Bytes(6000);
  const uint32_t crc = Crc32_Msb(text.data(), 6000);
  struct Case {
    const char *what;
    std::vector<uint8_t> stream;
    uint32_t size;
    uint32_t crc;
    uint32_t method;
    Blob_Status status;
  };
  std::vector<uint8_t> flippedLzrw3 = Lzrw3_Stream(text);
  // Inverts one byte inside the stream. The case expects LENGTH_MISMATCH, the same status as for
  // text that is no bzip2 stream at all.
  flippedLzrw3[100] ^= 0xFF;
  // The text is 6000 bytes long. Sizes of 5999 and 6001 come with the right CRC, and the wrong CRC
  // comes with the right size, so each of these cases has one cause.
  const Case cases[] = {
      {"bzip2 decoding to more", Bzip2_Stream(text), 5999, crc, 3, Blob_Status::LENGTH_MISMATCH},
      {"bzip2 decoding to less", Bzip2_Stream(text), 6001, crc, 3, Blob_Status::LENGTH_MISMATCH},
      {"LZRW3 decoding to more", Lzrw3_Stream(text), 5999, crc, 4, Blob_Status::LENGTH_MISMATCH},
      {"LZRW3 decoding to less", Lzrw3_Stream(text), 6001, crc, 4, Blob_Status::LENGTH_MISMATCH},
      {"bzip2 with another CRC", Bzip2_Stream(text), 6000, crc + 1, 3, Blob_Status::CRC_MISMATCH},
      {"not a bzip2 stream", text, 6000, crc, 3, Blob_Status::LENGTH_MISMATCH},
      {"corrupt LZRW3 stream", flippedLzrw3, 6000, crc, 4, Blob_Status::LENGTH_MISMATCH},
  };
  File_service service;
  for (const Case &c : cases) {
    Pack_Image image;
    image.Add_Blob(c.stream, c.size, c.crc, c.method);
    image.root.files = {{0, 0, u"x.bin"}};
    File_source_pack_file pack(service, new Memory_File(image.Build()), true);
    // Opening has to succeed: nothing is wrong with the tables, and the streams are not decoded
    // yet.
    ASSERT_TRUE(pack.Is_Valid()) << c.what << ": " << pack.Get_Error();
    File *const file = pack.Open(L"x.bin", true, false, false);
    ASSERT_NE(file, nullptr);
    // Asks for the recorded size at offset 0, so the null comes from decoding and not from the
    // rule that files are mapped whole.
    EXPECT_EQ(file->Map(c.size, 0), nullptr) << c.what;
    EXPECT_EQ(file->Read_Copy(c.size, 0), nullptr) << c.what;
    file->Release();
    uint8_t *contents = nullptr;
    // Map and Read_Copy tell only that there are no contents, so the blob is decoded directly to
    // get the reason. On failure contents stays null and there is nothing to release.
    EXPECT_EQ(pack.Blobs()[0]->Decode(*pack.Get_File(), contents), c.status) << c.what;
    EXPECT_EQ(contents, nullptr);
  }
}

}  // namespace pack_malformed_test
