/*
 * Writes short AVI clips and reads them back, checks which files and picture sizes are refused,
 * and draws single pictures into an OpenGL window. Solid supplies the one-colour pictures, whose
 * red value tells one frame from another. The clip tests work in a temporary folder, and the
 * drawing tests read pixels back from the screen after Show_Video_Frame, so they need a window
 * that opened properly.
 */
#include "platform/Video_File.h"
#include "platform/Video_Frame_Blit.h"
#include "platform/Window.h"

#include "Gl_Test_Process.h"
#include "tests/core/Temp_Directory.h"
#include "tests/platform/Raw_Avi.h"

#include <SDL_opengl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace video_file_test {

namespace {

// Four bytes a pixel in the order red, green, blue, alpha, rows without padding. The cast comes
// first so that the product is worked out in size_t; 64 x 48 gives 12288 bytes.
std::vector<uint8_t> Solid(const int32_t width, const int32_t height, const uint8_t red) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = red;
    rgba[i + 1] = 128;
    rgba[i + 2] = 40;
    rgba[i + 3] = 255;
  }
  return rgba;
}

// Colours may shift a little between writing and reading. The frames' reds lie 40 apart, so a
// tolerance of 12 cannot take one frame for its neighbour. The int parameters let the difference
// go below zero.
bool Near(const int a, const int b) { return std::abs(a - b) <= 12; }

TEST(Video_File, WrittenFramesComeBackInOrderWithTheirColours) {
  Temp_Directory folder;
  const std::string path = (folder.path / "clip.avi").string();
  platform::Video_Writer writer;
  ASSERT_TRUE(writer.Open(path, 64, 48, 25)) << writer.Error();
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_TRUE(writer.Write_Frame(Solid(64, 48, static_cast<uint8_t>(40 * frame)))) << writer.Error();
  }
  // The clip has to be closed before it is opened for reading, and closing can fail by itself, so
  // its result is checked too.
  ASSERT_TRUE(writer.Close()) << writer.Error();

  platform::Video_File video;
  ASSERT_EQ(video.Open(path), platform::Video_File::Open_Result::Opened) << video.Error();
  EXPECT_EQ(video.Width(), 64);
  EXPECT_EQ(video.Height(), 48);
  EXPECT_DOUBLE_EQ(video.Frame_Rate(), 25.0);
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_TRUE(video.Next_Frame()) << frame << ": " << video.Error();
    const std::vector<uint8_t> &pixels = video.Pixels();
    // The byte offset of the pixel in row 24, column 32: 24 * 64 + 32 = 1568 pixels, times 4 is
    // 6272.
    const size_t centre = (24u * 64u + 32u) * 4u;
    EXPECT_TRUE(Near(pixels[centre], 40 * frame)) << frame << ": " << int{pixels[centre]};
    EXPECT_TRUE(Near(pixels[centre + 1], 128)) << frame;
    EXPECT_EQ(pixels[centre + 3], 255);
  }
  EXPECT_FALSE(video.Next_Frame());
}

TEST(Video_File, MissingAndUnreadableFilesAreToldApart) {
  Temp_Directory folder;
  platform::Video_File video;
  EXPECT_EQ(video.Open((folder.path / "none.avi").string()), platform::Video_File::Open_Result::Missing);
  // The unnamed stream closes at the end of this statement, so the text is on disk before Open
  // looks at it.
  std::ofstream((folder.path / "text.avi").string()) << "no video here";
  EXPECT_EQ(video.Open((folder.path / "text.avi").string()), platform::Video_File::Open_Result::Unplayable);
  EXPECT_FALSE(video.Next_Frame());
}

// A picture's sides come from the file: each must be at most 8192, the
// height as much as the width.
TEST(Video_File, APictureSideOverTheLargestIsRefused) {
  Temp_Directory folder;
  struct Case {
    uint32_t width;
    uint32_t height;
    bool opens;
  };
  // Each side is tried at the limit and one past it while the other stays at 8, so a check on the
  // width alone would let 8 x 8193 through.
  const Case cases[] = {{8, 8192, true}, {8, 8193, false}, {8192, 8, true}, {8193, 8, false}};
  for (const Case &c : cases) {
    const std::string path = (folder.path / "side.avi").string();
    Write_Raw_Avi(path, c.width, c.height, 1, 1, 25);
    platform::Video_File video;
    const platform::Video_File::Open_Result opened = video.Open(path);
    EXPECT_EQ(opened == platform::Video_File::Open_Result::Opened, c.opens)
        << c.width << " x " << c.height << ": " << video.Error();
    if (!c.opens) {
      EXPECT_EQ(opened, platform::Video_File::Open_Result::Unplayable);
      // The message is compared as well, because Unplayable alone could also mean that the file
      // was refused for another reason.
      EXPECT_EQ(video.Error(), "the picture size is out of range");
    }
  }
}

TEST(Video_Writer, PictureSidesMustBeEvenAndPositive) {
  Temp_Directory folder;
  struct Case {
    int32_t width;
    int32_t height;
    int32_t rate;
    bool opens;
  };
  // The first row is the smallest that is accepted; every other row breaks one rule only: a zero
  // side, an odd side or a zero rate.
  const Case cases[] = {{2, 2, 1, true},  {0, 2, 1, false}, {2, 0, 1, false},
                        {3, 2, 1, false}, {2, 3, 1, false}, {2, 2, 0, false}};
  for (const Case &c : cases) {
    platform::Video_Writer writer;
    EXPECT_EQ(writer.Open((folder.path / "out.avi").string(), c.width, c.height, c.rate), c.opens)
        << c.width << " x " << c.height << " at " << c.rate;
  }
}

// The picture covers the window's own buffer whatever buffer the game's
// device had bound.
TEST(Video_Frame_Blit, APictureFillsTheWholeWindow) {
  platform::Window window("video", 64, 48, false);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  const std::vector<uint8_t> rgba = Solid(16, 12, 200);
  platform::Show_Video_Frame(window, 16, 12, rgba.data());
  // The front buffer holds what is on screen. After a swap the contents of the back buffer are
  // undefined, so reading that one would prove nothing.
  glReadBuffer(GL_FRONT);
  // Two opposite corners and the middle: a picture drawn at its own 16 x 12 size could not cover
  // all three.
  for (const auto &[x, y] : {std::pair{0, 0}, std::pair{63, 47}, std::pair{32, 24}}) {
    uint8_t pixel[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 200) << x << ", " << y;
    EXPECT_EQ(pixel[1], 128) << x << ", " << y;
  }
}

// In full screen a picture keeps the game's frame shape, between the same
// black bars the game's frame has.
TEST(Video_Frame_Blit, In_Full_Screen_A_Picture_Stands_Between_The_Frames_Bars) {
  platform::Window window("video", 64, 48, true);
  ASSERT_TRUE(window.Is_Valid()) << window.Error();
  Note_Gl_Window_Opened();
  // Square: bars beside it on a screen wider than high.
  window.Set_Frame_Size(32, 32);
  const platform::Pixel_Box shown = window.Placement().Shown();
  // The columns just outside the picture are read below, so the test needs a bar at the left and
  // stops on a screen that leaves none.
  ASSERT_GT(shown.x, 0) << window.Width() << " x " << window.Height();
  const std::vector<uint8_t> rgba = Solid(16, 12, 200);
  platform::Show_Video_Frame(window, 16, 12, rgba.data());
  glReadBuffer(GL_FRONT);
  const int32_t row = window.Height() / 2;
  // Reads the red part of one pixel in the middle row, where it makes no difference that OpenGL
  // counts rows from the bottom.
  const auto red = [&](const int32_t x) {
    uint8_t pixel[4] = {};
    glReadPixels(x, row, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0];
  };
  EXPECT_EQ(red(shown.x), 200);
  // The box starts at x and is width columns wide, so its last column is x + width - 1 and the bar
  // begins one further.
  EXPECT_EQ(red(shown.x + shown.width - 1), 200);
  EXPECT_EQ(red(shown.x - 1), 0);
  EXPECT_EQ(red(shown.x + shown.width), 0);
}

}  // namespace

}  // namespace video_file_test
