/*
 * Drives the retail front end's button menus, menu windows and modal dialogs with simulated mouse
 * input and checks where things stand, when commands run and which screen is on top. Menus are
 * added to one front end and pushed on its menu stack, and the fixture destroys them when a test
 * ends. Dialogs need no front end: a frame hook set before DoModal answers them from inside the
 * modal loop. Expected rectangles count from the centre, so a negative left or top lies left of or
 * above it.
 */
#include "Front_End_Fixture.h"

#include "frontend/Retail_button.h"
#include "frontend/Retail_button_menu.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_menu_window.h"

#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/TPwCommand.h"

#include <string>
#include <vector>

namespace retail_framework_test {

namespace {

// A screen whose OK answers what the test says and which counts its
// cancels.
class Test_Menu_Window : public Retail_menu_window {
 public:
  explicit Test_Menu_Window(Retail_front_end *frontEnd) : Retail_menu_window(frontEnd, L"Title") {}
  int32_t OK() override {
    ++oks;
    return okAnswer;
  }
  void Cancel() override { ++cancels; }

  // With 0 a click on OK leaves the window open; a test sets 1 to let it be popped.
  int32_t okAnswer = 0;
  int32_t oks = 0;
  int32_t cancels = 0;
};

class Test_Button_Menu : public Retail_button_menu {
 public:
  explicit Test_Button_Menu(Retail_front_end *frontEnd) : Retail_button_menu(frontEnd) {}
};

// Counts the clicks a command receives.
struct Click_Counter {
  int32_t Count(CPwWidget *) { return ++clicks; }
  int32_t clicks = 0;
};

class Retail_framework : public Front_End_Fixture {
 protected:
  void SetUp() override {
    Front_End_Fixture::SetUp();
    frontEnd = new Retail_front_end;
    application->AddChild(frontEnd);
    frontEnd->Show(true);
  }
  // Menus are destroyed before the front end they were added to, and the base is torn down last
  // because the widgets hang from its application.
  void TearDown() override {
    for (CPwWidget *widget : made) {
      widget->Destroy();
    }
    frontEnd->Destroy();
    Front_End_Fixture::TearDown();
  }
  // Makes a menu the front end's child and notes it for TearDown. It is not on the menu stack yet:
  // the test pushes it itself.
  template <class Menu>
  Menu *Add_Menu() {
    Menu *const menu = new Menu(frontEnd);
    made.push_back(menu);
    frontEnd->AddChild(menu);
    return menu;
  }

  Retail_front_end *frontEnd = nullptr;
  std::vector<CPwWidget *> made;
};

// Buttons are 35 high and stand 51 apart from -121 down, except the last, which drops 16 further.
// Of five, the fifth would stand at -121 + 4 * 51 = 83 and so stands at 99; a lone button is
// itself the last, hence -121 + 16 = -105.
TEST_F(Retail_framework, ButtonMenuStandsItsLastButtonApart) {
  const struct {
    size_t count;
    std::vector<int32_t> tops;
  } cases[] = {
      {5, {-121, -70, -19, 32, 99}},
      {1, {-105}},
      {2, {-121, -54}},
  };
  for (const auto &c : cases) {
    Test_Button_Menu *const menu = Add_Menu<Test_Button_Menu>();
    front_end_push_menu(*frontEnd, menu);
    menu->Build(L"Menu", std::vector<Retail_button_menu_item>(c.count, {L"Item", nullptr, true}));
    ASSERT_EQ(menu->Get_Buttons().size(), c.count);
    for (size_t i = 0; i < c.count; ++i) {
      const Edges edges = From_Centre(*menu->Get_Buttons()[i]);
      EXPECT_EQ(edges, (Edges{-141, c.tops[i], 141, c.tops[i] + 35})) << c.count << " items, button " << i;
    }
    EXPECT_EQ(From_Centre(*menu->Get_Title_Label()), (Edges{-240, -200, 240, -167}));
    // Popped so that the next case starts from the same stack; the widget itself lives until
    // TearDown.
    front_end_pop_menu(*frontEnd);
  }
}

// Both items share one command, so a click let through by the disabled one would show in the
// count.
TEST_F(Retail_framework, DisabledItemNeitherPressesNorRunsItsCommandAndDrawsFlat) {
  Click_Counter counter;
  TPwCommand<Click_Counter> command(&counter, &Click_Counter::Count, &counter);
  Test_Button_Menu *const menu = Add_Menu<Test_Button_Menu>();
  front_end_push_menu(*frontEnd, menu);
  menu->Build(L"Menu", {{L"On", &command, true}, {L"Off", &command, false}});
  Retail_button &enabled = *menu->Get_Buttons()[0];
  Retail_button &disabled = *menu->Get_Buttons()[1];
  EXPECT_EQ(enabled.GetMode(), 1);
  EXPECT_EQ(disabled.GetMode(), 0);

  Click(disabled);
  EXPECT_EQ(counter.clicks, 0);
  // Only the press is sent, so the pressed state can be looked at before a release could clear it.
  disabled.OnLButtonDown(0, 0, CPwWidget::KEY_FLAG_LEFT);
  EXPECT_FALSE(disabled.IsPressed());

  Click(enabled);
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_FALSE(enabled.IsPressed());
}

TEST_F(Retail_framework, ButtonRunsItsCommandOnlyForAPressThatBeganOnIt) {
  Click_Counter counter;
  TPwCommand<Click_Counter> command(&counter, &Click_Counter::Count, &counter);
  Test_Button_Menu *const menu = Add_Menu<Test_Button_Menu>();
  front_end_push_menu(*frontEnd, menu);
  menu->Build(L"Menu", {{L"One", &command, true}});
  Retail_button &button = *menu->Get_Buttons()[0];

  button.OnLButtonUp(0, 0, 0);  // released here, pressed elsewhere
  EXPECT_EQ(counter.clicks, 0);
  button.OnLButtonDown(0, 0, CPwWidget::KEY_FLAG_LEFT);
  // Leaving the button drops the press, so the release after it counts as one that began
  // elsewhere.
  button.OnMouseLeave(0, 0);
  button.OnLButtonUp(0, 0, 0);
  EXPECT_EQ(counter.clicks, 0);
  button.OnRButtonDown(0, 0, CPwWidget::KEY_FLAG_RIGHT);
  button.OnRButtonUp(0, 0, 0);
  EXPECT_EQ(counter.clicks, 0);
  button.OnLButtonDown(0, 0, CPwWidget::KEY_FLAG_LEFT);
  EXPECT_TRUE(button.IsPressed());
  button.OnLButtonUp(0, 0, 0);
  EXPECT_EQ(counter.clicks, 1);
}

// The lower window is there to be uncovered: pushing hides the screen below, popping shows it
// again.
TEST_F(Retail_framework, MenuWindowCancelRunsCancelAndPopsAndOkPopsOnlyWhenTheScreenAgrees) {
  Test_Menu_Window *const below = Add_Menu<Test_Menu_Window>();
  Test_Menu_Window *const window = Add_Menu<Test_Menu_Window>();
  front_end_push_menu(*frontEnd, below);
  front_end_push_menu(*frontEnd, window);
  EXPECT_FALSE(below->IsVisible());
  EXPECT_EQ(From_Centre(*window), (Edges{-310, -230, 310, 230}));
  EXPECT_EQ(From_Centre(*window->Get_OK_Button()), (Edges{-155, 185, -5, 220}));
  EXPECT_EQ(From_Centre(*window->Get_Cancel_Button()), (Edges{5, 185, 155, 220}));

  Click(*window->Get_OK_Button());
  EXPECT_EQ(window->oks, 1);
  EXPECT_EQ(frontEnd->Get_Menu_Stack().back(), window);

  window->okAnswer = 1;
  Click(*window->Get_OK_Button());
  EXPECT_EQ(frontEnd->Get_Menu_Stack().back(), below);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_TRUE(below->IsVisible());
  EXPECT_EQ(window->cancels, 0);

  // Popping only hid the window, so the same object can be pushed a second time.
  front_end_push_menu(*frontEnd, window);
  Click(*window->Get_Cancel_Button());
  EXPECT_EQ(window->cancels, 1);
  EXPECT_EQ(frontEnd->Get_Menu_Stack().back(), below);
  EXPECT_TRUE(below->IsVisible());
}

TEST_F(Retail_framework, HidingOneMenuWindowButtonCentresTheOther) {
  Test_Menu_Window *const window = Add_Menu<Test_Menu_Window>();
  front_end_push_menu(*frontEnd, window);
  window->Show_OK_Button(false);
  EXPECT_FALSE(window->Get_OK_Button()->IsVisible());
  EXPECT_EQ(From_Centre(*window->Get_Cancel_Button()), (Edges{-80, 185, 80, 220}));
  // Cancel stays centred and 160 wide when OK returns; it is not moved back to 5 .. 155.
  window->Show_OK_Button(true);
  EXPECT_EQ(From_Centre(*window->Get_Cancel_Button()), (Edges{-80, 185, 80, 220}));
  window->Show_Cancel_Button(false);
  EXPECT_EQ(From_Centre(*window->Get_OK_Button()), (Edges{-80, 185, 80, 220}));
}

class Retail_framework_dialog : public Front_End_Fixture {
 protected:
  void TearDown() override {
    for (Retail_dialog *dialog : made) {
      dialog->Destroy();
    }
    Front_End_Fixture::TearDown();
  }
  Retail_dialog *Make(int32_t kind) {
    made.push_back(new Retail_dialog(kind, L"Sure?"));
    return made.back();
  }
  // Runs the dialog, pressing the button (1 or 2; 0 ends the loop without
  // one) on its first frame.
  int32_t Run(Retail_dialog &dialog, int32_t button) {
    // Set before DoModal, which does not return until its loop has ended, so the answer has to
    // come from within a frame.
    renderer->onFrame = [this, &dialog, button](uint32_t) {
      // Once only; clearing the hook ends this lambda, so its captures are
      // copied first.
      Retail_framework_dialog *const self = this;
      Retail_dialog &answered = dialog;
      const int32_t pressed = button;
      self->renderer->onFrame = nullptr;
      // Placed only while shown: the loop takes the dialog off the screen.
      self->shown = {From_Centre(answered), From_Centre(*answered.Get_First_Button()),
                     answered.Get_Second_Button() != nullptr ? From_Centre(*answered.Get_Second_Button()) : Edges{}};
      // Ends the loop with no button clicked, so DoModal returns whatever result the dialog
      // already held.
      if (pressed == 0) {
        self->application->EndModal();
        return;
      }
      self->Click(*(pressed == 1 ? answered.Get_First_Button() : answered.Get_Second_Button()));
    };
    return dialog.DoModal();
  }
  std::vector<Retail_dialog *> made;
  struct {
    Edges dialog;
    Edges first;
    Edges second;
  } shown{};
};

// The runs with 0 click nothing and return the former answer: 1 after the first button, 0 after
// the second. A dialog not yet answered returns 0.
TEST_F(Retail_framework_dialog, DoModalKeepsTheResultOfItsLastAnswer) {
  Retail_dialog &dialog = *Make(Retail_dialog::KIND_YES_NO);
  EXPECT_EQ(Run(dialog, 1), 1);
  EXPECT_EQ(Run(dialog, 0), 1);
  EXPECT_EQ(Run(dialog, 2), 0);
  EXPECT_EQ(Run(dialog, 0), 0);
  EXPECT_EQ(Run(*Make(Retail_dialog::KIND_YES_NO), 0), 0);
  EXPECT_FALSE(dialog.IsVisible());
}

// The captions show which text key each button asks for. Two buttons are 150 wide with 24 between
// them, -162 .. -12 and 12 .. 162; a lone one is centred at -75 .. 75. Kind 7 matches none of the
// three above it and still gets one button, with an empty caption, that answers 1.
TEST_F(Retail_framework_dialog, KindsGiveTheirButtonsInTheirPlaces) {
  const struct {
    int32_t kind;
    const wchar_t *first;
    const wchar_t *second;
  } cases[] = {
      {Retail_dialog::KIND_YES_NO, L"Missing: DIALOG_YES_BUTTON", L"Missing: DIALOG_NO_BUTTON"},
      {Retail_dialog::KIND_OK_CANCEL, L"Missing: DIALOG_OK_BUTTON", L"Missing: DIALOG_CANCEL_BUTTON"},
      {Retail_dialog::KIND_OK, L"Missing: DIALOG_OK_BUTTON", nullptr},
      {7, L"", nullptr},
  };
  for (const auto &c : cases) {
    Retail_dialog &dialog = *Make(c.kind);
    EXPECT_EQ(Run(dialog, 1), 1) << c.kind;
    EXPECT_EQ(shown.dialog, (Edges{-200, -95, 200, 95}));
    EXPECT_EQ(dialog.Get_First_Button()->GetCaption(), c.first);
    if (c.second == nullptr) {
      EXPECT_EQ(dialog.Get_Second_Button(), nullptr);
      EXPECT_EQ(shown.first, (Edges{-75, 35, 75, 70})) << c.kind;
    } else {
      EXPECT_EQ(dialog.Get_Second_Button()->GetCaption(), c.second);
      EXPECT_EQ(shown.first, (Edges{-162, 35, -12, 70}));
      EXPECT_EQ(shown.second, (Edges{12, 35, 162, 70}));
    }
  }
}

}  // namespace

}  // namespace retail_framework_test
