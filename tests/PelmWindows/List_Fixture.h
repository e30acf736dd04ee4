#pragma once

#include "Event_Recorder.h"
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwListBox.h"
#include "Recording_Skin.h"
#include "platform/Registry.h"
#include "tests/v/Test_services.h"
#include "v/Font_System/Base_font.h"
#include "v/Font_System/Font_reference.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Draw_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A font of a fixed line height that keeps what it is asked to print.
class Line_Font : public Base_font {
 public:
  struct Printed {
    int32_t x, y;
    std::wstring text;
  };
  Line_Font(Display_system &display, int32_t height) : Base_font(display) { line_height = height; }
  void Draw_Text(Draw_context &, const Draw_state &, int32_t x, int32_t y, std::wstring_view text) override {
    printed.push_back({x, y, std::wstring(text)});
  }
  std::vector<Printed> printed;
};

// A list whose font the test hands over directly.
class Test_List : public CPwListBox {
 public:
  void Use_Font(Font_reference *font) { Set_Font_Pointer(font); }

 protected:
  ~Test_List() override = default;
};

// A one-column list over pixels (100, 100)-(400, 220) of the 800 x 600
// screen with a 16-pixel font: five visible rows once drawn, the first row
// at y 110, each 16 pixels below the last.
class List_Fixture : public testing::Test {
 protected:
  void SetUp() override {
    application.AddChild(list);
    list->SetRectValues(100.0f / 800.0f, 100.0f / 600.0f, 400.0f / 800.0f, 220.0f / 600.0f);
    list->Show(true);
    list->SetSkin(&skin, true);
    list->AddColumn(L"Name", 1.0f);
    list->Use_Font(&fontReference);
  }
  void TearDown() override {
    list->Destroy();
    application.SetFocus(nullptr);
  }

  void Fill(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      list->AddRow(L"row " + std::to_wstring(i), nullptr);
    }
  }
  void Draw() {
    font().printed.clear();
    Draw_context context([](Draw_context &c, void *self) { static_cast<CPwListBox *>(self)->Draw(c); }, list);
    Draw_state state;
    context.Run(1, view, state, display);
  }
  // The y of a pixel inside the shown row.
  static int32_t Row_Y(int32_t shownRow) { return 112 + 16 * shownRow; }
  Line_Font &font() { return static_cast<Line_Font &>(*fontReference.font); }

  CPwApplication &application = Test_Application();
  platform::Registry registry;
  Engine_options options{registry};
  Test_services services;
  Display_system display{options, services};
  Font_reference fontReference{1, std::make_unique<Line_Font>(display, 16)};
  Screen_rect view = Screen_rect::Full_Screen();
  Recording_Skin skin;
  Test_List *list = new Test_List;
  Event_Recorder recorder{*list};
};
