/*
 * Presses the two buttons of a spin control and draws it at chosen times to check single steps,
 * repeats and limits. Repeats happen while drawing, once more than 300 ms have passed since the
 * last step, so the tests move a fake clock and draw instead of waiting. A release counts as a
 * click only if the button has not repeated.
 */
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwSpinCtrl.h"
#include "platform/Tick_Count.h"
#include "v/Structures/Draw_context.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace cpwspinctrl_test {

namespace {

// Kept outside the fixture because the tick source is a plain function; SetUp sets it back to 0.
uint32_t fakeNow = 0;
uint32_t Fake_Now() { return fakeNow; }

// A spin control over pixels (100, 100)-(300, 120) of the 800 x 600 screen.
class Spin_Control_Test : public testing::Test {
 protected:
  void SetUp() override {
    previousSource = platform::Set_Tick_Source(Fake_Now);
    fakeNow = 0;
    application.AddChild(spin);
    spin->SetRectValues(100.0f / 800.0f, 100.0f / 600.0f, 300.0f / 800.0f, 120.0f / 600.0f);
    spin->Show(true);
  }
  void TearDown() override {
    spin->Destroy();
    platform::Set_Tick_Source(previousSource);
  }
  void Draw_At(uint32_t now) {
    fakeNow = now;
    spin->Draw(context);
  }
  // Calls the handler directly, so no hit test is involved and the coordinates need not lie on the
  // button.
  static void Press(CPwButton *button) { button->OnLButtonDown(0, 0, CPwWidget::KEY_FLAG_LEFT); }
  static void Release(CPwButton *button) { button->OnLButtonUp(0, 0, 0); }

  CPwApplication &application = Test_Application();
  CPwSpinCtrl *spin = new CPwSpinCtrl;
  Draw_context context{nullptr, nullptr};
  platform::Tick_Source previousSource = nullptr;
};

TEST_F(Spin_Control_Test, TheButtonsSitBesideASquareLeftForTheImage) {
  float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
  spin->GetDecrementButton()->GetScreenRect(l, t, r, b);
  EXPECT_FLOAT_EQ(120.0f, l);
  EXPECT_FLOAT_EQ(140.0f, r);
  spin->GetIncrementButton()->GetScreenRect(l, t, r, b);
  EXPECT_FLOAT_EQ(280.0f, l);
  spin->GetTextArea(l, t, r, b);
  EXPECT_FLOAT_EQ(140.0f, l);
  EXPECT_FLOAT_EQ(280.0f, r);
  EXPECT_EQ(L"+", spin->GetIncrementButton()->GetCaption());
  EXPECT_EQ(L"-", spin->GetDecrementButton()->GetCaption());
}

TEST_F(Spin_Control_Test, AShortClickStepsByExactlyOne) {
  Press(spin->GetIncrementButton());
  Draw_At(1000);
  Draw_At(1200);
  Release(spin->GetIncrementButton());
  EXPECT_EQ(1, spin->GetValue());
  // Pressed at 1200 and drawn at 1300, too early for a repeat, so the step down comes from the
  // release. The draw at 1400 adds nothing.
  Press(spin->GetDecrementButton());
  Draw_At(1300);
  Release(spin->GetDecrementButton());
  Draw_At(1400);
  EXPECT_EQ(0, spin->GetValue());
}

TEST_F(Spin_Control_Test, HoldingRepeatsEveryIntervalAndSpeedsUpAfterTwoSeconds) {
  Press(spin->GetIncrementButton());
  Draw_At(0);
  Draw_At(300);
  EXPECT_EQ(0, spin->GetValue()) << "not more than 300 ms yet";
  // Steps at 301, 602, ... 1806 by one; the step at 2107 (past two
  // seconds) is still small and turns the large step on.
  for (uint32_t now = 301; now <= 2107; now += 301) {
    Draw_At(now);
  }
  EXPECT_EQ(7, spin->GetValue());
  // Another 301 ms later the first large step adds 5 to the 7 small ones.
  Draw_At(2408);
  EXPECT_EQ(12, spin->GetValue());
  Release(spin->GetIncrementButton());
  EXPECT_EQ(12, spin->GetValue()) << "the release of a repeating button is no click";
}

TEST_F(Spin_Control_Test, TheValueStaysWithinItsLimitsWhateverTheOwnerWrites) {
  spin->SetMaximum(10);
  spin->SetMinimum(-3);
  spin->SetValue(50);
  // The value is read after a draw, by which time it has been brought back to the limit.
  Draw_At(0);
  EXPECT_EQ(10, spin->GetValue());
  Press(spin->GetIncrementButton());
  Draw_At(10);
  Release(spin->GetIncrementButton());
  EXPECT_EQ(10, spin->GetValue());
  spin->SetValue(-50);
  Draw_At(20);
  EXPECT_EQ(-3, spin->GetValue());

  spin->SetMaximum(INT32_MAX);
  spin->SetValue(INT32_MAX - 1);
  // The start is one below the largest int32_t. The draws are 400 ms apart, so each can repeat,
  // and they run past two seconds, where the large step would overflow if it were simply added.
  // The value has to stop at the maximum.
  spin->SetLargeStep(INT32_MAX);
  Press(spin->GetIncrementButton());
  for (uint32_t now = 100; now < 6000; now += 400) {
    Draw_At(now);
  }
  EXPECT_EQ(INT32_MAX, spin->GetValue());
}

}  // namespace

}  // namespace cpwspinctrl_test
