#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/Retail_fonts.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_main_menu.h"

#include "PelmWindows/CPwGameRenderer.h"
#include "PelmWindows/CPwSkinManager.h"
#include "core/Game_file_manager.h"
#include "platform/Recording_Log.h"
#include "platform/Registry.h"
#include "tests/Test_Paths.h"
#include "tests/v/Engine_Fixture.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace main_menu_frame_test {

// The main menu as the program shows it, over the demo data's fonts, on the
// recording device: what one of its frames costs the device. The texts stay
// their keys, so that no language is left loaded for the tests after it.

namespace {

class Main_menu_frame : public Engine_Fixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(Game_file_manager::MOUNTED,
              Game_file_manager::Start(std::filesystem::path(QV_DEFAULT_DATA_DIR).wstring()));
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    facade = std::make_unique<Game_interface>(options, services, Take_System());
    ASSERT_TRUE(facade->Set_Display_Mode_From_Options());
    renderer = std::make_unique<CPwGameRenderer>(*facade, nullptr);
    app = new CQvApp(settings);
    app->InitFrontEnd(renderer.get(), facade.get());
    app->SetFont(Retail_fonts::morpheus_20, false);
  }
  void TearDown() override {
    if (app != nullptr) {
      app->Destroy();
    }
    CPwSkinManager::Destroy_Instance();
    renderer.reset();
    if (facade != nullptr) {
      facade->Shutdown();
    }
    facade.reset();
    Delete_Game_File_Manager();
  }

  // The calls of one frame drawn after the glyphs of its texts were met.
  void Draw_Frame() {
    renderer->Render_Frame(0);
    log->Clear();
    renderer->Render_Frame(40);
  }

  platform::Registry store;
  CQvRegistryObj settings{store};
  std::unique_ptr<Game_interface> facade;
  std::unique_ptr<CPwGameRenderer> renderer;
  CQvApp *app = nullptr;
};

}  // namespace

TEST_F(Main_menu_frame, Draws_Text_And_Frames_Once_Per_Change_Of_Texture_Or_Material) {
  Retail_front_end *const frontEnd = app->GetFrontEnd();
  ASSERT_NE(nullptr, frontEnd);
  front_end_pop_menu(*frontEnd);
  ASSERT_EQ(frontEnd->Get_Menu_Stack().back(), static_cast<CPwWindow *>(frontEnd->Get_Main_Menu()));
  Draw_Frame();
  // A draw could have joined the one before it when nothing but the vertex
  // format was set between them and both drew the same kind of primitive.
  size_t draws = 0;
  uint32_t primitives = 0;
  bool statesChanged = true;
  std::vector<uint32_t> previousKind;
  for (const platform::Recorded_Call &call : log->Calls()) {
    if (call.name == "Draw_Primitive_Up") {
      const std::vector<uint32_t> kind = {call.args[0], call.args[3]};
      EXPECT_TRUE(statesChanged || kind != previousKind) << "draw " << draws << " could have joined the one before it";
      statesChanged = false;
      previousKind = kind;
      ++draws;
      primitives += call.args[1];
    } else if (call.name.rfind("Set_", 0) == 0 && call.name != "Set_Vertex_Shader") {
      statesChanged = true;
    } else if (call.name == "Draw_Indexed_Primitive") {
      ++draws;
      statesChanged = true;
    }
  }
  // One draw per glyph, line or fill, as each was asked for, would make as
  // many draws as primitives.
  EXPECT_GT(primitives, 100u) << "the captions, the title and the version alone";
  EXPECT_LT(draws * 4, primitives) << draws << " draws of " << primitives << " primitives";
}

}  // namespace main_menu_frame_test
