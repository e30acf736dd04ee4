/*
 * Checks the message box in three parts: how its text is wrapped, which answer each way of closing
 * it gives, and where its buttons are placed. The answers come from real modal runs: a callback on
 * the fake renderer acts during a frame, by clicking, ending the modal loop or destroying the box,
 * and PwMessageBox then returns. The application and renderer are shared between the tests, so
 * hooks set for one run are removed after it.
 */
#include "Fake_Renderer.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwMessageBox.h"
#include "PelmWindows/PwMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace cpwmessagebox_test {

namespace {

TEST(CPwMessageBox, WrapsAtSpacesAndPutsAnEmptyLineAboveAnOverlongWord) {
  // Ten pixels a character; lines of at most 100 pixels.
  const CPwMessageBox::Measure measure = [](const std::wstring &text) { return 10.0f * text.size(); };
  // "aaaa bbbb" is 9 characters, or 90 pixels, and adding " cccc" would make 140, so the line
  // breaks there. A word of 150 pixels has no space to break at and is kept whole after an empty
  // line. An empty text gives no lines at all, not one empty line.
  const struct {
    const wchar_t *text;
    std::vector<std::wstring> lines;
  } cases[] = {
      {L"short", {L"short"}},
      {L"aaaa bbbb cccc", {L"aaaa bbbb", L"cccc"}},
      {L"aaaaaaaaa bbbbbbbbb", {L"aaaaaaaaa", L"bbbbbbbbb"}},
      {L"xxxxxxxxxxxxxxx", {L"", L"xxxxxxxxxxxxxxx"}},
      {L"aaaaaaaaaa", {L"aaaaaaaaaa"}},  // exactly the maximum fits
      {L"", {}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CPwMessageBox::Wrap_Text(c.text, 100, measure), c.lines) << c.text;
  }
}

// Runs a box of the type on the process's application and presses the
// button (1 or 2; 0: the box is ended from elsewhere) on its first frame,
// with the mouse as the player would; -1: the box is destroyed.
int32_t Answer(const int32_t type, const int32_t button) {
  CPwApplication &application = Test_Application();
  Fake_Renderer &renderer = Test_Renderer();
  // The callback holds references to this function's locals, so it must be cleared before the
  // function returns.
  renderer.onFrame = [&](uint32_t) {
    auto *const box = static_cast<CPwMessageBox *>(application.GetModalList().front());
    if (button == 0) {
      application.EndModal();
      return;
    }
    if (button < 0) {
      box->Destroy();
      return;
    }
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    (button == 1 ? box->GetButton1() : box->GetButton2())->GetScreenRect(l, t, r, b);
    // Aim at the middle of the button: the messages carry no position, and the cursor is taken
    // from the renderer.
    renderer.cursorX = (l + r) / 2;
    renderer.cursorY = (t + b) / 2;
    application.OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    application.OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  };
  // Scripted input: the box runs even without a display.
  application.SetInputHook([] {});
  const int32_t result = PwMessageBox(L"Title", L"Text", type, false);
  application.SetInputHook(nullptr);
  renderer.onFrame = nullptr;
  return result;
}

TEST(CPwMessageBox, AnswersOkCancelYesAndNo) {
  EXPECT_EQ(Answer(PW_MESSAGE_BOX_OK, 1), PW_ANSWER_OK);
  EXPECT_EQ(Answer(PW_MESSAGE_BOX_OK_CANCEL, 2), PW_ANSWER_CANCEL);
  EXPECT_EQ(Answer(PW_MESSAGE_BOX_YES_NO, 1), PW_ANSWER_YES);
  EXPECT_EQ(Answer(PW_MESSAGE_BOX_YES_NO, 2), PW_ANSWER_NO);
  // A box ended from elsewhere or destroyed answers No, even when its type has no such button.
  EXPECT_EQ(Answer(PW_MESSAGE_BOX_OK_CANCEL, 0), PW_ANSWER_NO);
  EXPECT_EQ(Answer(PW_MESSAGE_BOX_OK, -1), PW_ANSWER_NO);
  // All six boxes must be gone from both the modal list and the client window, including those not
  // closed by a button.
  EXPECT_TRUE(Test_Application().GetModalList().empty());
  EXPECT_TRUE(Test_Application().GetClientWindow()->GetChildren().empty());
}

TEST(CPwMessageBox, WithoutADisplayOrScriptedInputIsLoggedAndAnsweredByDefault) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  CPwApplication &application = Test_Application();
  // Any frame would mean that the box waited for input, so the callback fails the test. With no
  // input hook set, the text goes to stderr and a yes/no box answers Yes.
  Test_Renderer().onFrame = [](uint32_t) { FAIL() << "the box ran a loop"; };
  testing::internal::CaptureStderr();
  EXPECT_EQ(application.MessageBox(L"Save", L"Overwrite?", PW_MESSAGE_BOX_YES_NO, true), PW_ANSWER_YES);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Save] Overwrite?\n");
  Test_Renderer().onFrame = nullptr;
}

TEST(CPwMessageBox, IsCentredWithOneCentredButtonOrTwoButtons24PixelsApart) {
  CPwApplication &application = Test_Application();
  CPwMessageBox *const box = new CPwMessageBox;
  box->SetTitleBar(true);
  box->SetType(PW_MESSAGE_BOX_OK);
  application.AddChild(box);
  float l = 0.0f;
  float t = 0.0f;
  float r = 0.0f;
  float b = 0.0f;
  box->GetScreenRect(l, t, r, b);
  // The box is 400 by 190 around the point (400, 300).
  EXPECT_FLOAT_EQ(l, 200.0f);
  EXPECT_FLOAT_EQ(t, 205.0f);
  EXPECT_FLOAT_EQ(r, 600.0f);
  EXPECT_FLOAT_EQ(b, 395.0f);
  float clientBottom = 0.0f;
  // The bottom goes into its own variable because the button checks below reuse the others.
  box->GetClientWindow()->GetScreenRect(l, t, r, clientBottom);

  box->GetButton1()->GetScreenRect(l, t, r, b);
  // One button, 150 wide, is centred on the same x of 400. It is 35 high and ends 25 above the
  // client area's bottom.
  EXPECT_FLOAT_EQ(l, 325.0f);
  EXPECT_FLOAT_EQ(r, 475.0f);
  EXPECT_FLOAT_EQ(t, clientBottom - 60.0f);
  EXPECT_FLOAT_EQ(b, clientBottom - 25.0f);
  EXPECT_FALSE(box->GetButton2()->IsVisible());

  // Changing the type of a box already added places the buttons anew at once, with no draw in
  // between.
  box->SetType(PW_MESSAGE_BOX_YES_NO);
  float right1 = 0.0f;
  float left2 = 0.0f;
  box->GetButton1()->GetScreenRect(l, t, right1, b);
  box->GetButton2()->GetScreenRect(left2, t, r, b);
  EXPECT_FLOAT_EQ(left2 - right1, 24.0f);
  EXPECT_TRUE(box->GetButton2()->IsVisible());
  box->Destroy();
}

}  // namespace

}  // namespace cpwmessagebox_test
