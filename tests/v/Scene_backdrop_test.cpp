/*
 * Checks how a scene backdrop loads, holds, draws and gives back its picture. The fixture writes
 * one small picture and makes a driver; the tests then watch the sprite manager's count and the
 * sprite's reference count to see who holds what, and the recorded draw calls to see what was
 * drawn.
 */
#include "Driver_Fixture.h"
#include "Texture_Files.h"

#include "v/Structures/Scene_backdrop.h"
#include "v/Structures/Sprite.h"
#include "v/Structures/Sprite_image.h"
#include "v/Structures/Sprite_manager.h"
#include "v/Structures/Sprite_piece.h"

namespace scene_backdrop_test {

namespace {

class Scene_backdrop_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    // Without the mounted folder the picture could not be found, so the test stops here, before a
    // driver is made.
    ASSERT_TRUE(files.Mounted());
    files.Write_Tga("Back.tga", 64, 32, 0x336699);
    driver = &Make_Driver(640, 480);
  }

  Sprite_manager &Sprites() const { return display->Sprites(); }

  Texture_Files files;
  DirectX_8::Driver *driver = nullptr;
};

}  // namespace

// The size starts at 5 by 5, so a zero afterwards shows that a failed load writes the size and
// does not leave it alone. Without a display the picture is still measured, but no sprite is made.
TEST_F(Scene_backdrop_Test, Loading_Gives_The_Picture_Size_And_Replaces_The_Backdrop) {
  struct Case {
    const char *name;
    bool withDisplay;
    Vec2<float> size;
    bool shown;
  } cases[] = {
      {"Back.tga", true, {64.0f, 32.0f}, true},
      {"Missing.tga", true, {0.0f, 0.0f}, false},
      {"", true, {0.0f, 0.0f}, false},
      {"Back.tga", false, {64.0f, 32.0f}, false},
  };
  for (const Case &c : cases) {
    // A fresh backdrop for each case is destroyed at the end of its turn, which is what brings the
    // sprite count back to zero after the loop.
    Scene_backdrop backdrop;
    Vec2<float> size{5.0f, 5.0f};
    backdrop.Load(c.withDisplay ? display.get() : nullptr, c.name, &size, 0);
    EXPECT_EQ(c.size.x, size.x) << c.name;
    EXPECT_EQ(c.size.y, size.y) << c.name;
    EXPECT_EQ(c.shown, backdrop.Get() != nullptr) << c.name;
  }
  EXPECT_EQ(0u, Sprites().Sprite_Count()) << "each backdrop gave its sprite back";
}

TEST_F(Scene_backdrop_Test, A_Later_Picture_Or_None_Gives_The_Earlier_One_Back) {
  Scene_backdrop backdrop;
  backdrop.Load(display.get(), "Back.tga", nullptr, 0);
  ASSERT_NE(nullptr, backdrop.Get());
  EXPECT_EQ(1u, Sprites().Sprite_Count());
  backdrop.Load(display.get(), "", nullptr, 0);
  EXPECT_EQ(nullptr, backdrop.Get());
  EXPECT_EQ(0u, Sprites().Sprite_Count());

  Sprite *mine = Sprites().Load("Back.tga", 1, 0, 0, 1);
  ASSERT_NE(nullptr, mine);
  backdrop.Set_Sprite(*display, mine);
  // Setting the sprite already held must not take another reference: the count stays at 2, not 3.
  backdrop.Set_Sprite(*display, mine);
  EXPECT_EQ(2, mine->reference_count) << "one reference of the caller's, one of the backdrop's";
  backdrop.Set_Sprite(*display, nullptr);
  EXPECT_EQ(1, mine->reference_count);
  backdrop.Set_Sprite(*display, mine);
  {
    // Frees the caller's reference through a second pointer. The backdrop's reference is then the
    // last one, so clearing the backdrop below ends the sprite.
    Sprite *held = mine;
    Sprites().Free(held);
  }
  EXPECT_EQ(1u, Sprites().Sprite_Count()) << "the backdrop keeps it alive";
  backdrop.Set_Sprite(*display, nullptr);
  EXPECT_EQ(0u, Sprites().Sprite_Count());
}

TEST_F(Scene_backdrop_Test, It_Is_Drawn_Whole_And_Not_Without_A_Picture) {
  Scene_backdrop backdrop;
  ASSERT_TRUE(driver->begin_frame());
  log->Clear();
  backdrop.Draw(*driver);
  driver->flush();
  EXPECT_EQ(0u, log->Count("Draw_Primitive_Up"));
  backdrop.Load(display.get(), "Back.tga", nullptr, 0);
  ASSERT_NE(nullptr, backdrop.Get());
  uint32_t pieces = 0;
  // The number of pieces is counted from the image and not written down, so the check holds
  // however the picture is split.
  for (const Sprite_piece *piece = backdrop.Get()->image->first_piece; piece != nullptr; piece = piece->next) {
    ++pieces;
  }
  backdrop.Draw(*driver);
  driver->flush();
  uint32_t triangles = 0;
  // Triangles are summed over all the calls, at two for each piece's rectangle, so it does not
  // matter how many pieces share one call.
  for (const platform::Recorded_Call *draw : log->Find("Draw_Primitive_Up")) {
    triangles += draw->args[1];
  }
  EXPECT_EQ(2 * pieces, triangles) << "one blit of each piece";
  driver->end_frame();
}

}  // namespace scene_backdrop_test
