#include "frontend/CQvApp.h"

#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "frontend/CQvRegistryObj.h"
#include "gameset/Game_Set.h"
#include "core/CStringTable.h"
#include "frontend/Retail_fonts.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Title_Music.h"
#include "platform/Tick_Count.h"
#include "sound/Sound_Manager.h"

#include <cstdio>
#include <cstdlib>

namespace {

CQvApp *theApp = nullptr;

constexpr const char *FIRST_TITLE_TRACK = "quellvane game set\\sounds\\music\\title_version_2.mp2";

}  // namespace

CQvApp &CQvApp::GetApp() {
  if (theApp == nullptr) {
    theApp = new CQvApp;
  }
  return *theApp;
}

CQvApp::CQvApp() : CQvApp(CQvRegistryObj::Get()) {}

CQvApp::CQvApp(CQvRegistryObj &settings_) : settings(settings_) {
  if (theApp == nullptr) {
    theApp = this;
  }
}

CQvApp::~CQvApp() {
  if (theApp == this) {
    theApp = nullptr;
  }
}

void CQvApp::PostAppMessage(const int32_t code, const uintptr_t first, const uintptr_t second) {
  App_Message message{code, first, second, std::wstring()};
  if (code == APP_START_SINGLE_PLAYER_GAME && first != 0) {
    message.path = reinterpret_cast<const wchar_t *>(first);
  }
  queue.push_back(std::move(message));
}

void CQvApp::FadeOutMusic() {
  inGameMusic = false;
  if (Sound_Manager *const manager = Sound_Manager::Instance()) {
    manager->Fade_Out_Music();
  }
}

void CQvApp::EndGame() { gameRunning = false; }

bool CQvApp::RestartLevel(const std::wstring &path) {
  if (restartPending) {
    return false;
  }
  restartPending = true;
  restartFile = path;
  PostAppMessage(APP_END_GAME, 0, 0);
  return true;
}

void CQvApp::StartSinglePlayerGame(const std::wstring &) {}

void CQvApp::StartNetworkGameAsHost(uintptr_t) {}

void CQvApp::StartNetworkGameAsClient(uintptr_t) {}

uint32_t CQvApp::GetCurrentTime() { return platform::GetTickCount(); }

// Messages posted while one is carried out join this same drain.
void CQvApp::Drain_Messages() {
  while (!queue.empty()) {
    const App_Message message = std::move(queue.front());
    queue.pop_front();
    Carry_Out(message);
  }
}

void CQvApp::Carry_Out(const App_Message &message) {
  switch (message.code) {
    case APP_END_GAME:
      EndGame();
      break;
    case APP_START_SINGLE_PLAYER_GAME:
      StartSinglePlayerGame(message.path);
      break;
    case APP_CREATE_SAVE_WRITER:
      // The server asked for this when it started a save; without a server
      // there is nothing to save.
      if (Server *const server = Server::Instance()) {
        server->Begin_Save();
      }
      break;
    case APP_HOST_NETWORK_GAME:
      StartNetworkGameAsHost(message.first);
      break;
    case APP_JOIN_NETWORK_GAME:
      StartNetworkGameAsClient(message.first);
      break;
    case APP_END_GAME_AND_QUIT:
      EndGame();
      Quit();
      break;
    default:
      break;
  }
}

void CQvApp::OnIdle() {
  Drain_Messages();
  Server *const server = Server::Instance();
  Client *const client = Client::Instance();
  if (server != nullptr) {
    server->Update();
  }
  if (client != nullptr) {
    client->Update();
  }
  if (server != nullptr) {
    server->Flush();
  }
  if (client != nullptr) {
    client->Send();
  }
  if (frontEnd != nullptr && frontEnd->IsVisible()) {
    Keep_Music_Playing();
  }
  CPwApplication::OnIdle();
}

void CQvApp::ServiceDuringLoad() {
  if (inGameMusic) {
    Keep_Music_Playing();
  }
  CPwApplication::RedrawNow();
}

void CQvApp::Keep_Music_Playing() {
  Sound_Manager *const manager = Sound_Manager::Instance();
  if (settings.playMusic != 0 && manager != nullptr) {
    Title_Music::Keep_Playing(*manager, platform::GetTickCount());
  }
}

bool CQvApp::OnMessage(const uint32_t message, const uint32_t wParam, const uint32_t lParam) {
  // Alt never reaches the widgets: the game has no menu bar for it to open.
  if (IsInitialised() && message == WM_KEYDOWN && wParam == VK_MENU) {
    return false;
  }
  // A game that is still loading takes no input.
  if (Client::Instance() != nullptr && !gameRunning) {
    return false;
  }
  return CPwApplication::OnMessage(message, wParam, lParam);
}

void CQvApp::InitFrontEnd(CPwRenderer *renderer, Game_interface *engine) {
  CPwApplication::Init(renderer);
  Layout();
  if (settings.playMusic != 0) {
    if (Sound_Manager *const manager = Sound_Manager::Instance()) {
      manager->Play_Music_File(FIRST_TITLE_TRACK, 0);
    }
  }
  frontEnd = new Retail_front_end(engine);
  frontEnd->SetId(FRONT_END_ID);
  frontEnd->SetName("Retail Main Menu");

  CPwSkin *const gameSkin = CPwSkinManager::Instance().Register<CQuellvaneSkin>();
  SetMessageBoxSkin(gameSkin);
  SetTooltipSkin(gameSkin);
  Set_Message_Box_Font(Retail_fonts::morpheus_20);
  CStringTable &strings = Global_String_Table();
  SetMessageBoxTexts(strings.Lookup(L"DIALOG_OK_BUTTON"), strings.Lookup(L"DIALOG_CANCEL_BUTTON"),
                     strings.Lookup(L"DIALOG_YES_BUTTON"), strings.Lookup(L"DIALOG_NO_BUTTON"));
  SetTooltipFont(Retail_fonts::morpheus_15);

  loadingScreen = new CPwWindow;
  loadingScreen->SetId(LOADING_SCREEN_ID);
  loadingScreen->SetName("loading screen");
  loadingScreen->SetTitleBar(false);
  loadingScreen->ShowCloseButton(false);
  char background[64];
  std::snprintf(background, sizeof background, "interface\\loading screen %d.tga",
                std::rand() % LOADING_SCREEN_COUNT + 1);
  loadingScreen->SetBackground(background);

  AddChild(frontEnd);
  frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  frontEnd->Show(true);
  AddChild(loadingScreen);
  loadingScreen->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
}

void CQvApp::Shutdown() {
  queue.clear();
  if (frontEnd != nullptr) {
    frontEnd->Destroy();
    frontEnd = nullptr;
  }
  if (loadingScreen != nullptr) {
    loadingScreen->Destroy();
    loadingScreen = nullptr;
  }
  Game_Set::Unload();
}

void CQvApp::OnDestroy() {
  Shutdown();
  CPwApplication::OnDestroy();
}
