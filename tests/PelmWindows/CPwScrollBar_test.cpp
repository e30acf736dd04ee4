/*
 * Drives a scroll bar directly through its handlers (keys, track clicks, thumb drags, a held
 * arrow) and checks its position, the rectangles of its parts and the events its owner receives.
 * Here 2001 is a step forward, 2000 a step back and 2002 the jump that ends a click on the track;
 * a nonzero answer from the recorder refuses a step. Time comes from a fake clock, and a held
 * arrow advances when the bar is drawn, so the timing test sets the clock and draws in turn.
 */
#include "Event_Recorder.h"
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwScrollBarBackground.h"
#include "PelmWindows/CPwScrollBarButton.h"
#include "PelmWindows/CPwScrollBarMarker.h"
#include "Recording_Skin.h"
#include "platform/Tick_Count.h"
#include "v/Structures/Draw_context.h"

#include <gtest/gtest.h>

namespace cpwscrollbar_test {

namespace {

// The time lives outside the fixture because the tick source is a plain function, so SetUp has to
// reset it for each test.
uint32_t fakeNow = 0;
uint32_t Fake_Now() { return fakeNow; }

struct Pixels {
  float left, top, right, bottom;
};

Pixels Screen_Rect(const CPwWidget &widget) {
  Pixels p{};
  widget.GetScreenRect(p.left, p.top, p.right, p.bottom);
  return p;
}

// A horizontal bar over pixels (100, 100)-(500, 120) of the 800 x 600
// screen: 20-pixel arrow buttons, a track from 120 to 480.
class Scroll_Bar_Test : public testing::Test {
 protected:
  void SetUp() override {
    previousSource = platform::Set_Tick_Source(Fake_Now);
    fakeNow = 1000;
    application.AddChild(bar);
    bar->SetRectValues(100.0f / 800.0f, 100.0f / 600.0f, 500.0f / 800.0f, 120.0f / 600.0f);
    bar->Show(true);
    bar->SetSkin(&skin, false);
  }
  // The fixture owns neither the application nor the tick source, so the bar and the fake clock
  // are both taken out again for the tests that follow.
  void TearDown() override {
    bar->Destroy();
    platform::Set_Tick_Source(previousSource);
  }
  void Draw_At(uint32_t now) {
    fakeNow = now;
    bar->Draw(context);
  }

  CPwApplication &application = Test_Application();
  CPwScrollBar *bar = new CPwScrollBar;
  // Binds to *bar, so it has to be declared after bar: members are initialised in declaration
  // order.
  Event_Recorder recorder{*bar};
  Recording_Skin skin;
  Draw_context context{nullptr, nullptr};
  platform::Tick_Source previousSource = nullptr;
};

TEST_F(Scroll_Bar_Test, PositionsOutsideTheRangeAreIgnored) {
  bar->SetPos(100);
  EXPECT_EQ(100, bar->GetPos());
  bar->SetPos(101);
  EXPECT_EQ(100, bar->GetPos());
  bar->SetPos(0);
  bar->SetPos(-1);
  EXPECT_EQ(0, bar->GetPos());
}

TEST_F(Scroll_Bar_Test, AHorizontalBarHasSquareButtonsAndAThumbThatFollowsThePosition) {
  const Pixels back = Screen_Rect(*bar->GetBackButton());
  const Pixels forward = Screen_Rect(*bar->GetForwardButton());
  const Pixels track = Screen_Rect(*bar->GetTrack());
  EXPECT_FLOAT_EQ(120.0f, back.right);
  EXPECT_FLOAT_EQ(480.0f, forward.left);
  EXPECT_FLOAT_EQ(120.0f, track.left);
  EXPECT_FLOAT_EQ(480.0f, track.right);
  EXPECT_EQ(CPwScrollBarButton::ARROW_LEFT, bar->GetBackButton()->GetArrowKind());

  // Position 50 puts the thumb at 120 + 171 = 291 pixels, and its 18-pixel length ends it at 309.
  bar->SetPos(50);
  const Pixels thumb = Screen_Rect(*bar->GetThumb());
  // d = (1 - 0.05) / 100 * 50 of a 360-pixel track; the thumb is 0.05 long.
  EXPECT_NEAR(120.0f + 0.475f * 360.0f, thumb.left, 0.01f);
  EXPECT_NEAR(thumb.left + 0.05f * 360.0f, thumb.right, 0.01f);

  bar->SetPos(0);
  bar->SetRange(0);
  const Pixels empty = Screen_Rect(*bar->GetThumb());
  EXPECT_EQ(empty.left, empty.right) << "nothing to scroll: an empty thumb, never a non-finite one";
}

TEST_F(Scroll_Bar_Test, AVerticalBarStacksItsButtonsAndTakesUpAndDown) {
  bar->SetRectValues(100.0f / 800.0f, 100.0f / 600.0f, 120.0f / 800.0f, 500.0f / 600.0f);
  bar->SetOrientation(CPwScrollBar::VERTICAL);
  EXPECT_FLOAT_EQ(120.0f, Screen_Rect(*bar->GetBackButton()).bottom);
  EXPECT_FLOAT_EQ(480.0f, Screen_Rect(*bar->GetForwardButton()).top);
  // The gap is one screen pixel as a fraction of the bar, not of the screen.
  EXPECT_NEAR(120.0f + 400.0f / 600.0f, Screen_Rect(*bar->GetTrack()).top, 0.01f);
  EXPECT_EQ(CPwScrollBarButton::ARROW_DOWN, bar->GetForwardButton()->GetArrowKind());

  // Key codes 37 to 40 are Left, Up, Right and Down. Two steps down and one up leave the position
  // at 1.
  bar->OnKeyDown(39, 1);
  EXPECT_TRUE(recorder.events.empty()) << "Right means nothing to a vertical bar";
  bar->OnKeyDown(40, 1);
  bar->OnKeyDown(40, 1);
  bar->OnKeyDown(38, 1);
  EXPECT_EQ((std::vector<int32_t>{2001, 2001, 2000}), recorder.events);
  EXPECT_EQ(1, bar->GetPos());

  skin.drawn.clear();
  Draw_At(1000);
  // The thumb comes after the track, so it is painted on top of it.
  EXPECT_EQ((std::vector<std::string>{"scroll up", "scroll down", "scroll track", "scroll thumb"}), skin.drawn);
}

TEST_F(Scroll_Bar_Test, KeysStepOnlyWhenTheOwnerLetsThem) {
  bar->OnKeyDown(39, 1);
  EXPECT_EQ(1, bar->GetPos());
  // The refused step is still reported to the owner, but the position stays at 1.
  recorder.answers[2000] = 1;
  bar->OnKeyDown(37, 1);
  EXPECT_EQ(1, bar->GetPos());
  bar->OnKeyDown(40, 1);
  bar->SetOrientation(0);
  bar->OnKeyDown(39, 1);
  EXPECT_EQ((std::vector<int32_t>{2001, 2000}), recorder.events);
}

TEST_F(Scroll_Bar_Test, AClickOnTheTrackReportsEachUnitCrossedThenTheJump) {
  // x 390 is (390 - 120) / 360 = 0.75 of the track, so 75 single steps precede the jump.
  bar->GetTrack()->OnLButtonUp(390, 110, 0);
  EXPECT_EQ(75u, recorder.Count(2001));
  EXPECT_EQ(0u, recorder.Count(2000));
  EXPECT_EQ(2002, recorder.events.back());
  EXPECT_EQ(1u, recorder.Count(2002));
  EXPECT_EQ(75, bar->GetPos());

  recorder.events.clear();
  bar->GetThumb()->OnMouseMove(300, 110, 0);
  EXPECT_TRUE(recorder.events.empty()) << "a move without the left button drags nothing";
  // x 300 is half of the track, so the drag walks back from 75 to 50.
  bar->GetThumb()->OnMouseMove(300, 110, CPwWidget::KEY_FLAG_LEFT);
  EXPECT_EQ(25u, recorder.Count(2000));
  EXPECT_EQ(50, bar->GetPos());
}

TEST_F(Scroll_Bar_Test, AHeldArrowStepsOncePerFiftyMillisecondsWhileTheOwnerAgrees) {
  Draw_At(1000);
  bar->GetForwardButton()->OnLButtonDown(490, 110, CPwWidget::KEY_FLAG_LEFT);
  // The step needs more than 50 ms since the last one: 1051 steps, 1060 is only 9 ms later, and
  // 1102 is 51 ms later and steps again.
  Draw_At(1050);
  EXPECT_EQ(0, bar->GetPos()) << "not more than 50 ms yet";
  Draw_At(1051);
  Draw_At(1060);
  Draw_At(1102);
  EXPECT_EQ(2, bar->GetPos());

  // Both later draws still ask the owner, which brings the count of 2001 from two to four.
  recorder.answers[2001] = 1;
  Draw_At(1200);
  Draw_At(1300);
  EXPECT_EQ(2, bar->GetPos()) << "an owner that cannot scroll holds the bar";
  EXPECT_EQ(4u, recorder.Count(2001));

  bar->GetForwardButton()->OnLButtonUp(490, 110, 0);
  Draw_At(1400);
  EXPECT_EQ(4u, recorder.Count(2001));
}

}  // namespace

}  // namespace cpwscrollbar_test
