/*
 * Checks how File_source_pack_file reads, stores, shares and frees files, mostly on a pack in a
 * temporary directory and partly on a Memory_File whose writes can be made to fail. The fixture
 * opens the pack through a directory source, Put and Get store and read one file whole, and
 * Pack_Bytes reads the disk past the pack object. Changes to the pack's directory stay in memory
 * until it is flushed, so the disk can lag behind what Get returns. Hand-made input and expected
 * bytes come from Pack_Image.
 */
#include "core/Crc32_Msb.h"
#include "core/File.h"
#include "core/File_record_in_pack_file.h"
#include "core/File_search.h"
#include "core/File_service.h"
#include "core/File_source_local_directory_unpolled.h"
#include "core/File_source_pack_file.h"
#include "core/Text_Encoding.h"
#include "tests/Test_Paths.h"
#include "tests/core/Memory_File.h"
#include "tests/core/Pack_Image.h"
#include "tests/core/Temp_Directory.h"
#include "tests/core/Test_Streams.h"

#include <gtest/gtest.h>

#include <string>

namespace pack_file_test {

namespace {

std::vector<uint8_t> Bytes(const std::string &text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A pack file in a temporary directory, opened through a directory source.
struct Pack_On_Disk : testing::Test {
  // Members are constructed in this order: the initialiser of directory uses both service and
  // temp, so the two have to be declared before it.
  Temp_Directory temp;
  File_service service;
  File_source_local_directory_unpolled *directory =
      new File_source_local_directory_unpolled(service, L"temp", temp.Wide(), false);

  // The flags of Open are read, write and create. Constructing the pack over the new file writes a
  // 56-byte header at once, before any flush; WritesTheFormatByteForByte checks it.
  File_source_pack_file *Create_Pack() {
    File *const file = directory->Open(L"test.pmp", true, true, true);
    return file != nullptr ? new File_source_pack_file(service, file, false) : nullptr;
  }
  // readOnly withholds write access from the underlying file and is passed to the pack as well.
  // The create flag is off, so a test has to call Create_Pack or Write_Image first; without the
  // file the result is null.
  File_source_pack_file *Open_Pack(const bool readOnly = false) {
    File *const file = directory->Open(L"test.pmp", true, !readOnly, false);
    return file != nullptr ? new File_source_pack_file(service, file, readOnly) : nullptr;
  }
  // Puts an image on disk without going through a pack object, so a test decides each byte that
  // Open_Pack then reads.
  void Write_Image(const std::vector<uint8_t> &bytes) {
    temp.Write("test.pmp", std::string(bytes.begin(), bytes.end()));
  }
  // Reads the disk and not the pack object. Changes that are not flushed yet are missing here,
  // which lets a test see when something was written.
  std::vector<uint8_t> Pack_Bytes() const { return Bytes(temp.Read("test.pmp")); }
};

// Stores one file as a client would: open for writing, Replace, Release. False means that Open
// refused the name or that the contents could not be stored; the handle is released whether or not
// Replace succeeds.
bool Put(File_source &pack, const std::wstring &name, const std::vector<uint8_t> &contents) {
  File *const file = pack.Open(name, false, true, true);
  if (file == nullptr) {
    return false;
  }
  const bool written = file->Replace(contents.data(), static_cast<uint32_t>(contents.size()));
  file->Release();
  return written;
}

// The contents as mapped whole, or "<none>" when the file cannot be opened or read.
std::vector<uint8_t> Get(File_source &pack, const std::wstring &name) {
  File *const file = pack.Open(name, true, false, false);
  if (file == nullptr) {
    return Bytes("<none>");
  }
  const uint32_t size = file->Get_Size();
  const uint8_t *const data = file->Map(size, 0);
  std::vector<uint8_t> contents = data != nullptr ? std::vector<uint8_t>(data, data + size) : Bytes("<none>");
  file->Release_Map(data);
  file->Release();
  return contents;
}

// The cast gives the tests the blob and time of an entry. An unknown path gives null, so use the
// result without a check only for paths known to be in the pack.
const File_record_in_pack_file *Record(File_source_pack_file &pack, const std::wstring &path) {
  return static_cast<const File_record_in_pack_file *>(pack.Find_File_Record(path));
}

}  // namespace

// Every method and the tree, laid out by hand from the format.
TEST_F(Pack_On_Disk, ReadsAHandMadePackWithEveryMethod) {
  const std::vector<uint8_t> hello = Bytes("hello");
  const std::vector<uint8_t> text = Compressible_Bytes(20000);
  const std::vector<uint8_t> other = Compressible_Bytes(5000, 3);
  Pack_Image image;
  // Blob indices count up from 0 in the order of adding: stored is 0, empty 1, bzip2 2 and lzrw3
  // 3. The last argument is the method number; Add_Empty_Blob fills in 2 itself.
  const uint32_t stored = image.Add_Blob(hello, 5, Crc32_Msb(hello.data(), 5), 1);
  const uint32_t empty = image.Add_Empty_Blob();
  const uint32_t bzip2 = image.Add_Blob(Bzip2_Stream(text), 20000, Crc32_Msb(text.data(), 20000), 3);
  const uint32_t lzrw3 = image.Add_Blob(Lzrw3_Stream(other), 5000, Crc32_Msb(other.data(), 5000), 4);
  image.root.files = {{stored, 0x01D2000011112222ull, u"Hello.txt"}, {empty, 7, u"empty.txt"}};
  Pack_Image_Directory maps;
  // again.txt refers to blob 0, as Hello.txt in the root does. The canonical name and the
  // reference count checked below both depend on this one blob having two files.
  maps.files = {{bzip2, 8, u"Big.txt"}, {lzrw3, 9, u"other.dat"}, {stored, 10, u"again.txt"}};
  image.root.subdirectories = {{u"Maps", maps}};
  Write_Image(image.Build());

  File_source_pack_file *const pack = Open_Pack(true);
  ASSERT_TRUE(pack->Is_Valid()) << pack->Get_Error();
  // Lookups ignore case in file names and in directory names, hence the spellings that differ from
  // the stored ones.
  EXPECT_EQ(Get(*pack, L"hello.TXT"), hello);
  EXPECT_EQ(Get(*pack, L"EMPTY.txt"), std::vector<uint8_t>());
  EXPECT_EQ(Get(*pack, L"maps\\big.txt"), text);
  EXPECT_EQ(Get(*pack, L"Maps\\Other.dat"), other);
  EXPECT_EQ(Get(*pack, L"maps\\missing"), Bytes("<none>"));

  File *const again = pack->Open(L"maps\\again.txt", true, false, false);
  std::wstring name;
  again->Get_Name(name, true);
  EXPECT_EQ(name, L"Hello.txt") << "canonical: the first file with the same blob";
  again->Get_Name(name, false);
  EXPECT_EQ(name, L"Maps\\again.txt");
  File_Time time = 0;
  EXPECT_TRUE(again->Get_Time(time));
  // A time belongs to the file entry, not to the blob: Hello.txt has the same blob but another
  // time.
  EXPECT_EQ(time, 10u);
  uint8_t *const copy = again->Read_Copy(5, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::string(copy, copy + 5), "hello");
  // A copy is given back with Release_Map, just as a mapping is.
  again->Release_Map(copy);
  again->Release();
  EXPECT_EQ(Record(*pack, L"Hello.txt")->blob->referenceCount, 2);

  const std::unique_ptr<File_search> search = pack->Search(L"*.*", false, true, true);
  bool isDirectory = false;
  // Next returns a pointer; wrapping it in std::wstring makes the check compare characters instead
  // of addresses.
  EXPECT_EQ(std::wstring(search->Next(true, &isDirectory)), L"Maps") << "directories before files";
  EXPECT_TRUE(isDirectory);
  EXPECT_EQ(std::wstring(search->Next(true, &isDirectory)), L"Hello.txt");
}

TEST(File_source_pack_file, ReadsTheBzip2Fixture) {
  File_service service;
  File_source_local_directory_unpolled *const fixtures =
      new File_source_local_directory_unpolled(service, L"fixtures", Utf8_To_Wide(QV_FIXTURES_DIR), true);
  File_source_pack_file *const pack =
      new File_source_pack_file(service, fixtures->Open(L"Packs\\BZIP2.pmp", true, false, false), true);
  ASSERT_TRUE(pack->Is_Valid()) << pack->Get_Error();
  // Rebuilds the fixture's text, which has to match byte for byte: 10 lines of 41 bytes and 50
  // lines of 42, 2510 bytes in all.
  std::string expected;
  for (int i = 0; i < 60; ++i) {
    expected += "Line " + std::to_string(i) + " of a text kept as a bzip2 stream.\n";
  }
  EXPECT_EQ(Get(*pack, L"bzip2.txt"), Bytes(expected));
  EXPECT_EQ(Get(*pack, L"sub\\same.txt"), Bytes(expected));
  // Without this check the test would also pass on a fixture that keeps the same text with another
  // method.
  EXPECT_EQ(pack->Blobs()[0]->method, PACK_METHOD_BZIP2);
}

TEST_F(Pack_On_Disk, WritesTheFormatByteForByte) {
  File_source_pack_file *const pack = Create_Pack();
  ASSERT_TRUE(pack->Is_Valid());
  // Before the first flush the file is a header alone, with a text in place of the signature and a
  // directory offset of 0. A pack that was never flushed is therefore refused when it is opened.
  const std::vector<uint8_t> placeholder = Pack_Bytes();
  ASSERT_EQ(placeholder.size(), 56u);
  EXPECT_EQ(std::string(placeholder.begin(), placeholder.begin() + 45),
            "Invalid PAK file                             ");
  EXPECT_EQ(Pack_Image_U32_At(placeholder, 48), 0u);

  ASSERT_TRUE(Put(*pack, L"Sub\\a.txt", Bytes("hello")));
  ASSERT_TRUE(pack->Flush());
  EXPECT_FALSE(pack->Is_Dirty());

  Pack_Image expected;
  const std::vector<uint8_t> hello = Bytes("hello");
  // The blob takes [56, 61), so the directory is expected right behind it at 61. Method 1 means
  // that the five bytes are kept as they are.
  expected.Add_Blob(hello, 5, Crc32_Msb(hello.data(), 5), 1);
  Pack_Image_Directory sub;
  sub.files = {{0, 0xFFFFFFFFFFFFFFFFull, u"a.txt"}};  // no time stored yet
  expected.root.subdirectories = {{u"Sub", sub}};
  EXPECT_EQ(Pack_Bytes(), expected.Build());
}

TEST_F(Pack_On_Disk, RoundTripsSharingEqualContentsButNotEmptyFiles) {
  // The two inputs cover both outcomes of choosing a method: the random bytes are expected to stay
  // stored, the compressible text to become LZRW3.
  const std::vector<uint8_t> noise = Random_Bytes(70000, 1);
  const std::vector<uint8_t> text = Compressible_Bytes(50000);
  {
    File_source_pack_file *const pack = Create_Pack();
    EXPECT_TRUE(Put(*pack, L"a\\b\\c\\noise.bin", noise));
    EXPECT_TRUE(Put(*pack, L"a\\copy of noise.bin", noise));
    EXPECT_TRUE(Put(*pack, L"text.txt", text));
    EXPECT_TRUE(Put(*pack, L"a\\empty1", {}));
    EXPECT_TRUE(Put(*pack, L"empty2", {}));
    EXPECT_TRUE(pack->Make_Directories(L"lonely\\dir"));
    File *const timed = pack->Open(L"text.txt", true, true, false);
    // Set through a later handle that writes no contents, so a change of the time alone has to
    // reach the disk too.
    timed->Set_Time(0x01D0000012345678ull);
    timed->Release();
    delete pack;  // flushes
  }
  File_source_pack_file *const pack = Open_Pack(true);
  ASSERT_TRUE(pack->Is_Valid()) << pack->Get_Error();
  EXPECT_EQ(Get(*pack, L"A\\B\\C\\NOISE.BIN"), noise);
  EXPECT_EQ(Get(*pack, L"a\\copy of noise.bin"), noise);
  EXPECT_EQ(Get(*pack, L"text.txt"), text);
  EXPECT_EQ(Get(*pack, L"a\\empty1"), std::vector<uint8_t>());
  EXPECT_NE(pack->Walk_Path(L"lonely\\dir", false), nullptr);
  EXPECT_EQ(Record(*pack, L"text.txt")->time, 0x01D0000012345678ull);

  const Contents_record_in_pack_file *const shared = Record(*pack, L"a\\copy of noise.bin")->blob;
  // Equal pointers prove that both paths use one blob, which equal contents alone would not show.
  EXPECT_EQ(shared, Record(*pack, L"a\\b\\c\\noise.bin")->blob);
  EXPECT_EQ(shared->referenceCount, 2);
  EXPECT_EQ(shared->method, PACK_METHOD_STORED);
  EXPECT_EQ(Record(*pack, L"text.txt")->blob->method, PACK_METHOD_LZRW3);
  const Contents_record_in_pack_file *const empty1 = Record(*pack, L"a\\empty1")->blob;
  const Contents_record_in_pack_file *const empty2 = Record(*pack, L"empty2")->blob;
  EXPECT_NE(empty1, empty2) << "empty files never share";
  EXPECT_EQ(empty1->method, PACK_METHOD_EMPTY);
  // An empty blob occupies no bytes of the file, so both ends of its extent hold the marker
  // instead of offsets.
  EXPECT_EQ(empty1->start, PACK_NO_EXTENT);
  EXPECT_EQ(empty1->end, PACK_NO_EXTENT);
  // One blob for noise, one for text and two for the empty files. If the copy of noise were not
  // shared there would be five.
  EXPECT_EQ(pack->Blobs().size(), 4u);
}

TEST_F(Pack_On_Disk, FreedSpaceIsReusedFirstFitAfterTheDirectoryIsWritten) {
  // Long names keep the directory larger than the 100-byte blobs.
  const std::wstring a = L"first file with a name long enough to matter.bin";
  const std::wstring b = L"second file with a name long enough to matter.bin";
  const std::wstring c = L"third file with a name long enough to matter.bin";
  File_source_pack_file *const pack = Create_Pack();
  // First fit places a at [56, 156), b at [156, 256) and c at [256, 356). A directory of these
  // three files takes 4 + 60 bytes for the blob table and 4 + 329 + 4 for the tree, 401 in all.
  ASSERT_TRUE(Put(*pack, a, Random_Bytes(100, 1)));
  ASSERT_TRUE(Put(*pack, b, Random_Bytes(100, 2)));
  ASSERT_TRUE(Put(*pack, c, Random_Bytes(100, 3)));
  ASSERT_TRUE(pack->Flush());
  EXPECT_EQ(Record(*pack, b)->blob->start, 156u);
  const size_t sizeBefore = Pack_Bytes().size();

  EXPECT_EQ(pack->Delete_File(b, false, false), 1);
  EXPECT_EQ(Pack_Bytes().size(), sizeBefore) << "a deletion alone writes nothing";
  // This Put has to flush the deletion first. As long as the directory on disk lists b, new bytes
  // in [156, 256) would leave that directory describing contents that are gone.
  ASSERT_TRUE(Put(*pack, L"new.bin", Random_Bytes(100, 4)));
  // The deletion reached the disk before the new bytes were placed.
  const std::vector<uint8_t> onDisk = Pack_Bytes();
  // Word 52 of the header is the directory's size. With a and c left it is 4 + 40 + 4 + 218 + 4 =
  // 270 bytes, too large for the 100-byte gap of b, so the gap stays free for new.bin.
  const uint32_t directorySize = Pack_Image_U32_At(onDisk, 52);
  // The inner read takes the directory's offset from the header, the outer one the first word
  // found there, which is the blob count.
  EXPECT_EQ(Pack_Image_U32_At(onDisk, Pack_Image_U32_At(onDisk, 48)), 2u) << "the directory on disk lists two blobs";
  EXPECT_GT(directorySize, 100u);
  EXPECT_EQ(Record(*pack, L"new.bin")->blob->start, 156u) << "the 100-byte gap, not after the last extent";
  ASSERT_TRUE(pack->Flush());
  EXPECT_EQ(Get(*pack, L"new.bin"), Random_Bytes(100, 4));

  // Deleting what lies last shrinks the file to the last extent's end.
  const uint32_t directoryStart = Pack_Image_U32_At(Pack_Bytes(), 48);
  // At this point the directory is the last thing in the file, and no leftover bytes may follow
  // it.
  EXPECT_EQ(Pack_Bytes().size(), directoryStart + Pack_Image_U32_At(Pack_Bytes(), 52));
  EXPECT_EQ(pack->Delete_File(c, false, false), 1);
  EXPECT_EQ(pack->Delete_File(a, false, false), 1);
  // Only new.bin at [156, 256) is left. Its directory needs 4 + 20 + 4 + 27 + 4 = 59 bytes, which
  // fits the gap [56, 156), so the file can end at 256.
  ASSERT_TRUE(pack->Flush());
  const std::vector<uint8_t> shrunk = Pack_Bytes();
  EXPECT_LT(shrunk.size(), sizeBefore);
  EXPECT_EQ(Pack_Image_U32_At(shrunk, 48), 56u) << "the directory took the first gap";
  EXPECT_EQ(shrunk.size(), Record(*pack, L"new.bin")->blob->end) << "the last extent is the new blob";
}

TEST_F(Pack_On_Disk, SharedBlobsAreFreedWithTheirLastFile) {
  File_source_pack_file *const pack = Create_Pack();
  const std::vector<uint8_t> noise = Random_Bytes(3000, 9);
  ASSERT_TRUE(Put(*pack, L"one", noise));
  ASSERT_TRUE(Put(*pack, L"two", noise));
  ASSERT_EQ(pack->Blobs().size(), 1u);
  EXPECT_EQ(pack->Blobs()[0]->referenceCount, 2);
  // Removing one of the two paths lowers the reference count but must leave the bytes to the
  // other. The return value is the number of files deleted, hence 0 for the repeated call further
  // down.
  EXPECT_EQ(pack->Delete_File(L"ONE", false, false), 1);
  ASSERT_EQ(pack->Blobs().size(), 1u);
  EXPECT_EQ(Get(*pack, L"two"), noise);
  EXPECT_EQ(pack->Delete_File(L"two", false, false), 1);
  EXPECT_TRUE(pack->Blobs().empty());
  EXPECT_EQ(pack->Delete_File(L"two", false, false), 0);
  ASSERT_TRUE(pack->Flush());
  // A pack without files needs just the header and a directory of three zero counts, 56 + 12 = 68
  // bytes.
  EXPECT_LT(Pack_Bytes().size(), 3000u) << "the blob's extent was freed";
}

TEST_F(Pack_On_Disk, FilesAreReadAndWrittenWhole) {
  File_source_pack_file *const pack = Create_Pack();
  File *const file = pack->Open(L"log.txt", true, true, true);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Get_Size(), 0u);
  // Appending to an empty file amounts to writing it whole, so it is accepted. Once there are
  // contents, neither an append nor a write at offset 3 is, and both leave the 20 bytes unchanged.
  EXPECT_TRUE(file->Write("01234567890123456789", 20, FILE_OFFSET_APPEND)) << "the first append stores";
  EXPECT_FALSE(file->Write("more", 4, FILE_OFFSET_APPEND)) << "a second append stores nothing";
  EXPECT_FALSE(file->Write("x", 1, 3));
  EXPECT_EQ(file->Get_Size(), 20u);
  // These three calls ask for a part, either fewer bytes than the file has or a start past 0, and
  // give null. The request for 20 bytes at 0 is the one that succeeds.
  EXPECT_EQ(file->Map(10, 0), nullptr);
  EXPECT_EQ(file->Map(20, 4), nullptr);
  EXPECT_EQ(file->Read_Copy(19, 0), nullptr);
  const uint8_t *const whole = file->Map(20, 0);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(std::string(whole, whole + 20), "01234567890123456789");
  file->Release_Map(whole);
  char buffer[4];
  EXPECT_FALSE(file->Read(buffer, 4, 0)) << "positional reads are not supported";
  // Set_Size reports success without doing anything: the size stays 20, so it cannot be used to
  // truncate.
  EXPECT_TRUE(file->Set_Size(3));
  EXPECT_EQ(file->Get_Size(), 20u);

  EXPECT_TRUE(file->Write("short", 5, 0)) << "a write at 0 replaces";
  // Read through a second handle while the first is still open. The five new bytes are visible at
  // once and nothing of the former 20 is left behind them.
  EXPECT_EQ(Get(*pack, L"log.txt"), Bytes("short"));
  file->Release();

  File *const reader = pack->Open(L"log.txt", true, false, false);
  EXPECT_FALSE(reader->Replace("no", 2)) << "not opened for writing";
  reader->Release();
}

TEST_F(Pack_On_Disk, OpenFilesOutliveTheirRecordAndTheirPack) {
  File_source_pack_file *const pack = Create_Pack();
  ASSERT_TRUE(Put(*pack, L"data.bin", Random_Bytes(5000, 5)));
  ASSERT_TRUE(pack->Flush());
  delete pack;

  File_source_pack_file *const reopened = Open_Pack(true);
  File *const reader = reopened->Open(L"data.bin", true, false, false);
  // This handle belongs to a second pack object over the same file on disk, so the deletion made
  // in reopened does not affect it.
  File *const writer = Open_Pack(false)->Open(L"data.bin", true, true, false);
  ASSERT_TRUE(reader != nullptr && writer != nullptr);
  const uint8_t *const bytes = reader->Map(5000, 0);
  ASSERT_NE(bytes, nullptr);
  // Once its record is gone, reader reports size 0 and maps nothing more, while the 5000 bytes
  // mapped earlier have to last until Release_Map.
  EXPECT_EQ(reopened->Delete_File(L"data.bin", false, false), 1);
  EXPECT_EQ(reader->Get_Size(), 0u);
  EXPECT_EQ(reader->Map(5000, 0), nullptr);
  EXPECT_EQ(bytes[4999], Random_Bytes(5000, 5)[4999]) << "bytes handed out stay valid";
  reader->Release_Map(bytes);
  // The pack is destroyed before its open file, so the Release that follows has to work without
  // it.
  delete reopened;
  reader->Release();
  std::wstring name;
  writer->Get_Name(name, true);
  EXPECT_EQ(name, L"data.bin");
  writer->Release();
}

TEST_F(Pack_On_Disk, NamesOfUpTo255UnitsFit) {
  // A name's length is stored in one byte, hence the limit of 255 units. It applies to each part
  // of a path and not to the whole: longest twice with a separator is 511 units and is accepted.
  const std::wstring longest(255, L'n');
  const std::wstring tooLong(256, L'n');
  // A character beyond the basic plane takes two units.
  const std::wstring pairs = std::wstring(127, L'\U0001F600') + L"xx";
  {
    File_source_pack_file *const pack = Create_Pack();
    EXPECT_TRUE(Put(*pack, longest + L"\\" + longest, Bytes("deep")));
    EXPECT_FALSE(Put(*pack, tooLong, Bytes("x")));
    EXPECT_FALSE(Put(*pack, tooLong + L"\\x", Bytes("x")));
    // pairs is 129 wide characters but 127 * 2 + 2 = 256 UTF-16 units, so counting wchar_t would
    // let it through.
    EXPECT_FALSE(Put(*pack, pairs, Bytes("x")));
    // The part that is too long comes second, so the whole path has to be checked before the first
    // directory is made.
    EXPECT_FALSE(pack->Make_Directories(L"ok\\" + tooLong));
    EXPECT_EQ(pack->Walk_Path(L"ok", false), nullptr) << "nothing was made";
    // Names no path could reach again are not stored either.
    for (const wchar_t *const unreachable : {L"a\\\\b.txt", L"\\top.txt", L".\\x.txt", L"..", L"d\\..\\x.txt"}) {
      EXPECT_FALSE(Put(*pack, unreachable, Bytes("x"))) << unreachable;
      EXPECT_FALSE(pack->Make_Directories(unreachable)) << unreachable;
    }
    // The one directory is longest. The refused calls must not leave parents such as a or d
    // behind.
    EXPECT_EQ(pack->Subdirectories().size(), 1u);
    delete pack;
  }
  File_source_pack_file *const pack = Open_Pack(true);
  ASSERT_TRUE(pack->Is_Valid()) << pack->Get_Error();
  EXPECT_EQ(Get(*pack, longest + L"\\" + longest), Bytes("deep"));
  EXPECT_EQ(pack->Blobs().size(), 1u);
}

TEST_F(Pack_On_Disk, ReadOnlyPacksChangeOnlyInMemory) {
  File_source_pack_file *const writer = Create_Pack();
  ASSERT_TRUE(Put(*writer, L"keep.txt", Bytes("keep")));
  delete writer;
  const std::vector<uint8_t> before = Pack_Bytes();

  File_source_pack_file *const pack = Open_Pack(true);
  EXPECT_EQ(pack->Open(L"keep.txt", true, true, false), nullptr);
  EXPECT_EQ(pack->Open(L"new.txt", false, true, true), nullptr);
  // Deleting is accepted in a read-only pack because it changes just the records in memory,
  // whereas both attempts to open for writing are refused.
  EXPECT_EQ(pack->Delete_File(L"keep.txt", false, false), 1);
  EXPECT_EQ(Get(*pack, L"keep.txt"), Bytes("<none>"));
  EXPECT_FALSE(pack->Flush()) << "the file was opened without write access";
  EXPECT_TRUE(pack->Is_Dirty());
  // The pack is still dirty when it is deleted, and even then the disk has to keep its former
  // bytes.
  delete pack;
  EXPECT_EQ(Pack_Bytes(), before);
}

TEST_F(Pack_On_Disk, SubdirectoryViewsReadRelativeToTheirNode) {
  File_source_pack_file *const pack = Create_Pack();
  ASSERT_TRUE(Put(*pack, L"Interface\\FrontEnd\\X.tga", Bytes("targa")));
  ASSERT_TRUE(Put(*pack, L"Interface\\FrontEnd\\Deep\\y.tga", Bytes("y")));
  EXPECT_EQ(Get(*pack, L"interface\\frontend\\x.TGA"), Bytes("targa"));
  // The view resolves paths from Interface, so callers leave that prefix out; lookups ignore case
  // here as well.
  File_source *const view = pack->Open_Subdirectory(L"interface", false, true);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Get(*view, L"FRONTEND\\X.TGA"), Bytes("targa"));
  // A view only reads: it refuses to create a file although the pack beneath it is writable.
  EXPECT_EQ(view->Open(L"frontend\\new.tga", false, true, true), nullptr);
  File_source *const deeper = view->Open_Subdirectory(L"frontend", false, true);
  // The search starts at the inner view, so its results are relative to FrontEnd: y.tga comes back
  // with Deep in front and nothing above that.
  const std::unique_ptr<File_search> search = deeper->Search(L"*.tga", true, true, false);
  EXPECT_EQ(std::wstring(search->Next(true, nullptr)), L"X.tga");
  EXPECT_EQ(std::wstring(search->Next(true, nullptr)), L"Deep\\y.tga");
  EXPECT_EQ(search->Next(true, nullptr), nullptr);
  EXPECT_EQ(pack->Open_Subdirectory(L"nowhere", false, true), nullptr);
  // Both calls are refused even though the file and the directory exist and the pack is writable.
  EXPECT_FALSE(pack->Rename(L"Interface\\FrontEnd\\X.tga", L"z.tga"));
  EXPECT_FALSE(pack->Remove_Directory(L"Interface"));
}

TEST(File_source_pack_file, FailedWritesAreReportedAndLeaveThePackDirty) {
  File_service service;
  Memory_File *const file = new Memory_File(Pack_Image().Build());
  // The pack gives up its own reference when deleted. The extra one keeps file usable for
  // switching failWrites and for opening the same bytes again as reread.
  file->Add_Reference();  // one for the test
  File_source_pack_file *const pack = new File_source_pack_file(service, file, false);
  ASSERT_TRUE(pack->Is_Valid()) << pack->Get_Error();
  ASSERT_TRUE(Put(*pack, L"one.txt", Bytes("one")));
  const std::vector<uint8_t> before = file->bytes;

  file->failWrites = true;
  EXPECT_FALSE(pack->Flush());
  // Staying dirty is what lets a later Flush write the same changes again, as happens once
  // failWrites is off.
  EXPECT_TRUE(pack->Is_Dirty());
  EXPECT_FALSE(Put(*pack, L"two.txt", Bytes("two"))) << "its bytes could not be written";
  // A failed Put must leave no entry behind, or the next flush would list a file whose bytes were
  // never written.
  EXPECT_EQ(pack->Find_File_Record(L"two.txt"), nullptr);
  // The deletion itself writes nothing and so succeeds. It frees an extent, which makes the next
  // Put fail at the flush that has to come first, while two.txt failed on its own bytes.
  EXPECT_EQ(pack->Delete_File(L"one.txt", false, false), 1);
  EXPECT_FALSE(Put(*pack, L"three.txt", Bytes("three"))) << "the flush before reusing space failed";

  file->failWrites = false;
  EXPECT_TRUE(pack->Flush());
  EXPECT_FALSE(pack->Is_Dirty());
  EXPECT_TRUE(Put(*pack, L"four.txt", Bytes("four")));
  delete pack;
  File_source_pack_file *const reread = new File_source_pack_file(service, file, true);
  ASSERT_TRUE(reread->Is_Valid()) << reread->Get_Error();
  EXPECT_EQ(Get(*reread, L"four.txt"), Bytes("four"));
  EXPECT_EQ(reread->Find_File_Record(L"one.txt"), nullptr);
}

TEST(File_source_pack_file, AnyChangedSignatureByteIsNoPack) {
  File_service service;
  const std::vector<uint8_t> good = Pack_Image().Build();
  // The signature is 45 bytes long, the final space included. XOR with 0x20 alters a byte whatever
  // its value and turns a letter into its other case, P into p, so the comparison has to be exact.
  for (size_t i = 0; i < 45; ++i) {
    std::vector<uint8_t> bytes = good;
    bytes[i] ^= 0x20;
    File_source_pack_file pack(service, new Memory_File(bytes), true);
    EXPECT_FALSE(pack.Is_Valid()) << "byte " << i;
  }
  std::vector<uint8_t> reserved = good;
  reserved[45] = reserved[46] = reserved[47] = 0x7F;
  File_source_pack_file pack(service, new Memory_File(reserved), true);
  EXPECT_TRUE(pack.Is_Valid()) << "the reserved bytes are not significant";
}

// A stored blob of no bytes may sit exactly where the directory starts; that
// is no overlap, neither when read nor after the pack was rewritten.
TEST(File_source_pack_file, ZeroLengthExtentWhereTheDirectoryStarts) {
  Pack_Image image;
  const std::vector<uint8_t> abc = Bytes("abc");
  image.Add_Blob(abc, 3, Crc32_Msb(abc.data(), 3), 1);
  image.Add_Blob({}, 0, 0, 1);  // [59, 59), and the directory begins at 59
  image.root.files = {{0, 0, u"abc.txt"}, {1, 0, u"nothing.txt"}};
  File_service service;
  Memory_File *const file = new Memory_File(image.Build());
  file->Add_Reference();
  File_source_pack_file *const pack = new File_source_pack_file(service, file, false);
  ASSERT_TRUE(pack->Is_Valid()) << pack->Get_Error();
  // A stored blob without bytes reads as an empty file, not as a failure.
  EXPECT_EQ(Get(*pack, L"nothing.txt"), std::vector<uint8_t>());
  ASSERT_TRUE(Put(*pack, L"more.txt", Bytes("more")));
  ASSERT_TRUE(pack->Flush());
  delete pack;
  File_source_pack_file *const reread = new File_source_pack_file(service, file, true);
  ASSERT_TRUE(reread->Is_Valid()) << reread->Get_Error();
  EXPECT_EQ(Get(*reread, L"more.txt"), Bytes("more"));
}

}  // namespace pack_file_test
