/*
 * Drives the application object through its message queue, its idle step and its window messages,
 * and checks what each leads to. A subclass logs the end and start of games as strings, so a test
 * can compare both which work ran and in what order. Posted work runs when OnIdle is called, while
 * window messages go straight in through OnMessage. Tests that use widgets or a game window call
 * Init with the fake renderer first. The tick source and the client clock outlive a single test,
 * so the tests that change them put them back.
 */
#include "frontend/CQvApp.h"

#include "clientserver/Client.h"
#include "clientserver/Client_World.h"
#include "clientserver/Time_Manager.h"
#include "frontend/CQvRegistryObj.h"
#include "interface/Game.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Title_Music.h"
#include "platform/Registry.h"
#include "platform/Tick_Count.h"
#include "tests/frontend/Fake_Sound_Manager.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/PelmWindows/Test_Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace cqvapp_test {

namespace {

// Records the game work the queue asks for instead of doing it.
class Recording_App : public CQvApp {
 public:
  explicit Recording_App(CQvRegistryObj &settings) : CQvApp(settings) {}

  // The base still runs because later tests look at its real effects, such as the game window
  // being gone.
  void EndGame() override {
    calls.push_back(L"end");
    CQvApp::EndGame();
  }
  // The base is not called, so no level has to exist. The logged path shows what the queued
  // message carried.
  void StartSinglePlayerGame(const std::wstring &path) override {
    calls.push_back(L"start " + path);
    // A message posted while one is carried out joins the same drain.
    if (postWhileStarting) {
      // Cleared before posting, so a second start would not post another end.
      postWhileStarting = false;
      PostAppMessage(APP_END_GAME, 0, 0);
    }
  }

  std::vector<std::wstring> calls;
  bool postWhileStarting = false;
};

class App_Queue : public ::testing::Test {
 protected:
  App_Queue() : settings(store), app(new Recording_App(settings)) {}
  // Destroy runs in the destructor body, while settings and store still exist; members are
  // destroyed only after the body, in reverse order.
  ~App_Queue() override { app->Destroy(); }

  platform::Registry store;
  CQvRegistryObj settings;
  Recording_App *app;
};

TEST_F(App_Queue, End_Then_Start_Posted_In_One_Frame_Run_In_One_Drain_In_Order) {
  {
    // The poster's buffer is gone before the drain: the message has its copy.
    auto path = std::make_unique<std::wstring>(L"Save_Games\\Basic Economy.lvl");
    app->PostAppMessage(CQvApp::APP_END_GAME, 0, 0);
    // The message argument is a bare address, and the string behind it is freed at the closing
    // brace below, before OnIdle reads the message.
    app->PostAppMessage(CQvApp::APP_START_SINGLE_PLAYER_GAME, reinterpret_cast<uintptr_t>(path->c_str()), 0);
  }
  EXPECT_TRUE(app->calls.empty()) << "posting never runs the work";
  app->postWhileStarting = true;
  app->OnIdle();
  // The first two entries are the posted messages in posting order. The last "end" is the one
  // posted from inside the start, so a single OnIdle must keep going until the queue is empty.
  const std::vector<std::wstring> expected = {L"end", L"start Save_Games\\Basic Economy.lvl", L"end"};
  EXPECT_EQ(expected, app->calls);
  EXPECT_EQ(0u, app->Queued_Message_Count());
  EXPECT_FALSE(app->IsQuitting());
}

// The running flag is set first so that its clearing can be seen. EndGame is still called once,
// although there is no game window to remove.
TEST_F(App_Queue, End_And_Quit_Without_A_Game_Ends_The_Main_Loop) {
  app->SetGameRunning(true);
  app->PostAppMessage(CQvApp::APP_END_GAME_AND_QUIT, 0, 0);
  app->OnIdle();
  EXPECT_TRUE(app->IsQuitting());
  EXPECT_FALSE(app->IsGameRunning());
  EXPECT_EQ(std::vector<std::wstring>{L"end"}, app->calls);
}

// Both messages must leave the queue even though they cause no work; one left behind would show in
// the count.
TEST_F(App_Queue, Unknown_Codes_And_A_Save_Without_A_Server_Do_Nothing) {
  app->PostAppMessage(CQvApp::APP_CREATE_SAVE_WRITER, 0, 0);
  app->PostAppMessage(12345, 0, 0);
  app->OnIdle();
  EXPECT_TRUE(app->calls.empty());
  EXPECT_EQ(0u, app->Queued_Message_Count());
  EXPECT_FALSE(app->IsQuitting());
}

TEST_F(App_Queue, The_Alt_Key_Never_Reaches_The_Widgets) {
  app->Init(&Test_Renderer());
  Recording_Widget *const widget = new Recording_Widget;
  app->AddChild(widget);
  widget->Show(true);
  app->SetFocus(widget);
  app->OnMessage(CPwApplication::WM_KEYDOWN, CQvApp::VK_MENU, 0);
  app->OnMessage(CPwApplication::WM_KEYDOWN, 'A', 0);
  // Focus logs the first entry and 'A' (65) the second. An Alt key that got through would stand
  // between them.
  EXPECT_EQ((std::vector<std::string>{"focus", "key 65,0"}), widget->calls);
  widget->Destroy();
}

// A tick source that stands still makes the choice of track repeatable: the test gets the expected
// name from Choose_Track(0).
uint32_t Tick_Zero() { return 0; }

TEST_F(App_Queue, The_Visible_Front_End_And_A_Loading_Game_Keep_Music_Playing_While_Music_Is_On) {
  const platform::Tick_Source previous = platform::Set_Tick_Source(Tick_Zero);
  Fake_Sound_Manager sound;
  app->Init(&Test_Renderer());
  ASSERT_NE(app->GetFrontEnd(), nullptr);
  // Init may already have touched the sound, so the music is stopped and the log emptied to start
  // from silence.
  sound.Stop_Music();
  sound.log.clear();
  const std::string drawn = std::string("play ") + Title_Music::Choose_Track(0);

  app->OnIdle();
  app->OnIdle();
  EXPECT_EQ((std::vector<std::string>{drawn, "update"}), sound.log) << "silence starts a track, a track is polled";

  sound.log.clear();
  sound.Stop_Music();
  settings.playMusic = 0;
  app->OnIdle();
  // With the in-game flag set, the switched-off music setting is all that keeps ServiceDuringLoad
  // silent here.
  app->SetInGameMusic(true);
  app->ServiceDuringLoad();
  settings.playMusic = 1;
  // Now music is on but the front end is hidden, so OnIdle has to stay silent although the in-game
  // flag is still set.
  app->GetFrontEnd()->Show(false);
  app->OnIdle();
  EXPECT_TRUE(sound.log.empty()) << "music off, or no front end to show";

  app->ServiceDuringLoad();
  app->SetInGameMusic(false);
  // The track is playing by now, so a call that ignored the cleared flag would add an "update" to
  // the log.
  app->ServiceDuringLoad();
  EXPECT_EQ((std::vector<std::string>{drawn}), sound.log) << "only while the in-game music flag is set";
  platform::Set_Tick_Source(previous);
}

// A client with nothing to show: enough for the loading gate.
class Empty_Client_World : public Client_World {
 public:
  void Update_Level() override {}
  void Update_Sinking_Corpses() override {}
  void Update_Schematics() override {}
  void Update_Minimap_Markers() override {}
  void Update_Players() override {}
};

// The first request wins: while A is pending, the request for B returns false and its path is
// dropped. Neither call runs anything itself. OnIdle ends the game, removes its window and starts
// A, and a further OnIdle adds no third entry.
TEST_F(App_Queue, A_Restart_Asked_Twice_Starts_Once_After_The_Game_Window_Is_Gone) {
  app->Init(&Test_Renderer());
  app->CreateGameWindow();
  ASSERT_NE(app->GetGameWindow(), nullptr);
  EXPECT_TRUE(app->RestartLevel(L"Save_Games\\A.lvl"));
  EXPECT_FALSE(app->RestartLevel(L"Save_Games\\B.lvl"));
  EXPECT_TRUE(app->calls.empty());
  app->OnIdle();
  EXPECT_EQ((std::vector<std::wstring>{L"end", L"start Save_Games\\A.lvl"}), app->calls);
  EXPECT_EQ(app->GetGameWindow(), nullptr);
  EXPECT_FALSE(app->Is_Restart_Pending());
  app->OnIdle();
  EXPECT_EQ(app->calls.size(), 2u) << "once";
}

TEST_F(App_Queue, End_And_Quit_In_A_Game_Removes_The_Game_Window_And_Ends_The_Loop) {
  app->Init(&Test_Renderer());
  app->CreateGameWindow();
  app->SetGameRunning(true);
  // Hidden as it would be during a game, so the last check proves that ending the game shows it
  // again.
  app->GetFrontEnd()->Show(false);
  app->PostAppMessage(CQvApp::APP_END_GAME_AND_QUIT, 0, 0);
  app->OnIdle();
  EXPECT_EQ(app->GetGameWindow(), nullptr);
  EXPECT_FALSE(app->IsGameRunning());
  EXPECT_TRUE(app->IsQuitting());
  EXPECT_TRUE(app->GetFrontEnd()->IsVisible());
}

// The same EndGame call is made twice, and only the window differs: without one the client's
// interface is left alone, with one it is disabled, but not hard disabled.
TEST_F(App_Queue, Ending_A_Game_Disables_Its_Interface_Before_The_Window_Goes) {
  app->Init(&Test_Renderer());
  Empty_Client_World world;
  Client client(world);
  app->EndGame();
  EXPECT_FALSE(client.Is_Game_Interface_Disabled()) << "no game window";
  app->CreateGameWindow();
  app->EndGame();
  EXPECT_EQ(app->GetGameWindow(), nullptr);
  EXPECT_TRUE(client.Is_Game_Interface_Disabled());
  EXPECT_FALSE(client.Is_Game_Interface_Hard_Disabled());
}

// A game counts as loading while a client exists, its clock is not paused and the game is not
// marked as running. Each key below changes one of these conditions.
TEST_F(App_Queue, Input_Waits_Only_While_A_Game_Loads) {
  app->Init(&Test_Renderer());
  Recording_Widget *const widget = new Recording_Widget;
  app->AddChild(widget);
  widget->Show(true);
  app->SetFocus(widget);
  widget->calls.clear();
  Empty_Client_World world;
  {
    Client client(world);
    app->OnMessage(CPwApplication::WM_KEYDOWN, 'A', 0);
    EXPECT_TRUE(widget->calls.empty()) << "loading";
    Time_Manager::Client_Clock().Pause();
    app->OnMessage(CPwApplication::WM_KEYDOWN, 'B', 0);
    Time_Manager::Client_Clock().Resume();
    app->SetGameRunning(true);
    app->OnMessage(CPwApplication::WM_KEYDOWN, 'C', 0);
    // Back to the loading state, so that WM_DESTROY is tested while keys are still held off.
    app->SetGameRunning(false);
    // Closing the window is no input: a loading game still lets the run end.
    app->OnMessage(CPwApplication::WM_DESTROY, 0, 0);
    EXPECT_TRUE(app->IsQuitting());
  }
  app->OnMessage(CPwApplication::WM_KEYDOWN, 'D', 0);
  // 'A' (65) is missing: a key pressed during loading is dropped, not delivered later. 'D' gets
  // through because the client was destroyed at the end of the block.
  EXPECT_EQ((std::vector<std::string>{"key 66,0", "key 67,0", "key 68,0"}), widget->calls);
  widget->Destroy();
}

TEST_F(App_Queue, Escape_Over_A_Shown_Game_Ends_The_Innermost_Modal_Loop_Without_Reaching_The_Widgets) {
  app->Init(&Test_Renderer());
  app->CreateGameWindow();
  app->GetGameWindow()->Show(true);
  Recording_Widget *const dialog = new Recording_Widget;
  // The hook supplies the key from inside the modal loop. RunModal returns only once that loop
  // ends, so getting past the call is itself part of the check.
  app->SetInputHook([this] { app->OnMessage(CPwApplication::WM_KEYDOWN, CQvApp::VK_ESCAPE, 0); });
  app->RunModal(dialog, false);
  app->SetInputHook({});
  EXPECT_TRUE(std::find(dialog->calls.begin(), dialog->calls.end(), "key 27,0") == dialog->calls.end());
  EXPECT_FALSE(app->IsQuitting());
  dialog->Destroy();
}

}  // namespace

}  // namespace cqvapp_test
