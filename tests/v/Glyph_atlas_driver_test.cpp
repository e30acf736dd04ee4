#include "Font_Fixture.h"

#include "platform/Recording_Log.h"
#include "platform/Recording_System.h"
#include "v/Font_System/Font_manager.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Material.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <memory>

namespace glyph_atlas_driver_test {

namespace {

// A font made while the display drew through the recording driver, then
// a drawing driver installed in its place.
class Glyph_atlas_driver_Test : public Font_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    Write_Band_Sheet("sheet.tga", {-1, 8, -1, 10, -1}, 16);
    files.Write("Example.FONT", "height 16 glyph_gap 2 space_size 4 source_file sheet.tga first_glyph 72");
  }
  // The drawing driver refers to the system it was made on.
  void TearDown() override { display.Install_Driver(nullptr); }

  DirectX_8::Driver &Swap_To_Drawing_Driver() {
    DirectX_8::Driver::Creation outcome = DirectX_8::Driver::Creation::Failed;
    auto made = DirectX_8::Driver::Create_Windowed(display, system, platform::Device_Type::Hal, 800, 600, outcome);
    EXPECT_NE(nullptr, made);
    DirectX_8::Driver &drawing = *made;
    display.Install_Driver(std::move(made));
    return drawing;
  }

  platform::Recording_System system;
  std::shared_ptr<platform::Recording_Log> log = system.Shared_Log();
};

}  // namespace

// Glyphs drawn with the material of a driver that is gone would reach the
// new device without their atlas texture.
TEST_F(Glyph_atlas_driver_Test, After_A_Driver_Swap_The_Atlas_Material_Is_The_New_Drivers) {
  Font_reference *const reference = display.Fonts().Load("Example");
  ASSERT_NE(nullptr, reference);
  int32_t width = 0;
  int32_t height = 0;
  reference->font->Measure_Text(Draw_state{}, L"HI", width, height);
  const Glyph *const glyph = reference->font->Find_Glyph(72);
  ASSERT_NE(nullptr, glyph);
  ASSERT_TRUE(glyph->Has_Image());
  EXPECT_NE(nullptr, dynamic_cast<const Plain_material *>(glyph->piece.material)) << "made by the first driver";

  DirectX_8::Driver &drawing = Swap_To_Drawing_Driver();
  EXPECT_NE(nullptr, dynamic_cast<const DirectX_8::Material *>(glyph->piece.material));
  EXPECT_EQ(glyph->piece.material, reference->font->Find_Glyph(73)->piece.material) << "one atlas, one material";

  Draw_state state;
  state.font = reference;
  state.colour = Colour(0xFFFFFFFFu);
  const Screen_rect view = Screen_rect::Full_Screen();
  Draw_context context([](Draw_context &c, void *) { c.Print_Plain_Text(10, 10, L"HI"); }, nullptr);
  ASSERT_TRUE(drawing.begin_frame());
  log->Clear();
  context.Run(0, view, state, display);
  drawing.end_frame();
  const auto bound = log->Find("Set_Texture");
  ASSERT_FALSE(bound.empty());
  EXPECT_NE(0u, bound.back()->args[1]) << "the atlas texture on the new device";
}

}  // namespace glyph_atlas_driver_test
