/*
 * Checks a framed window: where its client area lies, how it follows a drag, how it answers the
 * Enter key, and how it closes. Children added to the window land in an inner client window, whose
 * rectangle depends on the title bar and the background. Some tests call the window's handlers
 * directly, while others set a cursor position and send messages through the application, so that
 * finding the target and capturing the mouse are covered as well.
 */
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "Test_Application.h"

namespace cpwwindow_test {

namespace {

using Window_Frame = Application_Test;

TEST_F(Window_Frame, ChildrenGoIntoTheClientWindowAndComeOutAgain) {
  CPwWindow *const window = Make<CPwWindow>(0, 0, 400, 300);
  CPwWidget *const child = Make(0, 0, 10, 10, window);
  EXPECT_EQ(child->GetParent(), window->GetClientWindow());
  // The removal is asked of the window, although the child's parent is the client window.
  window->RemoveChild(child);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_TRUE(window->GetClientWindow()->GetChildren().empty());
}

TEST_F(Window_Frame, TheClientAreaSitsInsideTheFrameUnlessItHasNoTitleBarOrABackground) {
  CPwWindow *const window = Make<CPwWindow>(40, 40, 440, 340);
  window->SetTitleBar(false);
  const CPwRect &client = window->GetClientWindow()->GetAbsoluteRect();
  const CPwRect &frame = window->GetAbsoluteRect();
  EXPECT_FLOAT_EQ(client.left, frame.left);
  EXPECT_FLOAT_EQ(client.top, frame.top);
  EXPECT_FLOAT_EQ(client.right, frame.right);
  EXPECT_FLOAT_EQ(client.bottom, frame.bottom);

  // The default skin's border and edge of 2 pixels put the client area 3
  // pixels in from the sides and bottom and 26 pixels down, whichever skin
  // draws the frame.
  window->SetSkin(CPwSkinManager::Instance().Register<CQuellvaneSkin>(), true);
  window->SetTitleBar(true);
  float l = 0.0f;
  float t = 0.0f;
  float r = 0.0f;
  float b = 0.0f;
  window->GetClientWindow()->GetScreenRect(l, t, r, b);
  // From the window at (40, 40)-(440, 340): 40 + 3 = 43, 40 + 26 = 66, 440 - 3 = 437 and 340 - 3 =
  // 337.
  EXPECT_NEAR(l, 43.0f, 0.001f);
  EXPECT_NEAR(t, 66.0f, 0.001f);
  EXPECT_NEAR(r, 437.0f, 0.001f);
  EXPECT_NEAR(b, 337.0f, 0.001f);

  // A background fills the window again; one that does not load changes nothing.
  EXPECT_TRUE(window->SetBackground("missing.tga"));
  window->LayoutFrame();
  EXPECT_NEAR(window->GetClientWindow()->GetScreenTop(), 66.0f, 0.001f);
  // False means success here; the file that did not load returned true.
  EXPECT_FALSE(window->SetBackground("back.tga"));
  window->LayoutFrame();
  EXPECT_FLOAT_EQ(window->GetClientWindow()->GetScreenTop(), 40.0f);
}

TEST_F(Window_Frame, DraggingMovesTheEdgesByThePixelsMovedUnlessFixed) {
  CPwWindow *const window = Make<CPwWindow>(40, 40, 440, 340);
  // Entering records the position from which the first move is measured.
  window->OnMouseEnter(100, 100);
  window->OnMouseMove(108, 100, CPwWidget::KEY_FLAG_LEFT);
  // The cursor moved 8 pixels, 0.01 of an 800-pixel width, so the edges go from 0.05 and 0.55 to
  // 0.06 and 0.56, keeping the window's size.
  EXPECT_FLOAT_EQ(window->GetEdgeValues().left, 0.06f);
  EXPECT_FLOAT_EQ(window->GetEdgeValues().right, 0.56f);
  // Without the left button the window only follows the cursor's position.
  window->OnMouseMove(200, 200, 0);
  window->OnMouseMove(180, 170, CPwWidget::KEY_FLAG_LEFT);
  // The move is measured from (200, 200), not from the last drag: 20 left and 30 up take the
  // window from (48, 40) to (28, 10).
  EXPECT_FLOAT_EQ(window->GetScreenLeft(), 28.0f);
  EXPECT_FLOAT_EQ(window->GetScreenTop(), 10.0f);

  window->SetMovable(false);
  window->OnMouseMove(300, 300, CPwWidget::KEY_FLAG_LEFT);
  EXPECT_FLOAT_EQ(window->GetScreenLeft(), 28.0f);
}

TEST_F(Window_Frame, APressOnEmptyClientAreaCapturesAndDragsTheWindow) {
  CPwWindow *const window = Make<CPwWindow>(40, 40, 440, 340);
  Cursor(200, 200);
  application->OnIdle();  // the cursor enters the window
  application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
  // The press hits the client area, but the window itself takes the capture, so the moves that
  // follow drag it.
  EXPECT_EQ(application->GetCaptured(), window);
  // The messages carry no coordinates, so this position is what moves the window: 80 right and 40
  // down from (40, 40) give (120, 80).
  Cursor(280, 240);
  application->OnMessage(CPwApplication::WM_MOUSEMOVE, 1, 0);
  application->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  EXPECT_FLOAT_EQ(window->GetScreenLeft(), 120.0f);
  EXPECT_FLOAT_EQ(window->GetScreenTop(), 80.0f);
}

TEST_F(Window_Frame, EnterWithoutADefaultButtonDoesNothingAndCloseHides) {
  CPwWindow *const window = Make<CPwWindow>(0, 0, 400, 300);
  Recording_Widget *const button = Make<Recording_Widget>(0, 0, 10, 10, window);
  window->OnKeyDown(13, 1);
  EXPECT_TRUE(button->calls.empty());
  // The default button is set on the client window, yet the window's own key handler finds it
  // there.
  window->GetClientWindow()->SetDefaultButton(button);
  window->OnKeyDown(13, 1);
  // Enter reaches the button as a release of the left button at 0, 0, without a press before it.
  EXPECT_EQ(button->calls, (Calls{"lup 0,0"}));

  // Closing hides the window but keeps the object, which can still be asked for its state.
  EXPECT_EQ(window->Close(nullptr), 1);
  EXPECT_TRUE(window->IsClosed());
  EXPECT_FALSE(window->IsVisible());
}

}  // namespace

namespace {

using Window_Close_Button = Application_Test;

// Counts the calls and then lets the base class do the closing, which shows whether the close
// button goes through the virtual method.
struct Counting_Window : CPwWindow {
  int32_t Close(CPwWidget *sender) override {
    ++closes;
    return CPwWindow::Close(sender);
  }
  int closes = 0;
};

TEST_F(Window_Close_Button, IsASquareInTheTopRightCornerThatClosesThroughTheOverride) {
  Counting_Window *const window = Make<Counting_Window>(40, 40, 440, 340);
  CPwButton *const button = window->GetCloseButton();
  ASSERT_NE(button, nullptr);
  // Unlike ordinary children, the close button belongs to the window itself and not to the client
  // window, so it can sit in the frame.
  EXPECT_EQ(button->GetParent(), window);
  const CPwSkin *const skin = CPwSkinManager::Instance().GetCurrentSkin();
  // The button's distance from the right edge includes the skin's border, which counts as 0 when
  // there is no current skin.
  const float border = skin != nullptr ? static_cast<float>(skin->GetBorderWidth()) : 0.0f;
  float l = 0.0f;
  float t = 0.0f;
  float r = 0.0f;
  float b = 0.0f;
  button->GetScreenRect(l, t, r, b);
  EXPECT_NEAR(r - l, 14.0f, 0.001f);
  EXPECT_NEAR(b - t, 14.0f, 0.001f);
  EXPECT_NEAR(r, 440.0f - border - 4.0f, 0.001f);

  // A click at the button's centre, sent through the application, also proves that the button can
  // be found at the place it reports.
  Cursor((l + r) / 2, (t + b) / 2);
  application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
  application->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(window->closes, 1);
  EXPECT_FALSE(window->IsVisible());

  window->SetTitleBar(false);
  EXPECT_FALSE(button->IsVisible());
}

}  // namespace

}  // namespace cpwwindow_test
