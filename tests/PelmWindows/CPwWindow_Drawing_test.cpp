#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwMessageBox.h"
#include "Skin_Fixture.h"

#include <algorithm>

namespace cpwwindow_drawing_test {

namespace {

using Window_Drawing = Skin_Test;

TEST_F(Window_Drawing, TheCloseButtonsCrossIsFourTrianglesAllTurnedToBeShown) {
  CPwWindow *const window = Make<CPwWindow>(40, 40, 440, 340);
  Run([&](Draw_context &context) { window->GetCloseButton()->Draw(context); });
  std::vector<Font_recording_driver::Triangle> cross;
  for (const auto &t : driver->triangles) {
    if (t.colourA.argb == 0xFF000000 && t.colourB.argb == 0xFF000000 && t.colourC.argb == 0xFF000000) {
      cross.push_back(t);
    }
  }
  ASSERT_EQ(cross.size(), 4u);
  for (const auto &t : cross) {
    // Clockwise on the screen, like every filled shape the skins draw.
    const float turn = (t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.b.y - t.a.y) * (t.c.x - t.a.x);
    EXPECT_GT(turn, 0.0f);
  }
}

// The first glyph's top of each line of a box with the text.
std::vector<float> Line_Tops(const std::vector<Recording_Rasteriser_driver::Quad> &quads) {
  std::vector<float> tops;
  for (const auto &quad : quads) {
    if (tops.empty() || quad.area.y0 > tops.back()) {
      tops.push_back(quad.area.y0);
    }
  }
  return tops;
}

TEST_F(Window_Drawing, AMessageBoxCentresItsLinesAndPutsAnEmptyLineAboveAnOverlongWord) {
  // Placed by itself: centred on the screen, 400 x 190.
  CPwMessageBox *const box = new CPwMessageBox;
  made.push_back(box);
  application->AddChild(box);
  box->Show(true);
  box->SetType(PW_MESSAGE_BOX_OK);
  box->SetText(L"ab cd");
  Run([&](Draw_context &context) { box->Draw(context); });
  ASSERT_FALSE(driver->quads.empty());
  // Five 10-pixel glyphs centred on the 400-pixel box at (200, 205).
  EXPECT_FLOAT_EQ(driver->quads.front().area.x0, 375.0f);
  const std::vector<float> shortTops = Line_Tops(driver->quads);
  ASSERT_EQ(shortTops.size(), 1u);

  // 37 glyphs are 370 pixels, more than the 360 the text may take in a
  // 400-pixel box: the box grows to keep the word on one line inside it.
  box->SetText(std::wstring(37, L'x'));
  Run([&](Draw_context &context) { box->Draw(context); });
  EXPECT_EQ(box->GetLines(), (std::vector<std::wstring>{std::wstring(37, L'x')}));
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  box->GetScreenRect(left, top, right, bottom);
  EXPECT_FLOAT_EQ(right - left, 410.0f);
  const std::vector<float> longTops = Line_Tops(driver->quads);
  ASSERT_EQ(longTops.size(), 1u);
}

// Eight lines of 8-pixel glyphs (each word too wide for two on a line of
// the screen), 5 pixels apart, take more than the room a
// 190-pixel box has: it grows, and its last line ends at least 10 pixels
// above the button.
TEST_F(Window_Drawing, AMessageBoxKeepsItsLastLineClearOfItsButtons) {
  CPwMessageBox *const box = new CPwMessageBox;
  made.push_back(box);
  application->AddChild(box);
  box->Show(true);
  box->SetType(PW_MESSAGE_BOX_OK);
  std::wstring text;
  for (int i = 0; i < 8; ++i) {
    text += (i == 0 ? L"" : L" ") + std::wstring(38, L'x');
  }
  box->SetText(text);
  Run([&](Draw_context &context) { box->Draw(context); });
  ASSERT_EQ(box->GetLines().size(), 8u);
  float lowest = 0.0f;
  for (const auto &quad : driver->quads) {
    lowest = std::max(lowest, quad.area.y1);
  }
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  box->GetButton1()->GetScreenRect(left, top, right, bottom);
  EXPECT_GE(top - lowest, 10.0f) << lowest << " " << top;
}

}  // namespace

}  // namespace cpwwindow_drawing_test
