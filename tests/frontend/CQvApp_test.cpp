#include "frontend/CQvApp.h"

#include "frontend/CQvRegistryObj.h"
#include "platform/Registry.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/PelmWindows/Test_Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the game work the queue asks for instead of doing it.
class Recording_App : public CQvApp {
 public:
  explicit Recording_App(CQvRegistryObj &settings) : CQvApp(settings) {}

  void EndGame() override {
    calls.push_back(L"end");
    CQvApp::EndGame();
  }
  void StartSinglePlayerGame(const std::wstring &path) override {
    calls.push_back(L"start " + path);
    // A message posted while one is carried out joins the same drain.
    if (postWhileStarting) {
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
    app->PostAppMessage(CQvApp::APP_START_SINGLE_PLAYER_GAME, reinterpret_cast<uintptr_t>(path->c_str()), 0);
  }
  EXPECT_TRUE(app->calls.empty()) << "posting never runs the work";
  app->postWhileStarting = true;
  app->OnIdle();
  const std::vector<std::wstring> expected = {L"end", L"start Save_Games\\Basic Economy.lvl", L"end"};
  EXPECT_EQ(expected, app->calls);
  EXPECT_EQ(0u, app->Queued_Message_Count());
  EXPECT_FALSE(app->IsQuitting());
}

TEST_F(App_Queue, End_And_Quit_Without_A_Game_Ends_The_Main_Loop) {
  app->SetGameRunning(true);
  app->PostAppMessage(CQvApp::APP_END_GAME_AND_QUIT, 0, 0);
  app->OnIdle();
  EXPECT_TRUE(app->IsQuitting());
  EXPECT_FALSE(app->IsGameRunning());
  EXPECT_EQ(std::vector<std::wstring>{L"end"}, app->calls);
}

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
  EXPECT_EQ((std::vector<std::string>{"focus", "key 65,0"}), widget->calls);
  widget->Destroy();
}

}  // namespace
