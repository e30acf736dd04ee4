/*
 * Checks the button family: when a click is reported, what stays pressed or hovered, how radio
 * buttons exclude each other, and which skin operation draws each kind. The single-button tests
 * call the mouse handlers directly, while the radio tests send messages through the application,
 * so hit testing and the routing to the inner button are covered as well. Clicks are observed
 * through commands added for PW_EVENT_CLICK. Widgets created with Make belong to the fixture,
 * which destroys them in TearDown; a test that destroys one earlier must take it off that list.
 */
#include "Fake_Renderer.h"
#include "Recording_Skin.h"
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwRadioButtonGroup.h"
#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "v/Structures/Draw_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cpwbutton_test {

namespace {

constexpr uint32_t LEFT = CPwWidget::KEY_FLAG_LEFT;
constexpr uint32_t RIGHT = CPwWidget::KEY_FLAG_RIGHT;

// Counts the clicks a control reports, with their senders.
class Click_Log {
 public:
  int32_t On_Click(CPwWidget *sender) {
    senders.push_back(sender);
    return 1;
  }
  // Built around this object's own address, so a copied log would hold a command that still
  // reports to the original.
  TPwCommand<Click_Log> command{this, &Click_Log::On_Click, this};
  std::vector<CPwWidget *> senders;
};

// What happens to a button, in the terms of its handlers.
enum class Step { LEFT_DOWN, LEFT_DOWN_NO_FLAG, LEFT_UP, RIGHT_DOWN, RIGHT_UP, ENTER, LEAVE, HIDE };

// Goes straight to the handlers, bypassing hit testing and capture, so a case can use sequences
// such as a release without a press. The position is the same for every step because no case
// depends on it.
void Apply(CPwButton &button, const Step step) {
  switch (step) {
    case Step::LEFT_DOWN:
      button.OnLButtonDown(5, 5, LEFT);
      break;
    case Step::LEFT_DOWN_NO_FLAG:
      button.OnLButtonDown(5, 5, 0);
      break;
    case Step::LEFT_UP:
      button.OnLButtonUp(5, 5, 0);
      break;
    case Step::RIGHT_DOWN:
      button.OnRButtonDown(5, 5, RIGHT);
      break;
    case Step::RIGHT_UP:
      button.OnRButtonUp(5, 5, 0);
      break;
    case Step::ENTER:
      button.OnMouseEnter(5, 5);
      break;
    case Step::LEAVE:
      button.OnMouseLeave(5, 5);
      break;
    case Step::HIDE:
      button.Show(false);
      break;
  }
}

// The clicks, pressed and hover fields describe the button after the last step, not after each
// one.
struct Button_Case {
  const char *name;
  bool push;
  bool enabled;
  std::vector<Step> steps;
  size_t clicks;
  bool pressed;
  bool hover;
};

class Button_Test : public testing::Test {
 protected:
  void SetUp() override { Test_Application(); }
  // Destroys whatever is still listed, so a widget that a test has destroyed itself must be erased
  // from the list first, or it would be destroyed twice.
  void TearDown() override {
    for (CPwWidget *widget : made) {
      widget->Destroy();
    }
  }
  template <class T>
  T *Make() {
    T *const widget = new T;
    made.push_back(widget);
    return widget;
  }

  std::vector<CPwWidget *> made;
};

// The release alone reports the click, even with no press before it. A push button flips its
// pressed state with each full left click, so one click leaves it pressed and two leave it up,
// while a right click reports without flipping. Being disabled silences the report but not the
// flip. Leaving while held drops the press, so the release that follows still reports a click but
// leaves the push button up.
TEST_F(Button_Test, ClicksAreReportedOnReleaseByEnabledButtonsOnly) {
  using enum Step;
  const Button_Case cases[] = {
      {"left click", false, true, {LEFT_DOWN, LEFT_UP}, 1, false, false},
      {"press held", false, true, {LEFT_DOWN}, 0, true, false},
      {"press without the left flag", false, true, {LEFT_DOWN_NO_FLAG}, 0, false, false},
      {"release without a press", false, true, {LEFT_UP}, 1, false, false},
      {"right click", false, true, {RIGHT_DOWN, RIGHT_UP}, 1, false, false},
      {"disabled left click", false, false, {LEFT_DOWN, LEFT_UP}, 0, false, false},
      {"disabled right click", false, false, {RIGHT_DOWN, RIGHT_UP}, 0, false, false},
      {"hovered", false, true, {ENTER}, 0, false, true},
      {"disabled hovered", false, false, {ENTER}, 0, false, false},
      {"dragged off", false, true, {ENTER, LEFT_DOWN, LEAVE}, 0, false, false},
      {"hidden while held", false, true, {LEFT_DOWN, HIDE}, 0, false, false},
      {"push clicked once", true, true, {LEFT_DOWN, LEFT_UP}, 1, true, false},
      {"push clicked twice", true, true, {LEFT_DOWN, LEFT_UP, LEFT_DOWN, LEFT_UP}, 2, false, false},
      {"push right click", true, true, {RIGHT_DOWN, RIGHT_UP}, 1, false, false},
      {"disabled push toggles silently", true, false, {LEFT_DOWN, LEFT_UP}, 0, true, false},
      {"push dragged off", true, true, {ENTER, LEFT_DOWN, LEAVE, LEFT_UP}, 1, false, false},
      {"push left after release", true, true, {ENTER, LEFT_DOWN, LEFT_UP, LEAVE}, 1, true, false},
  };
  for (const Button_Case &c : cases) {
    CPwButton *const button = c.push ? Make<CPwPushButton>() : Make<CPwButton>();
    button->Enable(c.enabled);
    // A new log for each case, so clicks do not add up across the table.
    Click_Log log;
    button->AddCommand(PW_EVENT_CLICK, &log.command);
    for (const Step step : c.steps) {
      Apply(*button, step);
    }
    EXPECT_EQ(log.senders.size(), c.clicks) << c.name;
    for (CPwWidget *sender : log.senders) {
      EXPECT_EQ(sender, button) << c.name;
    }
    EXPECT_EQ(button->IsPressed(), c.pressed) << c.name;
    EXPECT_EQ(button->IsHover(), c.hover) << c.name;
  }
}

TEST_F(Button_Test, ButtonsWantTheCaptureAndAnswerTheirClassIdentifiers) {
  CPwPushButton *const push = Make<CPwPushButton>();
  EXPECT_TRUE(push->WantsCapture());
  EXPECT_TRUE(push->IsKindOf(CPwPushButton::ID_LOW, CPwPushButton::ID_HIGH));
  EXPECT_TRUE(push->IsKindOf(CPwButton::ID_LOW, CPwButton::ID_HIGH));
  EXPECT_TRUE(push->IsKindOf(CPwWidget::ID_LOW, CPwWidget::ID_HIGH));
  EXPECT_FALSE(Make<CPwButton>()->IsKindOf(CPwPushButton::ID_LOW, CPwPushButton::ID_HIGH));
  CPwRadioButton *const radio = Make<CPwRadioButton>();
  EXPECT_TRUE(radio->GetInnerButton().IsKindOf(CPwPushButton::ID_LOW, CPwPushButton::ID_HIGH));
  // A radio button contains a push button but is not a button itself, so code that looks for
  // buttons by class identifier will not match it.
  EXPECT_FALSE(radio->IsKindOf(CPwButton::ID_LOW, CPwButton::ID_HIGH));
}

// Three radio buttons 20 pixels high in a group on an 800 x 600 screen,
// clicked through the application as the player would.
class Radio_Group_Test : public Button_Test {
 protected:
  // Rectangles are fractions of the parent, so the pixel positions are divided by the screen size
  // set here. Radio button i spans 100 to 300 across and starts at 100 + 30 * i down: number 1
  // covers 130 to 150 and has the identifier 11.
  void SetUp() override {
    Button_Test::SetUp();
    Test_Renderer().width = 800;
    Test_Renderer().height = 600;
    group = Make<CPwRadioButtonGroup>();
    CPwApplication::Instance().AddChild(group);
    group->Show(true);
    for (int32_t i = 0; i < 3; ++i) {
      CPwRadioButton *const radio = Make<CPwRadioButton>();
      radio->SetId(10 + i);
      radio->SetRectValues(100.0f / 800.0f, (100.0f + 30.0f * i) / 600.0f, 300.0f / 800.0f,
                           (120.0f + 30.0f * i) / 600.0f);
      radio->SetText(L"Option");
      group->AddChild(radio);
      radio->Show(true);
      radios.push_back(radio);
    }
  }
  // The messages carry no position; the application takes it from the renderer's cursor, which
  // therefore has to be set before the press is sent.
  void Click(const float x, const float y) {
    CPwApplication &application = CPwApplication::Instance();
    Test_Renderer().cursorX = x;
    Test_Renderer().cursorY = y;
    application.OnMessage(CPwApplication::WM_LBUTTONDOWN, LEFT, 0);
    application.OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  }
  // One entry per radio button still in the list, in the order they were added.
  std::vector<bool> Checked() const {
    std::vector<bool> checked;
    for (const CPwRadioButton *radio : radios) {
      checked.push_back(radio->IsChecked());
    }
    return checked;
  }

  CPwRadioButtonGroup *group = nullptr;
  std::vector<CPwRadioButton *> radios;
};

TEST_F(Radio_Group_Test, TheSquareIsAsHighAsTheButtonAndTheLabelFollowsAfterAGap) {
  float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
  radios[1]->GetInnerButton().GetScreenRect(l, t, r, b);
  EXPECT_FLOAT_EQ(l, 100.0f);
  EXPECT_FLOAT_EQ(t, 130.0f);
  EXPECT_FLOAT_EQ(r, 120.0f);
  EXPECT_FLOAT_EQ(b, 150.0f);
  EXPECT_EQ(radios[1]->GetInnerButton().GetId(), CPwRadioButton::INNER_BUTTON_ID);
  radios[1]->GetLabel().GetScreenRect(l, t, r, b);
  // The square ends at 120, so the gap is 5 pixels and the label takes the rest, up to the right
  // edge at 300.
  EXPECT_FLOAT_EQ(l, 125.0f);
  EXPECT_FLOAT_EQ(r, 300.0f);
  EXPECT_EQ(radios[1]->GetLabel().text, L"Option");
}

TEST_F(Radio_Group_Test, ClickingASquareChecksItAlone) {
  // The squares span 100 to 120 across. A y of 135 falls in the second one (130 to 150), and 165
  // in the third (160 to 180).
  Click(105.0f, 135.0f);
  EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false}));
  Click(105.0f, 165.0f);
  EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
  // Clicking the checked one again leaves it checked.
  Click(105.0f, 165.0f);
  EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(group->GetChecked(), radios[2]);
}

TEST_F(Radio_Group_Test, ClickingTheLabelOrTheGapDoesNothing) {
  Click(200.0f, 105.0f);
  // Between the square's right edge at 120 and the label's left edge at 125.
  Click(122.0f, 105.0f);
  EXPECT_EQ(Checked(), (std::vector<bool>{false, false, false}));
}

TEST_F(Radio_Group_Test, ARadioButtonOnItsOwnTogglesAndReportsItsSquaresClickAsItsOwn) {
  // Added to the application instead of the group, so nothing stops a second click from unchecking
  // it. The command sits on the radio button, and the sender it receives must be the radio button
  // too, not the inner button that was actually clicked.
  CPwRadioButton *const single = Make<CPwRadioButton>();
  single->SetRectValues(400.0f / 800.0f, 400.0f / 600.0f, 600.0f / 800.0f, 420.0f / 600.0f);
  CPwApplication::Instance().AddChild(single);
  single->Show(true);
  Click_Log log;
  single->AddCommand(PW_EVENT_CLICK, &log.command);
  Click(405.0f, 405.0f);
  EXPECT_TRUE(single->IsChecked());
  ASSERT_EQ(log.senders.size(), 1u);
  EXPECT_EQ(log.senders[0], single);
  Click(405.0f, 405.0f);
  EXPECT_FALSE(single->IsChecked());
  EXPECT_EQ(log.senders.size(), 2u);
}

TEST_F(Radio_Group_Test, SelectingByIdChecksThatButtonAndAnUnknownIdChangesNothing) {
  group->Select(10);
  EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
  // No button has this identifier, and the current choice must survive the failed lookup.
  group->Select(99);
  EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
  // Selecting the checked button again must not toggle it off, although its square is a push
  // button that flips when clicked.
  group->Select(10);
  EXPECT_EQ(Checked(), (std::vector<bool>{true, false, false}));
  group->Select(12);
  EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true}));
}

TEST_F(Radio_Group_Test, ADestroyedRadioButtonLeavesTheGroup) {
  group->Select(11);
  CPwRadioButton *const gone = radios[1];
  // Taken off the fixture's list because the test destroys it here. The group has to forget it as
  // well: the checked button becomes null, and selecting 11 afterwards finds nothing.
  std::erase(made, gone);
  radios.erase(radios.begin() + 1);
  gone->Destroy();
  EXPECT_EQ(group->GetChecked(), nullptr);
  EXPECT_EQ(group->GetRadioButtons().size(), 2u);
  group->Select(11);
  group->Select(12);
  // The remaining identifiers are 10 and 12, so the second entry is the button selected last.
  EXPECT_EQ(Checked(), (std::vector<bool>{false, true}));
}

TEST_F(Radio_Group_Test, TheGroupCoversItsParentAndIsNeverTheTarget) {
  EXPECT_FLOAT_EQ(group->GetAbsoluteRect().right, 1.0f);
  EXPECT_FLOAT_EQ(group->GetAbsoluteRect().bottom, 1.0f);
  for (int32_t kind = 0; kind < 20; ++kind) {
    EXPECT_FALSE(group->Accepts(kind)) << kind;
  }
  // The point lies inside the group's rectangle but on no radio button. The group refuses every
  // kind tried above, so it does not block clicks meant for whatever else shares its area.
  EXPECT_EQ(CPwApplication::Instance().HitTest(CPwWidget::KIND_LEFT_DOWN, 700, 500), nullptr);
}

TEST_F(Button_Test, EachKindIsDrawnByItsOwnSkinOperation) {
  Recording_Skin skin;
  Draw_context context(nullptr, nullptr);
  CPwButton *const button = Make<CPwButton>();
  CPwPushButton *const push = Make<CPwPushButton>();
  CPwRadioButton *const radio = Make<CPwRadioButton>();
  CPwLabel *const label = Make<CPwLabel>();
  CPwApplication::Instance().AddChild(radio);
  for (CPwWidget *widget : std::vector<CPwWidget *>{button, push, radio, label}) {
    widget->SetSkin(&skin, false);
    widget->Show(true);
    widget->Draw(context);
  }
  // The square of a radio button is drawn by the radio button's operation.
  radio->GetInnerButton().Draw(context);
  EXPECT_EQ(skin.drawn, (std::vector<std::string>{"button", "push button", "radio button", "label"}));
  // The radio button lends its skin to its parts.
  EXPECT_EQ(radio->GetLabel().GetSkin(), &skin);
  // The skin was set on the radio button alone, so both parts must have got it from there.
  EXPECT_EQ(radio->GetInnerButton().GetSkin(), &skin);
}

// A dialog ended from its own button: the command destroys the button
// that reports the click.
class Self_Destroying_Owner {
 public:
  int32_t On_Click(CPwWidget *sender) {
    sender->Destroy();
    // Safe to reach after Destroy, since the counter belongs to the owner and not to the destroyed
    // sender.
    ++clicks;
    return 1;
  }
  TPwCommand<Self_Destroying_Owner> command{this, &Self_Destroying_Owner::On_Click, this};
  int32_t clicks = 0;
};

TEST_F(Button_Test, AButtonDestroyedByItsOwnClickIsNotTouchedAfterwards) {
  Self_Destroying_Owner owner;
  for (const bool push : {false, true}) {
    // Created without Make, because the click destroys the button and TearDown would destroy it
    // again. Both kinds are tried since a push button also changes its pressed state on release;
    // nothing in OnLButtonUp may reach into the button once the click has been reported.
    CPwButton *const button = push ? static_cast<CPwButton *>(new CPwPushButton) : new CPwButton;
    button->AddCommand(PW_EVENT_CLICK, &owner.command);
    button->OnLButtonDown(5, 5, LEFT);
    button->OnLButtonUp(5, 5, 0);
  }
  EXPECT_EQ(owner.clicks, 2);
}

TEST_F(Button_Test, OnlyTheCloseButtonOfItsOwnWindowIsDrawnAsOne) {
  Recording_Skin skin;
  Draw_context context(nullptr, nullptr);
  CPwWindow *const window = Make<CPwWindow>();
  CPwApplication::Instance().AddChild(window);
  CPwButton *const inside = Make<CPwButton>();
  window->AddChild(inside);
  CPwButton *const onFrame = Make<CPwButton>();
  // The qualified call skips any AddChild of the window's own and attaches the button directly to
  // the window, as a plain widget child. Such a button must still be drawn as an ordinary one, so
  // a place on the window is not enough to make a close button.
  window->CPwWidget::AddChild(onFrame);
  CPwButton *const closeButton = window->GetCloseButton();
  // Stops the test here on null, because the loop below dereferences the pointer.
  ASSERT_NE(closeButton, nullptr);
  for (CPwButton *button : {closeButton, inside, onFrame}) {
    button->SetSkin(&skin, false);
    // The face only: the cross the close button adds is not the skin's.
    button->CPwButton::Draw(context);
  }
  EXPECT_EQ(skin.drawn, (std::vector<std::string>{"close button", "button", "button"}));
}

}  // namespace

}  // namespace cpwbutton_test
