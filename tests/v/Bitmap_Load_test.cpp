/*
 * Checks how image bytes become a Bitmap: which reader is picked, what a failed load leaves
 * behind, and how loading by file name goes through the file manager and adds to a running time
 * total. The images are one pixel in size and built in memory. Just the last test needs files and
 * a started manager.
 */
#include "v/Structures/Bitmap.h"

#include "core/Diagnostic_Trace.h"
#include "core/Game_file_manager.h"
#include "tests/core/Temp_Directory.h"
#include "tests/v/Bitmap_Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bitmap_load_test {

using namespace bitmap_fixtures;

namespace {

std::vector<uint8_t> One_Pixel_Pcx() {
  std::vector<uint8_t> bytes = Pcx_Header(1, 1, 1, 2);
  // The row is two bytes long, the pixel 5 and one byte of padding. Values this low stand for
  // themselves and are not run lengths.
  Append(bytes, {0x05, 0x00});
  Append_Pcx_Palette(bytes);
  return bytes;
}

std::vector<uint8_t> One_Pixel_Tga() {
  std::vector<uint8_t> bytes = Tga_Header({});
  Append(bytes, {1, 2, 3});
  return bytes;
}

TEST(Bitmap_Load, The_Extension_Picks_The_Reader_Without_Regard_To_Case) {
  struct Case {
    const wchar_t *name;
    // Says which kind of bytes is passed, whatever the name claims, so a mismatch has to fail.
    bool pcx;
    bool loads;
  };
  const Case cases[] = {
      {L"Interface\\Back.PCX", true, true},  {L"back.Pcx", true, true},     {L"Textures\\Grass.TGA", false, true},
      {L"back.bmp", true, false},            {L"back.tga", true, false},    {L"back.pcx", false, false},
      {L"Folder.pcx\\back", true, false},    {L"pcx", true, false},
  };
  for (const Case &c : cases) {
    Bitmap bitmap;
    EXPECT_EQ(bitmap.Load_From_Bytes(c.pcx ? One_Pixel_Pcx() : One_Pixel_Tga(), c.name), c.loads);
    EXPECT_EQ(bitmap.Is_Empty(), !c.loads);
  }
}

TEST(Bitmap_Load, A_Failed_Load_Empties_A_Loaded_Bitmap) {
  Bitmap bitmap;
  ASSERT_TRUE(bitmap.Load_From_Bytes(One_Pixel_Tga(), L"a.tga"));
  std::vector<uint8_t> spoilt = One_Pixel_Pcx();
  // After the 128-byte header and the 2 image bytes comes the palette marker, which has to be 12.
  spoilt[128 + 2] = 13;
  EXPECT_FALSE(bitmap.Load_From_Bytes(spoilt, L"a.pcx"));
  EXPECT_TRUE(bitmap.Is_Empty());
  EXPECT_EQ(bitmap.Get_Width(), 0u);
  EXPECT_EQ(bitmap.Get_Height(), 0u);
  EXPECT_TRUE(bitmap.Get_Palette().empty());
}

TEST(Bitmap_Load, Files_Come_Through_The_File_Manager_And_Loads_Are_Timed) {
  Temp_Directory root;
  const std::vector<uint8_t> pcx = One_Pixel_Pcx();
  root.Write("data.pmp/Interface/Small.pcx", std::string(pcx.begin(), pcx.end()));
  ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
  const float before = Bitmap::Get_Load_Seconds();
  Bitmap bitmap;
  EXPECT_TRUE(bitmap.Load(L"interface\\SMALL.pcx"));
  EXPECT_EQ(bitmap.Get_Byte(0, 0), 5);
  EXPECT_FALSE(bitmap.Load(L"interface\\missing.pcx"));
  EXPECT_TRUE(bitmap.Is_Empty());
  // The total is shared by all bitmaps, so it is compared with its earlier value and not with 0.
  EXPECT_GT(Bitmap::Get_Load_Seconds(), before);
  Delete_Game_File_Manager();

  std::string traced;
  const Diagnostic_Sink previous = Set_Diagnostic_Sink([&traced](const std::string &text) { traced += text; });
  Bitmap::Report_Load_Time();
  // The sink refers to the local traced, so it must be taken out before the test ends.
  Set_Diagnostic_Sink(previous);
  EXPECT_EQ(traced.rfind("Time spent loading bitmaps:    ", 0), 0u) << traced;
  EXPECT_NE(traced.find(" seconds\n"), std::string::npos);
}

}  // namespace

}  // namespace bitmap_load_test
