// The briefing clip viewer without the engine: its controls, its clock,
// its pictures at their times, its scroll buttons and how it ends.

#include "interface/Clip_Viewer.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwTextBlock.h"
#include "core/CStringTable.h"
#include "gameset/Clip_3D_Blueprint.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Switches.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/Manual_Tick_Source.h"
#include "tests/gameset/Game_Set_Fixture.h"
#include "v/Structures/Camera_path.h"
#include "v/Structures/Spatial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clip_viewer_test {

namespace {

// Windows virtual-key codes of the three keys that must end a clip. OnKeyDown takes such codes,
// which is why the character 'A' can be passed to it as the code of the A key.
constexpr uint32_t VK_RETURN = 13;
constexpr uint32_t VK_ESCAPE = 27;
constexpr uint32_t VK_SPACE = 32;
// The step divides 2000, 5000 and 10000 evenly, so frames land exactly on the picture's start and
// end and on the end of the path. It is also shorter than the 70 ms scroll interval, which the
// scroll test depends on.
constexpr uint32_t STEP_MS = 50;

// Three clips for three situations. Flyby has a camera path, a title, a text and a picture shown
// from 2 s to 5 s. Bare names a model that SetUp does not list as loadable, and nothing else.
// Narrated adds sound files to the same unloadable model.
const char *const CLIPS = R"(VERSION 3.1
3D_CLIP "Flyby"
	CLIP_ANIMATION "Clips\Flyby.Anim3"
	CLIP_CAMERA_PATH "Clips\Flyby.CPth"
	CLIP_TITLE CLIP_TEST_TITLE
	CLIP_TEXT CLIP_TEST_TEXT
	CLIP_DISPLAY_SPRITE "Clips\Seal.tga" 0.1 0.1 0.5 0.5 2 5
END_3D_CLIP
3D_CLIP "Bare"
	CLIP_ANIMATION "Clips\Missing.Anim3"
END_3D_CLIP
3D_CLIP "Narrated"
	CLIP_ANIMATION "Clips\Missing.Anim3"
	CLIP_SOUND "Clips\Narration.wav"
	CLIP_MUSIC "Clips\Theme.mp2"
END_3D_CLIP
)";

// What the viewer asks of the sound: the second player and the music volume.
class Clip_Sound_Manager : public Sound_Manager {
 public:
  // The object is the installed sound manager for as long as it lives, so it has to exist before a
  // viewer is opened and must outlive that viewer.
  Clip_Sound_Manager() { Install(this); }
  ~Clip_Sound_Manager() override { Install(nullptr); }
  // The destructor of a copy would uninstall the manager while the first one is still in use.
  Clip_Sound_Manager(const Clip_Sound_Manager &) = delete;
  Clip_Sound_Manager &operator=(const Clip_Sound_Manager &) = delete;

  void Register_Source(int32_t, Sound_Source_Link &, int32_t) override {}
  void Play_Streamed_Sound(Sound_Handle &, Sound_Source_Link &) override {}
  void Stop_Source_Voice(Sound_Source_Link &) override {}
  void Detach_Link(Sound_Source_Link &) override {}
  void Play_Music_File(const std::string &fileName, int32_t) override { music.push_back(fileName); }
  void Set_Music_Track(const std::string &, int32_t) override {}
  void Stop_Music() override {}
  void Fade_Out_Music() override { ++fades; }
  bool Is_Music_Playing() override { return false; }
  void Update_Music() override {}
  Sound_Handle *Get_Sound_Handle(const std::string &) override { return nullptr; }
  void Release_Sound_Handle(Sound_Handle &) override {}
  bool Play_On_Second_Player(const std::string &fileName) override {
    narrations.push_back(fileName);
    return true;
  }
  bool Stop_Second_Player() override {
    ++secondStops;
    return true;
  }
  int32_t Second_Volume() const override { return secondVolume; }
  int32_t Get_Music_Volume() const override { return musicVolume; }
  bool Set_Music_Volume(const int32_t volume) override {
    // A volume out of range is refused and the old one kept, so a wrong calculation in the viewer
    // shows up as an unchanged -300.
    if (volume < -10000 || volume > 0) {
      return false;
    }
    musicVolume = volume;
    return true;
  }

  std::vector<std::string> narrations;
  std::vector<std::string> music;
  int32_t secondVolume = -1000;
  // The game's own volume before a clip opens, and the value that has to be back once it is
  // closed.
  int32_t musicVolume = -300;
  int secondStops = 0;
  int fades = 0;
};

class Clip_Viewer_Test : public Game_Set_Test {
 protected:
  void SetUp() override {
    Game_Set_Test::SetUp();
    root.Write("data.pmp/Quellvane Game Set/Clips/Seal.tga", "picture");
    // A path of two keys ten seconds apart.
    Camera_path path;
    // Both keys hold the same place. The tests need only the length of the path, which follows
    // from the second key's 10000 ms.
    Spatial place;
    path.Append_Key(place, 0);
    path.Append_Key(place, 10000);
    const std::vector<uint8_t> bytes = path.File_Bytes();
    root.Write("data.pmp/Quellvane Game Set/Clips/Flyby.CPth", std::string(bytes.begin(), bytes.end()));
    Write_Game_Set_File("Clips.gsf", CLIPS);
    // Only Flyby's model is listed; Missing.Anim3 is not, so the other two clips go without a
    // model.
    services.loadable.push_back(Path("Clips\\Flyby.Anim3"));
    Game_Set::Set_Services(&services);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Clips.gsf"))) << Game_Set::Get_Load_Error();
  }
  // A test that destroys its own viewer sets the pointer to null, otherwise the viewer would be
  // destroyed a second time here.
  void TearDown() override {
    if (viewer != nullptr) {
      viewer->Destroy();
    }
    Game_Set_Test::TearDown();
  }

  // The manual tick source is put in before the first Update, so the restart made there counts
  // from test ticks and not from real time. A failed ASSERT leaves only this helper; the test
  // itself goes on.
  void Open(const char *name) {
    viewer = new Clip_Viewer(*Clip_3D_Blueprint::Registry.Find_By_Name(name), nullptr);
    viewer->Clip_Clock().Set_Tick_Source(ticks);
    viewer->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    Test_Application().AddChild(viewer);
    viewer->Show(true);
    // The first frame restarts the clip.
    ASSERT_TRUE(viewer->Update());
  }
  // One frame STEP_MS later; the clip's result.
  bool Frame() {
    // The tick has to move before the viewer is asked for its time, or the update would work with
    // the time of the previous frame.
    ticks.Advance(STEP_MS);
    viewer->Get_Clip_Time();
    return viewer->Update();
  }
  // Frames until the clip clock has passed the seconds.
  void Run_Past(const float seconds) {
    // Equality keeps the loop going, so it ends strictly after the given time: for 10.0 the clock
    // stops at 10.05 s. With a clock that stands still it would not end.
    while (viewer->Clip_Clock().Current_Time() <= seconds) {
      Frame();
    }
  }
  std::wstring Text(const wchar_t *key) { return Global_String_Table().Lookup(key); }

  Fake_Game_Set_Services services;
  Manual_Tick_Source ticks;
  Clip_Viewer *viewer = nullptr;
};

TEST_F(Clip_Viewer_Test, TheControlsAreMadeOnlyForWhatTheClipHas) {
  Open("Flyby");
  ASSERT_NE(viewer->Title_Label(), nullptr);
  EXPECT_EQ(viewer->Title_Label()->text, Text(L"CLIP_TEST_TITLE"));
  EXPECT_NE(viewer->Text_Block(), nullptr);
  EXPECT_NE(viewer->Up_Button(), nullptr);
  EXPECT_EQ(viewer->Skip_Button()->GetCaption(), Text(L"BRIEFING_SKIP_BUTTON"));
  ASSERT_NE(viewer->Path(), nullptr);
  EXPECT_EQ(viewer->Path()->Duration(), 10000u);
  // Destroyed by hand because the next Open overwrites the pointer, and TearDown would then know
  // only the second viewer.
  viewer->Destroy();

  viewer = nullptr;
  Open("Bare");
  EXPECT_EQ(viewer->Title_Label(), nullptr);
  EXPECT_EQ(viewer->Text_Block(), nullptr);
  EXPECT_EQ(viewer->Up_Button(), nullptr);
  // Its model does not load: no path either, and the clip still plays.
  EXPECT_EQ(viewer->Path(), nullptr);
  EXPECT_TRUE(Frame());
}

TEST_F(Clip_Viewer_Test, AfterThePathTheSkipButtonSaysContinueAndRepeatStartsAgain) {
  Open("Flyby");
  Run_Past(9.9f);
  EXPECT_EQ(viewer->Skip_Button()->GetCaption(), Text(L"BRIEFING_SKIP_BUTTON"));
  Run_Past(10.0f);
  EXPECT_EQ(viewer->Skip_Button()->GetCaption(), Text(L"BUTTON_ASS"));

  viewer->Repeat(viewer->Repeat_Button());
  EXPECT_EQ(viewer->Skip_Button()->GetCaption(), Text(L"BRIEFING_SKIP_BUTTON"));
  ASSERT_TRUE(Frame());
  // Without the restart the clock would read more than 10 s here.
  EXPECT_LT(viewer->Clip_Clock().Current_Time(), 1.0f);
  EXPECT_EQ(viewer->Displayed_Sprite_Count(), 0u);
}

TEST_F(Clip_Viewer_Test, APictureShowsFromTheFrameReachingItsStartToTheFrameAfterItsEnd) {
  Open("Flyby");
  // Ends at 1950 ms, where one more step would reach 2000.
  while (viewer->Clip_Clock().Current_Milliseconds() + STEP_MS < 2000) {
    Frame();
  }
  // The last frame before 2 s: not yet.
  EXPECT_EQ(viewer->Displayed_Sprite_Count(), 0u);
  Frame();
  // The check below tests the exact start only if the clock stands on 2000 itself.
  ASSERT_EQ(viewer->Clip_Clock().Current_Milliseconds(), 2000u);
  EXPECT_EQ(viewer->Displayed_Sprite_Count(), 1u);
  while (viewer->Clip_Clock().Current_Milliseconds() < 5000) {
    Frame();
  }
  // Still there at its end.
  EXPECT_EQ(viewer->Displayed_Sprite_Count(), 1u);
  // One more frame, to 5050 ms, is the first one past the picture's end.
  Run_Past(5.0f);
  EXPECT_EQ(viewer->Displayed_Sprite_Count(), 0u);
}

TEST_F(Clip_Viewer_Test, HoldingDownScrollsOneLineAtMostEvery70MillisecondsOfClipTime) {
  Open("Flyby");
  CPwTextBlock &text = *viewer->Text_Block();
  Frame();
  EXPECT_FALSE(viewer->Up_Button()->IsVisible());
  EXPECT_TRUE(viewer->Down_Button()->IsVisible());
  // The press alone starts the holding; the lines then move in the updates of the following
  // frames.
  viewer->Down_Button()->OnLButtonDown(0, 0, CPwWidget::KEY_FLAG_LEFT);
  // Frames 50 ms apart: a line every second frame.
  for (int i = 0; i < 10; ++i) {
    Frame();
  }
  // After a line, 50 ms is too soon and 100 ms is enough, so ten frames give five lines.
  EXPECT_EQ(text.firstLine, 5);
  EXPECT_TRUE(viewer->Up_Button()->IsVisible());
  // The release is a click: one line more.
  viewer->Down_Button()->OnLButtonUp(0, 0, 0);
  EXPECT_EQ(text.firstLine, 6);
  for (int i = 0; i < 8; ++i) {
    viewer->Scroll_Up(viewer->Up_Button());
  }
  EXPECT_EQ(text.firstLine, 0);
}

// The narration plays on the second player and the music at 2.15 times its
// volume (-2500 beside a narration at full volume); closing gives the game
// its own music volume back, also after a repeat.
TEST_F(Clip_Viewer_Test, TheNarrationPlaysOnTheSecondPlayerAndTheGameGetsItsMusicVolumeBack) {
  // The switches outlive the test, so their state is kept here and put back at the end.
  const bool soundWas = Sound_Switches::Sound_On();
  const bool musicWas = Sound_Switches::Music_On();
  Sound_Switches::Set_Sound_On(true);
  Sound_Switches::Set_Music_On(true);
  // For -1000 the music goes to -1000 * 2.15 = -2150. For 0 the product would be 0, which is no
  // reduction at all, so the fixed -2500 applies.
  for (const int32_t second : {-1000, 0}) {
    // A new manager in each pass starts again from -300 and empty lists.
    Clip_Sound_Manager sound;
    sound.secondVolume = second;
    Open("Narrated");
    const Clip_3D_Blueprint &clip = *Clip_3D_Blueprint::Registry.Find_By_Name("Narrated");
    ASSERT_EQ(sound.narrations, std::vector<std::string>{clip.Get_Narration_File()});
    EXPECT_EQ(sound.musicVolume, second == 0 ? -2500 : -2150);
    // The music starts with the frame after the restart.
    EXPECT_TRUE(sound.music.empty());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(sound.music, std::vector<std::string>{clip.Get_Music_File()});
    viewer->Repeat(viewer->Repeat_Button());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(sound.narrations.size(), 2u);
    // Stops made up to this point are subtracted, so only the one made by closing counts.
    const int stopsBefore = sound.secondStops;
    viewer->Destroy();
    viewer = nullptr;
    EXPECT_EQ(sound.secondStops, stopsBefore + 1);
    // The repeat came while the music was already lowered. Had the viewer then taken that volume
    // for the game's own, -2150 or -2500 would be left here.
    EXPECT_EQ(sound.musicVolume, -300) << second;
  }
  Sound_Switches::Set_Sound_On(soundWas);
  Sound_Switches::Set_Music_On(musicWas);
}

TEST_F(Clip_Viewer_Test, EnterEscapeSpaceAndSkipEndTheClipOtherKeysDoNot) {
  // The 0 is no key: it stands for a click on the skip button.
  for (const uint32_t key : {VK_RETURN, VK_ESCAPE, VK_SPACE, 0u}) {
    Open("Bare");
    viewer->OnKeyDown('A', 1);
    EXPECT_TRUE(Frame());
    if (key != 0) {
      viewer->OnKeyDown(key, 1);
    } else {
      viewer->Skip(viewer->Skip_Button());
    }
    // A key or the skip button does not remove the viewer. The end shows in the next Update, which
    // returns false, and the owner still has to destroy the viewer.
    EXPECT_FALSE(Frame()) << key;
    viewer->Destroy();
    viewer = nullptr;
  }
}

}  // namespace

}  // namespace clip_viewer_test
