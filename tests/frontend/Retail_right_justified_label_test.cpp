#include "tests/PelmWindows/Drawing_Fixture.h"

#include "frontend/Retail_list_box.h"
#include "frontend/Retail_right_justified_label.h"

#include "PelmWindows/CPwScrollBar.h"

#include <string>
#include <vector>

namespace retail_right_justified_label_test {

namespace {

// The drawing font "A.FONT": "A" is 10 pixels wide, lines 8 high.
class Retail_right_justified_label_test : public Drawing_Fixture {
 protected:
  // The glyphs' pixel rectangles of the label drawn once.
  std::vector<Rect> Glyphs(const std::wstring &text, float left, float right) {
    Retail_right_justified_label *const label = Make<Retail_right_justified_label>(left, 100.0f, right, 121.0f);
    label->SetFont("A.FONT", false);
    label->text = text;
    driver->quads.clear();
    Run([&](Draw_context &context) { label->Draw(context); });
    std::vector<Rect> glyphs;
    for (const auto &quad : driver->quads) {
      glyphs.push_back(quad.area);
      EXPECT_EQ(quad.colour.argb, Retail_right_justified_label::TEXT_COLOUR);
    }
    return glyphs;
  }
};

TEST_F(Retail_right_justified_label_test, TextEndsAtTheRightEdgeCentredVerticallyAndRunsOutLeftWhenWide) {
  const struct {
    const wchar_t *text;
    float left;
    float firstX;
  } cases[] = {
      {L"AAA", 100.0f, 270.0f},
      // Wider than the 20-pixel label: it starts left of the label.
      {L"AAA", 280.0f, 270.0f},
  };
  for (const auto &c : cases) {
    const std::vector<Rect> glyphs = Glyphs(c.text, c.left, 300.0f);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs.front().x0, c.firstX) << c.left;
    EXPECT_EQ(glyphs.back().x1, 300.0f);
    // The middle of 100 .. 121 is 110 (whole pixels); the line is 8 high.
    EXPECT_EQ(glyphs.front().y0, 106.0f);
  }
  EXPECT_TRUE(Glyphs(L"", 100.0f, 300.0f).empty());
}

TEST_F(Drawing_Fixture, RetailListBoxScrollBarIsThirtyPixelsWideAgainstTheRightEdge) {
  Retail_list_box *const list = Make<Retail_list_box>(100.0f, 100.0f, 400.0f, 300.0f);
  float l = 0.0f;
  float t = 0.0f;
  float r = 0.0f;
  float b = 0.0f;
  list->GetScrollBar()->GetScreenRect(l, t, r, b);
  EXPECT_FLOAT_EQ(l, 370.0f);
  EXPECT_FLOAT_EQ(r, 400.0f);
}

}  // namespace

}  // namespace retail_right_justified_label_test
