/*
 * Checks how pre-cache lists are read and what a whole pre-cache run draws for them. The lists go
 * into a temporary folder mounted through Game_file_manager, which is deleted again after each
 * use. The screen tests share Run_With, which hands back the frame count and whether the progress
 * bar was shown.
 */
#include "frontend/Startup_Precache.h"

#include "core/Game_file_manager.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "tests/core/Temp_Directory.h"
#include "tests/v/Engine_Fixture.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include <gtest/gtest.h>

namespace startup_precache_test {

namespace {

TEST(Precache_List, Names_Are_Quoted_And_Counted_By_The_First_Line) {
  const struct {
    std::string text;
    // The number on the first line, not the size of names: 1000000000 is kept beside the one name
    // read, and -3 becomes 0.
    uint32_t count;
    std::vector<std::string> names;
  } cases[] = {
      {"2\r\n\"a.tga\"\r\n\"b c.tga\" trailing\r\n", 2, {"a.tga", "b c.tga"}},
      // A name without its closing quote runs to the line's end; a line
      // without a quote names nothing.
      {"2\n\"open.tga\nno quote\n", 2, {"open.tga", ""}},
      {"0\n\"a.tga\"\n", 0, {}},
      // A count larger than the list reads what is there.
      {"1000000000\n\"a.tga\"\n", 1000000000, {"a.tga"}},
      {"-3\n\"a.tga\"\n", 0, {}},
      {"", 0, {}},
  };
  for (const auto &c : cases) {
    Temp_Directory root;
    root.Write("data.pmp/List.txt", c.text);
    ASSERT_EQ(Game_file_manager::MOUNTED, Game_file_manager::Start(root.Wide()));
    std::vector<std::string> names;
    // No case expects 7, so a read that leaves the count alone fails even where 0 is due.
    uint32_t count = 7;
    Read_Precache_List(L"List.txt", names, count);
    EXPECT_EQ(c.count, count) << c.text;
    EXPECT_EQ(c.names, names) << c.text;
    EXPECT_FALSE(Read_Precache_List(L"Missing.txt", names, count));
    EXPECT_EQ(0u, count);
    Delete_Game_File_Manager();
  }
}

class Precache_Screen : public Engine_Fixture {
 protected:
  Precache_Screen() {
    root.Write("data.pmp/This Is New Data.txt", "");
    Game_file_manager::Start(root.Wide());
  }
  ~Precache_Screen() override { Delete_Game_File_Manager(); }

  // Runs the pre-cache over the lists on the recording device.
  void Run_With(const std::string &animations, const std::string &sprites, uint32_t &frames, bool &progress) {
    // An empty text writes no file at all, which is how a test asks for a missing list.
    if (!animations.empty()) {
      root.Write("data.pmp/Pre-cache Animations.txt", animations);
    }
    if (!sprites.empty()) {
      root.Write("data.pmp/Pre-cache Sprites.txt", sprites);
    }
    Game_interface facade(options, services, Take_System());
    // A failure here returns from Run_With only; the calling test goes on with the values it
    // passed in, which start out different from the ones it expects.
    ASSERT_TRUE(facade.Set_Display_Mode_From_Options());
    Engine_Game_Set_Services gameSet(false, 1);
    Startup_Precache precache(facade, options, gameSet);
    precache.Run();
    frames = precache.Frames_Drawn();
    progress = precache.Showed_Progress();
    EXPECT_EQ(0u, precache.Animations_Held());
    EXPECT_EQ(0u, precache.Sprites_Held());
    facade.Shutdown();
  }

  Temp_Directory root;
};

TEST_F(Precache_Screen, Counts_Of_Zero_Draw_Only_The_Backdrop_Frame) {
  uint32_t frames = 0;
  bool progress = true;
  Run_With("0\n", "0\n", frames, progress);
  EXPECT_EQ(1u, frames);
  EXPECT_FALSE(progress);
}

TEST_F(Precache_Screen, Missing_Lists_Count_Zero) {
  uint32_t frames = 0;
  bool progress = true;
  Run_With("", "", frames, progress);
  EXPECT_EQ(1u, frames);
  EXPECT_FALSE(progress);
}

TEST_F(Precache_Screen, Names_To_Load_Add_The_Progress_Bar_And_Its_Frame) {
  uint32_t frames = 0;
  bool progress = false;
  // Neither file is written to the folder, so the bar and its frame depend on names being listed,
  // not on a load that succeeds.
  Run_With("1\n\"Missing.Anim3\"\n", "1\n\"Missing.tga\"\n", frames, progress);
  EXPECT_TRUE(progress);
  EXPECT_EQ(2u, frames);
}

}  // namespace

}  // namespace startup_precache_test
