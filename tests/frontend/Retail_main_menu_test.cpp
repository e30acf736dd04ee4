/*
 * Runs the game's own application over a fake renderer and walks its main menu: the screens it
 * opens, the Exit question and a join request from the command line. A click sets the renderer's
 * cursor and sends mouse messages to the application, and the front end's menu stack then shows
 * which screen is open. SetUp pops the profile screen, so tests start on the main menu; those
 * about the start itself build a second front end.
 */
#include "Front_End_Fixture.h"

#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailCreditsWindow.h"
#include "frontend/CRetailProfileSelection.h"
#include "frontend/Command_Line.h"
#include "frontend/Retail_browse_multiplayer_games.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_main_menu.h"
#include "frontend/Retail_menu_window.h"
#include "frontend/Retail_multiplayer_menu.h"
#include "frontend/Retail_setup_menu.h"

#include "PelmWindows/CPwLabel.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/DirectPlay_Objects.h"
#include "platform/Registry.h"

#include <string>

namespace retail_main_menu_test {

namespace {

// The game's application on the fake engine, with the front end shown.
class Retail_main_menu_test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application is a single shared instance, so one left by an earlier test must go before a
    // new one is made.
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    app = new CQvApp(settings);
    renderer.onFrame = nullptr;
    app->Init(&renderer);
    frontEnd = new Retail_front_end(nullptr, &settings);
    app->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
    menu = frontEnd->Get_Main_Menu();
    // Past the profile screen, as a chosen profile leaves it.
    front_end_pop_menu(*frontEnd);
  }
  void TearDown() override {
    renderer.onFrame = nullptr;
    frontEnd->Destroy();
    app->Destroy();
    // The command line is shared by the whole process; left set, a join request would carry over
    // into the next test.
    Process_Command_Line() = {};
  }

  // The position reaches the application through the renderer's cursor, as the messages carry 0 in
  // its place. A widget from 100 to 300 across is clicked at 200.
  void Click(const CPwWidget &widget) {
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    widget.GetScreenRect(l, t, r, b);
    renderer.cursorX = (l + r) / 2;
    renderer.cursorY = (t + b) / 2;
    app->OnMessage(CPwApplication::WM_MOUSEMOVE, 0, 0);
    app->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    app->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  }
  // Clicks Exit and answers the question with its first (Yes) or second
  // (No) button.
  void Exit_Answering(int32_t button) {
    // Set before Exit is clicked, because the question is asked and answered while that click is
    // still being handled.
    renderer.onFrame = [this, button](uint32_t) {
      // Clearing the hook destroys this lambda and its captures, so both are copied first. It is
      // cleared before the click so that later frames do not answer again.
      Retail_main_menu_test *const self = this;
      const int32_t pressed = button;
      self->renderer.onFrame = nullptr;
      Retail_dialog &dialog = *self->menu->Get_Exit_Dialog();
      self->questionShown = dialog.IsVisible();
      self->Click(*(pressed == 1 ? dialog.Get_First_Button() : dialog.Get_Second_Button()));
    };
    Click(*menu->Get_Buttons()[4]);
  }
  CPwWindow *Top() const { return frontEnd->Get_Menu_Stack().back(); }

  // Declared before settings, which is built from it.
  platform::Registry store;
  CQvRegistryObj settings{store};
  Fake_Renderer renderer;
  CQvApp *app = nullptr;
  Retail_front_end *frontEnd = nullptr;
  Retail_main_menu *menu = nullptr;
  // Stays false if the hook never ran, so a question that was not asked fails the test.
  bool questionShown = false;
};

TEST_F(Retail_main_menu_test, OpensOnTheProfileScreenOverTheMainMenu) {
  // The fixture's own front end has already lost its profile screen, so a fresh one is looked at.
  Retail_front_end *const fresh = new Retail_front_end(nullptr, &settings);
  app->AddChild(fresh);
  fresh->Show(true);
  ASSERT_EQ(fresh->Get_Menu_Stack().size(), 2u);
  EXPECT_EQ(fresh->Get_Menu_Stack()[0], fresh->Get_Main_Menu());
  EXPECT_EQ(fresh->Get_Menu_Stack()[1], static_cast<CPwWindow *>(fresh->Get_Profile_Selection()));
  EXPECT_TRUE(fresh->Get_Profile_Selection()->IsVisible());
  EXPECT_FALSE(fresh->Get_Main_Menu()->IsVisible());
  // TearDown destroys only the fixture's front end, so this one goes here.
  fresh->Destroy();
}

TEST_F(Retail_main_menu_test, MainMenuHasItsFiveButtonsAndTheVersion) {
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Top(), menu);
  EXPECT_TRUE(menu->IsVisible());
  const wchar_t *const captions[] = {L"MAIN_MENU_SINGLE_PLAYER_BUTTON", L"MAIN_MENU_MULTIPLAYER_BUTTON",
                                     L"MAIN_MENU_SETUP_BUTTON", L"MAIN_MENU_CREDITS_BUTTON",
                                     L"MAIN_MENU_EXIT_BUTTON"};
  ASSERT_EQ(menu->Get_Buttons().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(menu->Get_Buttons()[i]->GetCaption(), std::wstring(L"Missing: ") + captions[i]);
  }
  EXPECT_EQ(frontEnd->Get_Version_Label()->text, L"v0.1");
}

TEST_F(Retail_main_menu_test, EachScreenOpensOverTheMenuAndItsLastButtonGoesBack) {
  // Multiplayer and setup are columns ending in Back; credits offers OK
  // alone.
  Retail_multiplayer_menu &multiplayer = *menu->Get_Multiplayer_Menu();
  Retail_setup_menu &setup = *menu->Get_Setup_Menu();
  CRetailCreditsWindow &credits = *menu->Get_Credits_Window();
  const struct {
    CPwWindow *screen;
    const CPwWidget *leave;
  } cases[] = {
      {&multiplayer, multiplayer.Get_Buttons().back()},
      {&setup, setup.Get_Buttons().back()},
      {&credits, credits.Get_OK_Button()},
  };
  EXPECT_EQ(multiplayer.Get_Title_Label()->text, L"Missing: MULTIPLAYER_MENU_TITLE");
  EXPECT_EQ(setup.Get_Title_Label()->text, L"Missing: SETUP_MENU_TITLE");
  EXPECT_EQ(credits.Get_Title_Label()->text, L"Missing: CREDITS_WINDOW_TITLE");
  EXPECT_FALSE(credits.Get_Cancel_Button()->IsVisible());
  // Button 0 is single player, which is not opened here, so case i belongs to button i + 1: setup,
  // case 1, to button 2.
  for (size_t i = 0; i < 3; ++i) {
    CPwWindow &screen = *cases[i].screen;
    EXPECT_FALSE(screen.IsVisible());
    Click(*menu->Get_Buttons()[i + 1]);
    EXPECT_EQ(Top(), &screen);
    EXPECT_TRUE(screen.IsVisible());
    EXPECT_FALSE(menu->IsVisible());
    Click(*cases[i].leave);
    EXPECT_EQ(Top(), menu);
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_FALSE(screen.IsVisible());
  }
}

// Yes does not quit on the spot: it queues one message, and the application is quitting only once
// OnIdle has run. No queues nothing.
TEST_F(Retail_main_menu_test, ExitNoStaysAndExitYesEndsTheProgramAfterTheFrame) {
  Exit_Answering(2);
  EXPECT_TRUE(questionShown);
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_FALSE(menu->Get_Exit_Dialog()->IsVisible());
  EXPECT_EQ(app->Queued_Message_Count(), 0u);

  Exit_Answering(1);
  EXPECT_EQ(app->Queued_Message_Count(), 1u);
  EXPECT_FALSE(app->IsQuitting());
  app->OnIdle();
  EXPECT_TRUE(app->IsQuitting());
}

// Acted on once per start: backing out of multiplayer shows the main menu,
// whose Exit is then reachable. The joining session is made beforehand
// with no port, so the browser looks nowhere.
TEST_F(Retail_main_menu_test, HostOrJoinOnTheCommandLineGoesOnToMultiplayerOnceOnly) {
  Process_Command_Line().join = true;
  Process_Command_Line().serverAddress = L"127.0.0.1";
  DirectPlay_Settings nowhere;
  nowhere.port = 0;
  Set_DirectPlay_Client(new CDirectPlay8Client(nowhere));
  // Both front ends cover the screen, so the fixture's is hidden to leave the clicks to the fresh
  // one.
  frontEnd->Show(false);
  Retail_front_end *const fresh = new Retail_front_end(nullptr, &settings);
  app->AddChild(fresh);
  fresh->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  fresh->Show(true);
  // Popping the profile screen uncovers the main menu, and from there the join request leads on to
  // the browser.
  front_end_pop_menu(*fresh);
  Retail_main_menu &freshMenu = *fresh->Get_Main_Menu();
  Retail_multiplayer_menu &multiplayer = *freshMenu.Get_Multiplayer_Menu();
  EXPECT_EQ(fresh->Get_Menu_Stack().back(), multiplayer.Get_Browser());
  multiplayer.Get_Browser()->Back(nullptr);
  EXPECT_EQ(fresh->Get_Menu_Stack().back(), &multiplayer);
  Click(*multiplayer.Get_Buttons().back());
  // The join request is still set as the main menu shows again, but it is not followed a second
  // time.
  EXPECT_EQ(fresh->Get_Menu_Stack().back(), &freshMenu);
  EXPECT_TRUE(freshMenu.IsVisible());
  fresh->Destroy();
  Delete_DirectPlay_Client();
}

}  // namespace

}  // namespace retail_main_menu_test
