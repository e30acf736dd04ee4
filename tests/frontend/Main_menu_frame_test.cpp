#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/Retail_fonts.h"
#include "frontend/Retail_front_end.h"

#include "PelmWindows/CPwGameRenderer.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "platform/Recording_Log.h"
#include "platform/Registry.h"
#include "tests/v/Engine_Fixture.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The main menu as the program shows it, over the demo data, on the
// recording device: what one of its frames costs the device.

namespace {

class Main_menu_frame : public Engine_Fixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(Game_file_manager::MOUNTED,
              Game_file_manager::Start(std::filesystem::path(QV_DEFAULT_DATA_DIR).wstring()));
    Global_String_Table().Load("Languages\\Language");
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
  ASSERT_EQ(frontEnd->Get_Menu_Stack().back(), frontEnd->Get_Main_Menu());
  Draw_Frame();
  const auto &calls = log->Calls();
  size_t draws = 0;
  uint32_t primitives = 0;
  bool statesChanged = true;
  for (const platform::Recorded_Call &call : calls) {
    if (call.name == "Draw_Primitive_Up" || call.name == "Draw_Indexed_Primitive") {
      EXPECT_TRUE(statesChanged) << "draw " << draws << " could have joined the one before it";
      statesChanged = false;
      ++draws;
      primitives += call.args[1];
    } else if (call.name.rfind("Set_", 0) == 0 && call.name != "Set_Vertex_Shader") {
      statesChanged = true;
    }
  }
  EXPECT_GT(primitives, 1000u) << "the menu's text, frames and buttons";
  EXPECT_LT(draws, 100u);
}
