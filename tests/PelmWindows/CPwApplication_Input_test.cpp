/*
 * Checks how CPwApplication routes mouse, key and wheel messages, and how it handles focus, hover,
 * modal boxes, window order, tree drawing, tooltips and popups. Most tests place widgets that log
 * their calls as strings, move the pointer with Cursor, send a message or call OnIdle, and compare
 * the logs. Cursor by itself delivers nothing, so a test has to follow it with the message or idle
 * step that reads the position. The three fixture aliases name one fixture and merely group the
 * tests.
 */
#include "Recording_Skin.h"
#include "Test_Application.h"
#include "PelmWindows/CPwCaret.h"
#include "platform/Window.h"

namespace cpwapplication_input_test {

namespace {

using Application_Input = Application_Test;

TEST_F(Application_Input, CaptureEndsOnReleaseAndAReleaseElsewhereIsNotDelivered) {
  Recording_Widget *const holder = Make<Recording_Widget>(0, 0, 100, 100);
  Recording_Widget *const other = Make<Recording_Widget>(200, 200, 300, 300);
  holder->capture = true;

  Cursor(50, 50);
  EXPECT_TRUE(application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0));
  EXPECT_EQ(application->GetCaptured(), holder);
  Cursor(250, 250);
  // The pointer is over other, but the capture sends the move to holder.
  application->OnMessage(CPwApplication::WM_MOUSEMOVE, 1, 0);
  // False means that the release was not handled: holder has the capture but is not under the
  // pointer, and other did not get the press. The capture ends all the same.
  EXPECT_FALSE(application->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0));
  EXPECT_FALSE(CPwApplication::IsCaptureSet());
  // The same move once more, now without a capture, reaches other. This shows that the capture is
  // really gone and not just reported so.
  application->OnMessage(CPwApplication::WM_MOUSEMOVE, 0, 0);

  EXPECT_EQ(holder->calls, (Calls{"focus", "ldown 50,50", "move 250,250"}));
  EXPECT_EQ(other->calls, (Calls{"move 250,250"}));

  // Released over the holder itself, the release arrives.
  Cursor(10, 10);
  application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
  EXPECT_TRUE(application->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0));
  EXPECT_EQ(holder->calls.back(), "lup 10,10");
}

// A drag begun on a holder that takes its release anywhere ends on it, over
// another widget as over no widget at all; the widget under the pointer
// hears nothing of it.
TEST_F(Application_Input, AHolderTakingItsReleaseAnywhereGetsItOffItselfAndTheCaptureEnds) {
  Recording_Widget *const holder = Make<Recording_Widget>(0, 0, 100, 100);
  Recording_Widget *const other = Make<Recording_Widget>(200, 200, 300, 300);
  holder->capture = true;
  holder->releaseAnywhere = true;
  // The first point lies over other, the second over no widget.
  const struct {
    float x, y;
  } releases[] = {{250.0f, 250.0f}, {700.0f, 500.0f}};
  for (const auto &release : releases) {
    holder->calls.clear();
    Cursor(50, 50);
    application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    Cursor(release.x, release.y);
    EXPECT_TRUE(application->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0)) << release.x;
    EXPECT_FALSE(CPwApplication::IsCaptureSet()) << release.x;
    const std::string up = "lup " + std::to_string(static_cast<int32_t>(release.x)) + "," +
                           std::to_string(static_cast<int32_t>(release.y));
    EXPECT_EQ(holder->calls.back(), up);
  }
  // The message is evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(other->calls.empty()) << other->calls.front();
}

// Unlike a left release, a right release away from the holder leaves the capture in place; it
// takes one over the holder to end it. The log also shows that a right press moves no focus, as it
// has no "focus" entry.
TEST_F(Application_Input, ARightReleaseOverNothingKeepsTheCapture) {
  Recording_Widget *const holder = Make<Recording_Widget>(0, 0, 100, 100);
  holder->capture = true;
  Cursor(50, 50);
  application->OnMessage(CPwApplication::WM_RBUTTONDOWN, 2, 0);
  Cursor(700, 500);
  EXPECT_FALSE(application->OnMessage(CPwApplication::WM_RBUTTONUP, 0, 0));
  EXPECT_TRUE(CPwApplication::IsCaptureSet());
  EXPECT_EQ(application->GetCaptured(), holder);
  Cursor(60, 60);
  EXPECT_TRUE(application->OnMessage(CPwApplication::WM_RBUTTONUP, 0, 0));
  EXPECT_FALSE(CPwApplication::IsCaptureSet());
  EXPECT_EQ(holder->calls, (Calls{"rdown 50,50", "rup 60,60"}));
}

TEST_F(Application_Input, AFocusedWidgetRefusingToLetGoSwallowsTheClick) {
  Recording_Widget *const composing = Make<Recording_Widget>(0, 0, 100, 100);
  Recording_Widget *const other = Make<Recording_Widget>(200, 200, 300, 300);
  application->SetFocus(composing);
  // Refusing the lose-focus event is how a widget holds on to the focus, as during unfinished text
  // composition.
  composing->refused = {CPwWidget::KIND_LOSE_FOCUS};

  Cursor(250, 250);
  // The click counts as handled though no widget hears it. Its target is kept as the pending one,
  // and the focus stays.
  EXPECT_TRUE(application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0));
  EXPECT_EQ(CPwApplication::GetPendingClickTarget(), other);
  EXPECT_EQ(application->GetFocus(), composing);
  EXPECT_TRUE(other->calls.empty());

  composing->refused.clear();
  // The same click goes through once the refusal is lifted. The old widget loses the focus, then
  // the new one gains it and receives the press.
  application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
  EXPECT_EQ(application->GetFocus(), other);
  EXPECT_EQ(composing->calls, (Calls{"focus", "unfocus"}));
  EXPECT_EQ(other->calls, (Calls{"focus", "ldown 250,250"}));
}

TEST_F(Application_Input, KeysAndCharactersGoToTheFocusedWidgetWheelToTheHitOne) {
  Recording_Widget *const focused = Make<Recording_Widget>(0, 0, 100, 100);
  Recording_Widget *const under = Make<Recording_Widget>(200, 200, 300, 300);
  // Focus and pointer are put on different widgets, so the logs tell which of the two decides
  // where a message goes.
  application->SetFocus(focused);
  Cursor(250, 250);

  platform::Window_Message message;
  message.code = platform::Window_Message_Code::Key_Down;
  message.key = 0x0D;
  message.repeat = 1;
  application->Dispatch_Window_Message(message);
  EXPECT_TRUE(application->GetCaret()->IsHeld());
  message.code = platform::Window_Message_Code::Char;
  message.character = 0x1F600;  // beyond the basic plane: still one character
  application->Dispatch_Window_Message(message);
  // The one message object is reused, so the code decides which of its fields count. The log shows
  // numbers in decimal: 0x0D as 13 and 0x1F600 as 128512.
  message.code = platform::Window_Message_Code::Mouse_Wheel;
  message.wheelDelta = -240;
  application->Dispatch_Window_Message(message);

  EXPECT_EQ(focused->calls, (Calls{"focus", "key 13,0", "char 128512,0"}));
  EXPECT_EQ(under->calls, (Calls{"wheel -240,0"}));
}

TEST_F(Application_Input, HoverEntersAndLeavesAndTheTooltipStaysWhereTheCursorEntered) {
  Recording_Widget *const tipped = Make<Recording_Widget>(0, 0, 100, 100);
  tipped->SetTooltipText(L"Opens a question");
  Cursor(10, 20);
  application->OnIdle();
  // Moving within the widget makes no second "enter" and leaves the tooltip at 10,20, where the
  // pointer came in.
  Cursor(60, 70);
  application->OnIdle();
  EXPECT_EQ(application->GetHovered(), tipped);
  EXPECT_EQ(application->GetTooltipX(), 10);
  EXPECT_EQ(application->GetTooltipY(), 20);

  Cursor(500, 500);
  // The leave event carries the new position, outside the widget, and not the last one inside it.
  application->OnIdle();
  EXPECT_EQ(application->GetHovered(), nullptr);
  EXPECT_EQ(tipped->calls, (Calls{"enter 10,20", "leave 500,500"}));

  // A hovered widget that goes away is forgotten.
  Cursor(10, 10);
  application->OnIdle();
  Gone(tipped);
  tipped->Destroy();
  EXPECT_EQ(application->GetHovered(), nullptr);
}

TEST_F(Application_Input, AModalWidgetIsStrictOnItsEdgesAndTakesClicksOnNoChild) {
  Recording_Widget *const behind = Make<Recording_Widget>(0, 0, 800, 600);
  // The box covers x 100 to 300 and y 100 to 200. The child's numbers are taken as parts of 800 x
  // 600 and applied to the box: 80 / 800 * 200 = 20 gives its left edge 120, and 180 / 600 * 100 =
  // 30 its bottom edge 130.
  Recording_Widget *const box = Make<Recording_Widget>(100, 100, 300, 200);
  // Fractions of the box: pixels (120, 110)-(140, 130).
  Recording_Widget *const child = Make<Recording_Widget>(80, 60, 160, 180, box);
  // RunModal returns after EndModal, so the checks run from a frame callback inside it, and the
  // callback ends the modal state itself.
  renderer.onFrame = [&](uint32_t) {
    // The edges themselves miss and one pixel further in hits: x 100 and 300 give null, 101 and
    // 299 give the box. The last point lies over behind, which the modal box shuts out.
    const struct {
      int32_t x;
      int32_t y;
      CPwWidget *hit;
    } cases[] = {{100, 150, nullptr}, {101, 150, box}, {299, 150, box}, {300, 150, nullptr},
                 {150, 100, nullptr}, {150, 101, box}, {150, 199, box}, {150, 200, nullptr},
                 {125, 120, child},   {50, 50, nullptr}};
    for (const auto &c : cases) {
      EXPECT_EQ(application->HitTest(CPwWidget::KIND_LEFT_DOWN, c.x, c.y), c.hit) << c.x << "," << c.y;
    }
    // A click outside hits nothing and moves no focus.
    Cursor(50, 50);
    application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    application->EndModal();
  };
  application->RunModal(box, false);
  EXPECT_TRUE(behind->calls.empty());
  EXPECT_EQ(application->GetFocus(), application);
}

// The windows overlap, and front, added later, starts at the end of the list. The click at 50,50
// lands on back alone, which becomes active and moves to the end, while the widget inside it takes
// the focus.
TEST_F(Application_Input, AClickInsideAWindowActivatesItAndRaisesIt) {
  CPwWindow *const back = Make<CPwWindow>(0, 0, 400, 400);
  CPwWindow *const front = Make<CPwWindow>(300, 300, 700, 500);
  Recording_Widget *const inside = Make<Recording_Widget>(0, 0, 400, 400, back);
  // A child given to a window ends up in the window's client area, so its parent is the client
  // window and not the frame.
  ASSERT_EQ(inside->GetParent(), back->GetClientWindow());
  Cursor(50, 50);
  application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
  EXPECT_EQ(application->GetActiveWindow(), back);
  const std::vector<CPwWidget *> &order = application->GetClientWindow()->GetChildren();
  EXPECT_EQ(order.back(), back);
  EXPECT_EQ(order.front(), front);
  EXPECT_EQ(application->GetFocus(), inside);
}

}  // namespace

namespace {

using Application_Drawing = Application_Test;

TEST_F(Application_Drawing, TheTreeWalkSkipsHiddenSubtreesAndTheTooltipFollowsOnlyWhenAsked) {
  Recording_Skin skin;
  application->SetTooltipSkin(&skin);
  CPwWindow *const shown = Make<CPwWindow>(0, 0, 400, 300);
  CPwWindow *const hidden = Make<CPwWindow>(400, 300, 800, 600);
  Make<CPwWindow>(0, 0, 100, 100, hidden);
  shown->SetSkin(&skin, false);
  hidden->SetSkin(&skin, true);
  hidden->Show(false);
  shown->SetTooltipText(L"a\nb");

  Draw_context context(nullptr, nullptr);
  CPwApplication::DrawWidgetTree(context, application);
  // The frame, then its client area; the client window is not drawn twice.
  EXPECT_EQ(skin.drawn, (std::vector<std::string>{"window", "client"}));

  // Opts in to a tooltip that moves with the pointer; the windows above keep the default.
  struct Following : CPwWidget {
    bool TooltipFollowsCursor() const override { return true; }
  };
  Following *const follower = Make<Following>(0, 400, 100, 500);
  follower->SetTooltipText(L"follows");
  Cursor(10, 10);
  application->OnIdle();
  Cursor(20, 30);
  // The pointer came in at 10,10 and has moved to 20,30 since, yet the tooltip is expected at the
  // point of entry.
  CPwApplication::DrawTooltip(context, application);
  Cursor(50, 450);
  application->OnIdle();
  Cursor(60, 470);
  // No idle step follows the last move, so 60,470 can come only from reading the pointer while
  // drawing.
  CPwApplication::DrawTooltip(context, application);
  // An assertion that stops the test, since the lines below index both entries.
  ASSERT_EQ(skin.tooltips.size(), 2u);
  EXPECT_EQ(skin.tooltips[0].x, 10);
  EXPECT_EQ(skin.tooltips[0].y, 10);
  EXPECT_EQ(skin.tooltips[0].text, L"a\nb");
  EXPECT_EQ(skin.tooltips[1].x, 60);
  EXPECT_EQ(skin.tooltips[1].y, 470);

  // No tooltip skin, no tooltip.
  application->SetTooltipSkin(nullptr);
  CPwApplication::DrawTooltip(context, application);
  EXPECT_EQ(skin.tooltips.size(), 2u);
}

// A widget that draws itself by logging its name, and the first time adds a
// child of its own and a sibling (listed in made, for the fixture to destroy).
struct Growing_Widget : CPwWidget {
  // Needs drawn and made to be set beforehand, as both start out null.
  void Draw(Draw_context &) override {
    drawn->push_back(label);
    if (grows) {
      // Cleared before adding, so a widget grows once. What it adds starts with grows off, which
      // keeps the tree from growing on each walk.
      grows = false;
      Add_Grown(*this, label + "/child");
      Add_Grown(*GetParent(), label + "+sibling");
    }
  }
  void Add_Grown(CPwWidget &parent, const std::string &name) const {
    auto *const grown = new Growing_Widget;
    grown->label = name;
    grown->drawn = drawn;
    grown->made = made;
    grown->grows = false;
    made->push_back(grown);
    parent.AddChild(grown);
    grown->Show(true);
  }
  std::string label;
  std::vector<std::string> *drawn = nullptr;
  std::vector<CPwWidget *> *made = nullptr;
  bool grows = true;
};

TEST_F(Application_Drawing, WidgetsAddedWhileTheTreeIsDrawnShowFromTheirParentsNextWalkAtEveryDepth) {
  std::vector<std::string> drawn;
  Growing_Widget *const top = Make<Growing_Widget>(0, 0, 400, 300);
  Growing_Widget *const middle = Make<Growing_Widget>(0, 0, 400, 300, top);
  Growing_Widget *const deep = Make<Growing_Widget>(0, 0, 400, 300, middle);
  for (auto [widget, label] : {std::pair{top, "top"}, std::pair{middle, "middle"}, std::pair{deep, "deep"}}) {
    widget->label = label;
    widget->drawn = &drawn;
    widget->made = &made;
  }
  Draw_context context(nullptr, nullptr);
  CPwApplication::DrawWidgetTree(context, application);
  // A child added while its parent draws is drawn at once below it; a
  // sibling waits for the next walk of its parent's children.
  EXPECT_EQ(drawn, (Calls{"top", "middle", "deep", "deep/child", "middle/child", "top/child"}));
  drawn.clear();
  CPwApplication::DrawWidgetTree(context, application);
  // Children follow in the order they were added. In middle these are deep, then middle/child from
  // middle's own drawing, then deep+sibling, which came later when deep was drawn.
  EXPECT_EQ(drawn, (Calls{"top", "middle", "deep", "deep/child", "middle/child", "deep+sibling", "top/child",
                          "middle+sibling", "top+sibling"}));
}

}  // namespace

namespace {

using Application_Popup = Application_Test;

TEST_F(Application_Popup, AClickOutsideAnOpenPopupClosesItFirstAClickInsideKeepsIt) {
  Recording_Widget *const popup = Make<Recording_Widget>(0, 0, 100, 100);
  // Half of 800 x 600 is half of the popup, so the entry covers 0,0 to 50,50 and the click at
  // 20,20 hits it.
  Recording_Widget *const entry = Make<Recording_Widget>(0, 0, 400, 300, popup);
  Recording_Widget *const other = Make<Recording_Widget>(200, 200, 300, 300);
  application->SetOpenPopup(popup);
  Cursor(20, 20);
  application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
  EXPECT_EQ(application->GetOpenPopup(), popup);
  EXPECT_EQ(entry->calls.back(), "ldown 20,20");

  Cursor(250, 250);
  // One click does both things: it closes and hides the popup, and it still reaches the widget
  // under the pointer.
  application->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
  EXPECT_EQ(application->GetOpenPopup(), nullptr);
  EXPECT_FALSE(popup->IsVisible());
  EXPECT_EQ(other->calls.back(), "ldown 250,250");
}

TEST_F(Application_Popup, RedrawNowForgetsTheHoveredWidgetAndRendersAFrame) {
  Make<Recording_Widget>(0, 0, 100, 100);
  Cursor(10, 10);
  application->OnIdle();
  // Without a hovered widget to begin with, the null check after the redraw would prove nothing.
  ASSERT_NE(application->GetHovered(), nullptr);
  const uint32_t frames = renderer.frames;
  application->RedrawNow();
  EXPECT_EQ(application->GetHovered(), nullptr);
  EXPECT_EQ(renderer.frames, frames + 1);
}

}  // namespace

}  // namespace cpwapplication_input_test
