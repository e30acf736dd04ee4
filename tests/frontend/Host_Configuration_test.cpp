/*
 * Works the host configuration screen with mouse messages, over a fake renderer and a registry of
 * its own. The screen takes its first choices from the settings and the command line, so a test
 * sets those before it calls Open. OK with both names given creates the one DirectPlay server and
 * puts the lobby on the menu stack; the lobby's Back removes both again. Counts are kept without
 * the host: the button "3" is kept as 2 and hosts a session for 3.
 */
#include "tests/PelmWindows/Fake_Renderer.h"

#include "frontend/CLobbyMsgList.h"
#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailMultiplayerServerLobby.h"
#include "frontend/Command_Line.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"
#include "frontend/Retail_multiplayer_game_configuraton_menu.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/Destroy_Widget.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/DirectPlay_Objects.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <string>

namespace host_configuration_test {

namespace {

using Host_Menu = Retail_multiplayer_game_configuraton_menu;

// The front end with the host configuration built over it as the
// multiplayer menu builds it, hosting on a free port.
class Host_Configuration : public ::testing::Test {
 protected:
  // The application and the command line are shared by the whole process, so whatever an earlier
  // test left in them is cleared before the new front end is built.
  void SetUp() override {
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    Process_Command_Line() = {};
    app = new CQvApp(settings);
    app->Init(&renderer);
    frontEnd = new Retail_front_end(nullptr, &settings);
    app->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
  }
  void TearDown() override {
    // The frame hook may hold references to a test's local variables, which are gone by now, so it
    // is dropped before anything else is torn down.
    renderer.onFrame = nullptr;
    Delete_DirectPlay_Server();
    // The multiplayer menu destroys the screen in the game.
    Destroy_Widget(menu);
    frontEnd->Destroy();
    app->Destroy();
    Process_Command_Line() = {};
  }

  // Builds the screen and opens it.
  void Open() {
    menu = new Host_Menu(frontEnd);
    // Stays hidden until it is pushed on the menu stack, after its session settings are in place.
    menu->Show(false);
    frontEnd->AddChild(menu);
    DirectPlay_Settings session;
    // Port 0 lets the system pick a free port, and the loopback address keeps the session on this
    // machine.
    session.port = 0;
    session.bindAddress = "127.0.0.1";
    menu->Set_Session_Settings(session);
    front_end_push_menu(*frontEnd, menu);
  }
  void Name_The_Game() {
    menu->Get_Session_Name_Box()->SetText(L"Lakes");
    menu->Get_Player_Name_Box()->SetText(L"Ann");
  }

  // The button messages carry no position, so the cursor has to be moved over the widget first.
  void Click(const CPwWidget &widget) {
    Move_To(widget);
    app->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    app->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  }
  void Move_To(const CPwWidget &widget) {
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    widget.GetScreenRect(l, t, r, b);
    // The middle of the widget's screen rectangle: edges at 0.2 and 0.4 put the cursor at 0.3.
    renderer.cursorX = (l + r) / 2;
    renderer.cursorY = (t + b) / 2;
    app->OnMessage(CPwApplication::WM_MOUSEMOVE, 0, 0);
  }
  // The captions of the pressed count buttons.
  std::wstring Pressed() const {
    // Captions are joined, so two buttons pressed at once would read "34" and none would read as
    // an empty text; either fails a comparison with one caption.
    std::wstring captions;
    for (int32_t index = 0; index < Host_Menu::COUNT_BUTTONS; ++index) {
      if (menu->Get_Count_Button(index)->IsPressed()) {
        captions += menu->Get_Count_Button(index)->GetCaption();
      }
    }
    return captions;
  }
  CPwWindow *Top() const { return frontEnd->Get_Menu_Stack().back(); }
  int32_t Stored_Max_Players() {
    int32_t value = -1;
    settings.ReadNumber(CQvRegistryObj::NETWORK, "MaxPlayers", value);
    return value;
  }

  // Declared before the settings, which refer to it and so must be destroyed first.
  platform::Registry store;
  CQvRegistryObj settings{store};
  Fake_Renderer renderer;
  CQvApp *app = nullptr;
  Retail_front_end *frontEnd = nullptr;
  Host_Menu *menu = nullptr;
};

// Kept counts from 1 to 7 choose the captions 2 to 8. Anything outside, here 0, 8 and -1, falls
// back to "4".
TEST_F(Host_Configuration, TheKeptCountChoosesItsButtonAndAnyOtherChoosesFourPlayers) {
  const struct {
    int32_t kept;
    const wchar_t *pressed;
  } cases[] = {{2, L"3"}, {1, L"2"}, {7, L"8"}, {0, L"4"}, {8, L"4"}, {-1, L"4"}};
  for (const auto &c : cases) {
    settings.maxPlayers = c.kept;
    Open();
    EXPECT_EQ(Pressed(), c.pressed) << c.kept;
    // Taken off the stack before it is destroyed, so the front end keeps no pointer to a dead
    // screen when the next round opens a new one.
    front_end_pop_menu(*frontEnd);
    Destroy_Widget(menu);
  }
}

TEST_F(Host_Configuration, CountButtonsLatchAndLeavingKeepsTheChoice) {
  Open();
  ASSERT_EQ(Pressed(), L"3");
  // Button indexes start at the caption 2, so index 4 is "6". A second click on it must not
  // release it, as one count has to stay chosen.
  Click(*menu->Get_Count_Button(4));
  EXPECT_EQ(Pressed(), L"6");
  Click(*menu->Get_Count_Button(4));
  EXPECT_EQ(Pressed(), L"6");
  // Held on the chosen count and dragged off before the release.
  Move_To(*menu->Get_Count_Button(4));
  app->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
  Move_To(*menu->Get_Session_Name_Box());
  EXPECT_EQ(Pressed(), L"6");
  app->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  EXPECT_EQ(Pressed(), L"6");
  Click(*menu->Get_Count_Button(0));
  EXPECT_EQ(Pressed(), L"2");

  // Leaving the screen keeps the choices: the count as its caption less one.
  Name_The_Game();
  Click(menu->Get_Dedicated_Button()->GetInnerButton());
  EXPECT_TRUE(menu->Get_Dedicated_Button()->IsChecked());
  Click(*menu->Get_Cancel_Button());
  EXPECT_EQ(Stored_Max_Players(), 1);
  EXPECT_EQ(settings.maxPlayers, 1);
  EXPECT_EQ(settings.dedicated, 1);
  std::wstring name;
  settings.ReadString(CQvRegistryObj::NETWORK, "SessionName", name);
  EXPECT_EQ(name, L"Lakes");
  settings.ReadString(CQvRegistryObj::NETWORK, "PlayerName", name);
  EXPECT_EQ(name, L"Ann");
  // Cancel leaves the screen without ending the program here; only hosting from the command line
  // queues a message for that.
  EXPECT_EQ(app->Queued_Message_Count(), 0u);
}

TEST_F(Host_Configuration, OkHostsForTheChosenCountAndHostingTwiceLeavesOneServerAndAnEmptyLobby) {
  Open();
  Click(*menu->Get_OK_Button());
  EXPECT_EQ(DirectPlay_Server(), nullptr) << "no names, no server";
  EXPECT_EQ(Top(), menu);
  menu->Get_Session_Name_Box()->SetText(L"Lakes");
  Click(*menu->Get_OK_Button());
  EXPECT_EQ(DirectPlay_Server(), nullptr) << "no player name, no server";

  Name_The_Game();
  // The same lobby object serves both rounds, so anything left in it by the first would show in
  // the second.
  CRetailMultiplayerServerLobby &lobby = *menu->Get_Server_Lobby();
  for (int32_t round = 0; round < 2; ++round) {
    testing::internal::CaptureStdout();
    Click(*menu->Get_OK_Button());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("net hosting \"Lakes\" players 3\n"), std::string::npos);
    CDirectPlay8Server *const server = DirectPlay_Server();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->Maximum_Players(), 3);
    EXPECT_EQ(server->Player_Name(), L"Ann");
    EXPECT_EQ(Top(), &lobby);
    EXPECT_EQ(lobby.Get_Players_List()->GetRowCount(), 1) << "the host's own row only";
    EXPECT_TRUE(lobby.Get_Chat_List()->Get_Messages().empty());
    // Leaves a chat line behind, which the second round must no longer find.
    lobby.OnLobbyMessage(L"Ann", L"hello", 1);
    lobby.Back(nullptr);
    EXPECT_EQ(Top(), menu);
    EXPECT_EQ(DirectPlay_Server(), nullptr);
  }
}

TEST_F(Host_Configuration, HostingFromTheCommandLineHidesTheCountsAndAsksBeforeEnding) {
  Process_Command_Line().host = true;
  // One client and the host make a session for 2. The count comes from here and not from the
  // buttons, which are hidden, and the kept dedicated choice is ignored.
  Process_Command_Line().numberOfClients = 1;
  settings.dedicated = 1;
  Open();
  EXPECT_FALSE(menu->Get_Max_Players_Label()->IsVisible());
  for (int32_t index = 0; index < Host_Menu::COUNT_BUTTONS; ++index) {
    EXPECT_FALSE(menu->Get_Count_Button(index)->IsVisible());
  }
  EXPECT_FALSE(menu->Get_Dedicated_Button()->IsChecked());

  // One client: a session for two, and the maps for two offered.
  Name_The_Game();
  testing::internal::CaptureStdout();
  Click(*menu->Get_OK_Button());
  EXPECT_NE(testing::internal::GetCapturedStdout().find("net hosting \"Lakes\" players 2\n"), std::string::npos);
  ASSERT_NE(DirectPlay_Server(), nullptr);
  EXPECT_EQ(DirectPlay_Server()->Maximum_Players(), 2);
  EXPECT_FALSE(DirectPlay_Server()->Is_Dedicated());
  menu->Get_Server_Lobby()->Back(nullptr);
  ASSERT_EQ(Top(), menu);

  // Cancel asks; No stays in the program, Yes ends it after the frame.
  for (const bool yes : {false, true}) {
    bool asked = false;
    // The click on Cancel does not return until the question is answered, so the answer is given
    // from the frame drawn meanwhile.
    renderer.onFrame = [this, yes, &asked](uint32_t) {
      // Clearing the hook ends this lambda: its captures are copied first.
      auto *const self = this;
      bool &shown = asked;
      const bool first = yes;
      self->renderer.onFrame = nullptr;
      Retail_dialog &dialog = *self->menu->Get_Exit_Dialog();
      shown = dialog.IsVisible();
      self->Click(*(first ? dialog.Get_First_Button() : dialog.Get_Second_Button()));
    };
    // Opened again only if the round before took the screen off the stack.
    if (Top() != menu) {
      front_end_push_menu(*frontEnd, menu);
    }
    Click(*menu->Get_Cancel_Button());
    EXPECT_TRUE(asked);
    EXPECT_EQ(app->Queued_Message_Count(), yes ? 1u : 0u);
  }
  // The number of clients is what gets stored, in the same form as a count chosen by button.
  EXPECT_EQ(Stored_Max_Players(), 1);
}

}  // namespace

}  // namespace host_configuration_test
