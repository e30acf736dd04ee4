/*
 * Exercises files opened from a local directory source against a real temporary folder. A test
 * writes a file there, opens it by wide name, and checks both what the file object returns and the
 * bytes left on disk. Files opened read-only serve Map from contents held for the whole file,
 * while writable ones hand out a separate copy. Either way the pointer goes back through
 * Release_Map before the file itself is released.
 */
#include "core/File_on_disk.h"
#include "core/File_service.h"
#include "core/File_source_local_directory_unpolled.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace file_on_disk_test {

namespace {

// Member order matters: source is built from temp and service, so both must be declared, and
// therefore constructed, before it.
struct Disk : testing::Test {
  Temp_Directory temp;
  File_service service;
  File_source_local_directory_unpolled *source =
      new File_source_local_directory_unpolled(service, L"temp", temp.Wide(), false);
};

std::string Text(const uint8_t *bytes, const size_t length) { return std::string(bytes, bytes + length); }

}  // namespace

TEST_F(Disk, ReadOnlyFilesAreMappedOnceAndReadWithinBounds) {
  temp.Write("data.bin", "0123456789");
  File_on_disk *const file = static_cast<File_on_disk *>(source->Open(L"data.bin", true, false, false));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->Is_Mapped());
  EXPECT_EQ(file->Get_Size(), 10u);
  // Map takes the length first and the offset second: four bytes from offset 3 of "0123456789" are
  // "3456".
  const uint8_t *const middle = file->Map(4, 3);
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(Text(middle, 4), "3456");
  EXPECT_EQ(file->Map(4, 7), nullptr) << "past the end";
  // Offset plus length wraps to 0 in 32 bits here, so a bounds check on the plain sum would
  // wrongly let this request through.
  EXPECT_EQ(file->Map(1, 0xFFFFFFFFu), nullptr);
  file->Release_Map(middle);  // a pointer into the mapping is not freed
  char buffer[3] = {};
  EXPECT_TRUE(file->Read(buffer, 3, 7));
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_FALSE(file->Read(buffer, 3, 8));
  file->Release();

  temp.Write("empty.bin", "");
  File_on_disk *const empty = static_cast<File_on_disk *>(source->Open(L"empty.bin", true, false, false));
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->Is_Mapped()) << "an empty file cannot be mapped";
  empty->Release();
}

TEST_F(Disk, SmallFilesAreReadWholeAndLargerOnesMapped) {
  // The two sizes sit on either side of the limit. Both report Is_Mapped, but only the one a byte
  // over LARGEST_COPIED is also Is_Memory_Mapped.
  for (const size_t size : {File_on_disk::LARGEST_COPIED, File_on_disk::LARGEST_COPIED + 1}) {
    std::string bytes(size, 'a');
    bytes.back() = 'z';
    temp.Write("big.bin", bytes);
    File_on_disk *const file = static_cast<File_on_disk *>(source->Open(L"big.bin", true, false, false));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->Is_Mapped()) << size;
    EXPECT_EQ(file->Is_Memory_Mapped(), size > File_on_disk::LARGEST_COPIED) << size;
    // Two bytes from size - 2 end exactly at the end of the file; three from the same offset run
    // one byte over and must fail.
    const uint32_t last = static_cast<uint32_t>(size - 2);
    const uint8_t *const tail = file->Map(2, last);
    ASSERT_NE(tail, nullptr) << size;
    EXPECT_EQ(Text(tail, 2), "az") << size;
    file->Release_Map(tail);
    EXPECT_EQ(file->Map(3, last), nullptr) << size << ": past the end";
    file->Release();
  }
}

TEST_F(Disk, WritableFilesCopyAppendAndReplaceWhole) {
  temp.Write("log.txt", "abcdef");
  File_on_disk *const file = static_cast<File_on_disk *>(source->Open(L"log.txt", true, true, false));
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->Is_Mapped());
  const uint8_t *const copy = file->Map(3, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Text(copy, 3), "bcd");
  file->Release_Map(copy);  // a copy is freed (the sanitizer would see a leak)

  EXPECT_TRUE(file->Write("gh", 2, FILE_OFFSET_APPEND));
  EXPECT_EQ(temp.Read("log.txt"), "abcdefgh");
  // A write at an offset overwrites in place: two bytes at 1 turn "abcdefgh" into "aXYdefgh", and
  // the length stays 8.
  EXPECT_TRUE(file->Write("XY", 2, 1));
  EXPECT_EQ(temp.Read("log.txt"), "aXYdefgh");
  EXPECT_TRUE(file->Write(nullptr, 0, 5));
  EXPECT_TRUE(file->Replace("new", 3));
  EXPECT_EQ(temp.Read("log.txt"), "new") << "shorter contents leave no old tail";
  EXPECT_TRUE(file->Replace(nullptr, 0));
  EXPECT_EQ(file->Get_Size(), 0u);
  file->Release();
}

TEST_F(Disk, ClosedFilesReopenThroughTheirSource) {
  temp.Write("Dir/Notes.txt", "hello");
  File *const file = source->Open(L"dir\\notes.TXT", true, true, false);
  ASSERT_NE(file, nullptr);
  // A different operation follows each Close: asking the size, appending, then reading. None may
  // depend on the file still being open from before.
  file->Close();
  EXPECT_EQ(file->Get_Size(), 5u);
  file->Close();
  EXPECT_TRUE(file->Write("!", 1, FILE_OFFSET_APPEND));
  file->Close();
  char buffer[6] = {};
  EXPECT_TRUE(file->Read(buffer, 6, 0));
  EXPECT_EQ(std::string(buffer, 6), "hello!");
  file->Release();

  File *const reader = source->Open(L"Dir\\Notes.txt", true, false, false);
  ASSERT_NE(reader, nullptr);
  reader->Close();
  const uint8_t *const mapped = reader->Map(6, 0);
  ASSERT_NE(mapped, nullptr) << "the mapping outlives the descriptor";
  EXPECT_EQ(Text(mapped, 6), "hello!");
  reader->Release_Map(mapped);
  reader->Release();
}

TEST_F(Disk, TimesRoundTripAndCompareStrictly) {
  temp.Write("a.txt", "a");
  temp.Write("b.txt", "b");
  File *const a = source->Open(L"a.txt", true, true, false);
  File *const b = source->Open(L"b.txt", true, true, false);
  ASSERT_TRUE(a != nullptr && b != nullptr);
  const File_Time time = 132000000000000000ull + 1234567;  // a date in 2019, to the 100 ns
  a->Set_Time(time);
  b->Set_Time(time);
  File_Time read = 0;
  ASSERT_TRUE(a->Get_Time(read));
  EXPECT_EQ(read, time);
  EXPECT_FALSE(a->Is_Newer_Than(*b));
  EXPECT_FALSE(b->Is_Newer_Than(*a));
  // One unit is the smallest step a File_Time can take, so any rounding when the time is stored or
  // compared would make the two files look equally old.
  b->Set_Time(time + 1);
  EXPECT_TRUE(b->Is_Newer_Than(*a));
  a->Release();
  b->Release();
}

}  // namespace file_on_disk_test
