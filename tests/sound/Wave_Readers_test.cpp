/*
 * Checks two ways of reading RIFF WAVE data: Wave_File_Reader, which is opened and then read in
 * pieces, and Wave_Sample_Loader, which takes the whole data chunk when constructed. The first
 * tests build files in memory, byte by byte, and expect both readers to accept or refuse the same
 * ones. The fixture at the end copies real files into a data folder and opens them by name through
 * the mounted file manager.
 */
#include "core/Game_file_manager.h"
#include "sound/Wave_File_Reader.h"
#include "sound/Wave_Sample_Loader.h"
#include "tests/Test_Paths.h"
#include "tests/core/Temp_Directory.h"
#include "tests/sound/Wave_Bytes.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace wave_readers_test {

namespace {

using namespace wave_bytes;

// One file and what both readers must make of it. The tag and extra size are compared for accepted
// files only; refused rows hold 0 there as filler.
struct Format_Case {
  const char *what;
  std::string file;
  bool accepted;
  uint16_t tag;
  uint16_t extraSize;
};

// A non-PCM "fmt " body: 16 common bytes, a 2-byte count of extra bytes, then the extra bytes
// themselves. The declared count is separate from the text so that the two can disagree:
// With_Extra(3, "ab") is 20 bytes long but claims 21.
std::string With_Extra(const uint16_t declared, const std::string &extra) {
  std::string fields = Format_Fields(2, 1, 22050, 4);
  Put_U16(fields, declared);
  return fields + extra;
}

TEST(Wave_Readers, FormatChunksAreReadOrRefusedByTheirShape) {
  const std::string data = Chunk("data", std::string(8, '\x11'));
  // PCM needs no extra size, but one of 0 is allowed, which makes the body 18 bytes.
  std::string pcm18 = Format_Fields(1, 2, 44100, 16);
  Put_U16(pcm18, 0);
  // In the last row "LIST" has an odd body of 3 bytes, so a reader must step over its pad byte to
  // find "fmt " at all.
  const Format_Case cases[] = {
      {"16-byte PCM", Riff(Chunk("fmt ", Format_Fields(1, 1, 22050, 16)) + data), true, 1, 0},
      {"18-byte PCM", Riff(Chunk("fmt ", pcm18) + data), true, 1, 0},
      {"non-PCM with 2 extra bytes", Riff(Chunk("fmt ", With_Extra(2, "ab")) + data), true, 2, 2},
      {"non-PCM declaring more extra bytes than the chunk", Riff(Chunk("fmt ", With_Extra(3, "ab")) + data), false,
       0, 0},
      {"non-PCM without its extra size", Riff(Chunk("fmt ", Format_Fields(2, 1, 22050, 4)) + data), false, 0, 0},
      {"15-byte fmt", Riff(Chunk("fmt ", Format_Fields(1, 1, 22050, 16).substr(0, 15)) + data), false, 0, 0},
      {"14-byte fmt", Riff(Chunk("fmt ", Format_Fields(1, 1, 22050, 16).substr(0, 14)) + data), false, 0, 0},
      {"form other than WAVE", Riff(Chunk("fmt ", Format_Fields(1, 1, 22050, 16)) + data, "AVI "), false, 0, 0},
      {"no fmt chunk", Riff(data), false, 0, 0},
      {"fmt declared longer than the file", Riff(Chunk("fmt ", Format_Fields(1, 1, 22050, 16).substr(0, 10), 16)),
       false, 0, 0},
      // The chunks are sought within the file, whatever its RIFF size claims.
      {"RIFF size past the file end, no fmt chunk", Chunk("RIFF", "WAVE" + data, 0x7FFFFFF0), false, 0, 0},
      {"RIFF size past the file end, no data chunk",
       Chunk("RIFF", "WAVE" + Chunk("fmt ", Format_Fields(1, 1, 22050, 16)), 0x7FFFFFF0), false, 0, 0},
      {"RIFF size past the file end, both chunks",
       Chunk("RIFF", "WAVE" + Chunk("fmt ", Format_Fields(1, 1, 22050, 16)) + data, 0x7FFFFFF0), true, 1, 0},
      {"chunks before and between", Riff(Chunk("LIST", "abc") + Chunk("fmt ", Format_Fields(1, 1, 22050, 16)) +
                                         Chunk("junk", "12345678") + data),
       true, 1, 0},
  };
  for (const Format_Case &c : cases) {
    Wave_File_Reader reader;
    EXPECT_EQ(reader.Open_Bytes(Bytes(c.file)), c.accepted) << c.what;
    EXPECT_EQ(reader.Is_Open(), c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_EQ(reader.Format().formatTag, c.tag) << c.what;
      EXPECT_EQ(reader.Format().extraSize, c.extraSize) << c.what;
      EXPECT_EQ(reader.Format().extra.size(), c.extraSize) << c.what;
    }
    // The loader gets the same bytes and must come to the same verdict.
    Wave_Sample_Loader loader("case", Bytes(c.file));
    EXPECT_EQ(loader.OK(), c.accepted) << c.what;
  }
}

TEST(Wave_Readers, ExtraBytesFollowTheEighteenByteHeader) {
  Wave_File_Reader reader;
  // The body is 16 + 2 + 2 bytes, so "xy" starts at offset 18.
  ASSERT_TRUE(reader.Open_Bytes(Bytes(Riff(Chunk("fmt ", With_Extra(2, "xy")) + Chunk("data", "1234")))));
  EXPECT_EQ(std::string(reader.Format().extra.begin(), reader.Format().extra.end()), "xy");
  EXPECT_EQ(reader.Format().samplesPerSec, 22050u);
}

TEST(Wave_Readers, DataThatEndsExactlyAtTheFileEndIsReadAndOneByteShortIsRefused) {
  // Six bytes is an even length, so no pad byte follows and the file's last byte is the 'f'.
  // Cutting one byte leaves 5 of the 6 declared; after an odd body the cut would only take the
  // pad.
  const std::string whole = Pcm_File("abcdef");
  Wave_Sample_Loader complete("whole", Bytes(whole));
  ASSERT_TRUE(complete.OK());
  EXPECT_EQ(std::string(complete.Data(), complete.Data() + complete.Size()), "abcdef");

  const std::string truncated = whole.substr(0, whole.size() - 1);
  EXPECT_FALSE(Wave_Sample_Loader("truncated", Bytes(truncated)).OK());
  Wave_File_Reader reader;
  EXPECT_FALSE(reader.Open_Bytes(Bytes(truncated)));
}

TEST(Wave_Readers, ReadGivesWhatIsLeftThenNothingAndRewindStartsOver) {
  Wave_File_Reader reader;
  ASSERT_TRUE(reader.Open_Bytes(Bytes(Pcm_File(std::string(600, '\x42')))));
  std::vector<uint8_t> buffer(1000);
  // A value that no read here gives, so a Read that left count untouched would show.
  uint32_t count = 99;
  ASSERT_TRUE(reader.Read(buffer, count));
  EXPECT_EQ(count, 600u);
  EXPECT_EQ(buffer[599], 0x42);
  // Reaching the end is no failure: Read still returns true and reports 0 bytes.
  ASSERT_TRUE(reader.Read(buffer, count));
  EXPECT_EQ(count, 0u);
  ASSERT_TRUE(reader.Rewind());
  // A smaller span limits the read to 250 bytes, and the next read gives the remaining 600 - 250 =
  // 350.
  ASSERT_TRUE(reader.Read(std::span<uint8_t>(buffer).first(250), count));
  EXPECT_EQ(count, 250u);
  ASSERT_TRUE(reader.Read(buffer, count));
  EXPECT_EQ(count, 350u);

  // Once closed, Read fails and also sets count to 0, which held 350 until now.
  reader.Close();
  EXPECT_FALSE(reader.Read(buffer, count));
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(reader.Rewind());
}

// Files written by Python's wave module, read through the game's file
// manager as the game reads its sounds.
class Wave_Files : public ::testing::Test {
 protected:
  // The files are copied before Start, because the manager keeps the folder listings it has read.
  void SetUp() override {
    std::filesystem::create_directories(root.path / "data.pmp" / "sounds");
    for (const char *name : {"python_mono8.wav", "python_stereo16.wav"}) {
      std::filesystem::copy(std::string(QV_FIXTURES_DIR) + "/sound/" + name, root.path / "data.pmp" / "sounds" / name);
    }
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
  }
  // Runs before root is destroyed, so the manager is gone before its folder is, and the next test
  // can mount its own.
  void TearDown() override { Delete_Game_File_Manager(); }

  Temp_Directory root;
};

TEST_F(Wave_Files, FilesOfAnotherToolReadWithTheirOwnLayout) {
  Wave_Sample_Loader mono("sounds\\python_mono8.wav");
  ASSERT_TRUE(mono.OK());
  EXPECT_EQ(mono.Format().channels, 1);
  EXPECT_EQ(mono.Format().samplesPerSec, 11025u);
  EXPECT_EQ(mono.Format().bitsPerSample, 8);
  EXPECT_EQ(mono.Size(), 600u);

  Wave_File_Reader stereo;
  // The spelling differs from the file's name in case only, and the file is still found.
  ASSERT_TRUE(stereo.Open("SOUNDS\\Python_Stereo16.wav"));
  EXPECT_EQ(stereo.Format().channels, 2);
  EXPECT_EQ(stereo.Format().samplesPerSec, 22050u);
  // 2 channels of 2 bytes each, so the 1000 bytes read below are 250 sample frames.
  EXPECT_EQ(stereo.Format().blockAlign, 4);
  std::vector<uint8_t> buffer(2000);
  uint32_t count = 0;
  ASSERT_TRUE(stereo.Read(buffer, count));
  EXPECT_EQ(count, 1000u);
}

TEST_F(Wave_Files, AMissingFileIsRefusedByBothReaders) {
  // The loader opens its file in the constructor and can report failure only through OK, where the
  // reader returns it from Open.
  EXPECT_FALSE(Wave_Sample_Loader("sounds\\none.wav").OK());
  Wave_File_Reader reader;
  EXPECT_FALSE(reader.Open("sounds\\none.wav"));
}

}  // namespace

}  // namespace wave_readers_test
