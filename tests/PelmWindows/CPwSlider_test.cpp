/*
 * Moves a slider by clicks, thumb drags and SetPos, and checks its value, the thumb's place and
 * the events sent. A click or drag reports 4001 for each unit up or 4002 for each unit down, then
 * 4000 once; SetPos is silent.
 */
#include "Event_Recorder.h"
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwSlider.h"
#include "PelmWindows/CPwSliderMarker.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cpwslider_test {

namespace {

// A slider over pixels (100, 100)-(300, 120) of the 800 x 600 screen.
class Slider_Test : public testing::Test {
 protected:
  void SetUp() override {
    application.AddChild(slider);
    slider->SetRectValues(100.0f / 800.0f, 100.0f / 600.0f, 300.0f / 800.0f, 120.0f / 600.0f);
    slider->Show(true);
    slider->SetRange(10);
  }
  void TearDown() override { slider->Destroy(); }

  float Thumb_Left() const {
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    slider->GetThumb()->GetScreenRect(l, t, r, b);
    return l;
  }

  CPwApplication &application = Test_Application();
  CPwSlider *slider = new CPwSlider;
  Event_Recorder recorder{*slider};
};

TEST_F(Slider_Test, AClickMovesToTheNearestUnitReportingEachStep) {
  // (188 - 100) / 200 of 10 units is 4.4, which rounds to 4.
  slider->OnLButtonDown(188, 110, CPwWidget::KEY_FLAG_LEFT);
  EXPECT_EQ(4, slider->GetPos());
  EXPECT_EQ((std::vector<int32_t>{4001, 4001, 4001, 4001, 4000}), recorder.events);

  recorder.events.clear();
  slider->OnLButtonDown(110, 110, CPwWidget::KEY_FLAG_LEFT);
  EXPECT_EQ(1, slider->GetPos()) << "0.5 of a unit rounds up";
  EXPECT_EQ((std::vector<int32_t>{4002, 4002, 4002, 4000}), recorder.events);
}

TEST_F(Slider_Test, DraggingTheThumbPastTheEndStepsButKeepsTheValue) {
  slider->SetPos(8);
  slider->GetThumb()->OnMouseMove(340, 110, 0);
  EXPECT_TRUE(recorder.events.empty()) << "a move without the left button does nothing";
  // x 340 is 240 / 200 of the range, or 12 units. Four steps from 8 are reported, but 12 is above
  // the maximum of 10, so the value is not taken.
  slider->GetThumb()->OnMouseMove(340, 110, CPwWidget::KEY_FLAG_LEFT);
  EXPECT_EQ(4u, recorder.Count(4001));
  EXPECT_EQ(1u, recorder.Count(4000));
  EXPECT_EQ(8, slider->GetPos());
}

TEST_F(Slider_Test, TheThumbFollowsTheValueWithinTheRange) {
  slider->SetPos(5);
  // The thumb covers a tenth of the slider, so its left edge travels over 0.9 of the width: 0.9 /
  // 10 * 5 = 0.45.
  EXPECT_FLOAT_EQ(100.0f + 0.45f * 200.0f, Thumb_Left());
  slider->SetPos(11);
  slider->SetPos(-1);
  EXPECT_EQ(5, slider->GetPos());
  EXPECT_TRUE(recorder.events.empty()) << "SetPos reports nothing";

  slider->SetRange(4);
  EXPECT_EQ(5, slider->GetPos()) << "a value beyond a new maximum is kept";
  // The thumb also stays where the old range had put it.
  EXPECT_FLOAT_EQ(190.0f, Thumb_Left());

  slider->SetRange(0);
  slider->SetPos(0);
  EXPECT_FLOAT_EQ(100.0f, Thumb_Left()) << "with no room the thumb rests at the start";
  slider->OnLButtonDown(250, 110, CPwWidget::KEY_FLAG_LEFT);
  EXPECT_EQ(0, slider->GetPos());
  EXPECT_TRUE(std::isfinite(Thumb_Left()));
}

}  // namespace

}  // namespace cpwslider_test
