/*
 * Checks how a 3D clip is read from a game set and when its data is refused. Two tests write a
 * small game set through the fixture, load it, then look at the clip in the registry or at the
 * load error. The third calls the rectangle check directly and needs no files.
 */
#include "gameset/Clip_3D_Blueprint.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <string>

namespace clip_3d_blueprint_test {

namespace {

constexpr const char *CLIPS =
    "VERSION 3.1\n"
    "NAME \"Clips\"\n"
    "3D_CLIP \"Flyby\"\n"
    "\tCLIP_ANIMATION \"Clips\\Flyby.Anim3\"\n"
    "\tCLIP_CAMERA_PATH \"Clips\\Flyby.CPth\"\n"
    "\tCLIP_MUSIC \"Sounds\\Theme.mp2\"\n"
    "\tCLIP_DISPLAY_SPRITE \"Clips\\Seal.tga\" 0.1 0.1 0.5 0.5 2 5\n"
    "\tCLIP_DISPLAY_SPRITE \"Clips\\Absent.tga\" 0.1 0.1 0.5 0.5 2 5\n"
    "\tCLIP_DISPLAY_SPRITE \"Clips\\Seal.tga\" 0.5 0.1 0.5 0.5 2 5\n"
    "\tPOST_CLIP_SEQUENCE\n"
    "\t\tACTION TRACE \"after the clip\"\n"
    "\tEND_POST_CLIP_SEQUENCE\n"
    "END_3D_CLIP\n";

}  // namespace

TEST_F(Game_Set_Test, AClipKeepsItsFilesBelowTheRootAndOnlyThePicturesThatCanBeShown) {
  // The picture has to be on disk before the load, since a sprite line whose file is absent is
  // dropped.
  root.Write("data.pmp/Quellvane Game Set/Clips/Seal.tga", "picture");
  Write_Game_Set_File("Clips.gsf", CLIPS);
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Clips.gsf"))) << Game_Set::Get_Load_Error();
  // Declared as "Flyby" and found as "flyby": the lookup ignores case.
  const Clip_3D_Blueprint *const clip = Clip_3D_Blueprint::Registry.Find_By_Name("flyby");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Get_Animation_File(), Path("Clips\\Flyby.Anim3"));
  EXPECT_EQ(clip->Get_Camera_Path_File(), Path("Clips\\Flyby.CPth"));
  EXPECT_EQ(clip->Get_Music_File(), Path("Sounds\\Theme.mp2"));
  EXPECT_TRUE(clip->Get_Narration_File().empty());
  EXPECT_EQ(clip->Get_Title(), nullptr);
  EXPECT_EQ(clip->Get_Text(), nullptr);
  // Three sprite lines are read and one stays: Absent.tga was not written, and the third line has
  // left and right both at 0.5, which leaves no width.
  ASSERT_EQ(clip->Get_Sprites().size(), 1u);
  EXPECT_EQ(clip->Get_Sprites()[0].start, 2.0f);
  EXPECT_EQ(clip->Get_Sprites()[0].end, 5.0f);
  EXPECT_EQ(clip->Get_Post_Clip_Sequence().Size(), 1u);
}

TEST_F(Game_Set_Test, AClipWithoutAnAnimationFailsTheGameSet) {
  // CLIP_TEXT does not make up for the absent animation, and the error has to name the clip that
  // broke the load.
  Write_Game_Set_File("Clips.gsf", "VERSION 3.1\nNAME \"Clips\"\n3D_CLIP \"Still\"\n\tCLIP_TEXT SOME_KEY\nEND_3D_CLIP\n");
  EXPECT_FALSE(Game_Set::Load_Or_Reuse(Path("Clips.gsf")));
  EXPECT_NE(Game_Set::Get_Load_Error().find("\"Still\" is invalid"), std::string::npos) << Game_Set::Get_Load_Error();
}

TEST(Clip_3D_Blueprint, APicturesRectangleMustLieOnTheScreenWithItsEdgesInOrder) {
  struct Case {
    float left, top, right, bottom;
    bool valid;
  };
  // Edges may touch 0 and 1 but not pass them, and both pairs must be strictly in order: 0.999 to
  // 1.0 is accepted, 0.2 to 0.2 is not.
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f, 1.0f, true},       {-0.001f, 0.0f, 1.0f, 1.0f, false},
      {0.0f, -0.001f, 1.0f, 1.0f, false},   {0.0f, 0.0f, 1.001f, 1.0f, false},
      {0.0f, 0.0f, 1.0f, 1.001f, false},    {0.999f, 0.0f, 1.0f, 1.0f, true},
      {1.0f, 0.0f, 1.0f, 1.0f, false},      {0.0f, 1.0f, 1.0f, 1.0f, false},
      {0.2f, 0.2f, 0.2f, 0.5f, false},      {0.2f, 0.5f, 0.4f, 0.5f, false},
      {0.0f, 0.0f, 0.0f, 1.0f, false},      {0.0f, 0.0f, 0.001f, 0.001f, true},
  };
  for (const Case &c : cases) {
    Clip_3D_Blueprint::Sprite_Entry sprite;
    sprite.left = c.left;
    sprite.top = c.top;
    sprite.right = c.right;
    sprite.bottom = c.bottom;
    EXPECT_EQ(Clip_3D_Blueprint::Is_Sprite_Rectangle_Valid(sprite), c.valid)
        << c.left << " " << c.top << " " << c.right << " " << c.bottom;
  }
}

}  // namespace clip_3d_blueprint_test
