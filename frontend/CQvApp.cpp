#include "frontend/CQvApp.h"

#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CPwRenderer.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "clientserver/Client.h"
#include "clientserver/Server.h"
#include "frontend/CQvRegistryObj.h"
#include "gameset/Game_Set.h"
#include "core/CStringTable.h"
#include "frontend/Retail_fonts.h"
#include "frontend/Retail_front_end.h"
#include "frontend/CInGameLoadWnd.h"
#include "frontend/CInGameWnd.h"
#include "clientserver/CDirectPlay8Client.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/DirectPlay_Objects.h"
#include "frontend/CDedicatedServerWnd.h"
#include "frontend/CRetailMultiplayerLoadProgress.h"
#include "frontend/Network_Game_Session.h"
#include "frontend/Replaced_Game.h"
#include "frontend/Retail_browse_multiplayer_games.h"
#include "frontend/Retail_setup_menu.h"
#include "frontend/Title_Music.h"
#include "interface/Game.h"
#include "frontend/Window_Title.h"
#include "gameset/Level_Unlock_Blueprint.h"
#include "clientserver/Time_Manager.h"
#include "platform/Tick_Count.h"
#include "sound/Sound_Manager.h"

#include "platform/Window.h"
#include "PelmWindows/PwMessageBox.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include <cstdio>
#include <cstdlib>

namespace {

CQvApp *theApp = nullptr;

constexpr const char *FIRST_TITLE_TRACK = "quellvane game set\\sounds\\music\\title_version_2.mp2";
// The kept copy of a game that did not come back: the save's name, or
// empty when none took it and the copy stays where it was.
std::wstring Keep_Replaced_Game_As_Save() {
  Game_file_manager *const files = Game_file_manager::Get();
  return files != nullptr ? Replaced_Game::Keep_As_Save(*files, Replaced_Game::Time_Stamp()) : std::wstring();
}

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
    // Scripts that boot the next level restart the game through the app.
    Level_Unlock_Blueprint::Install_Restarter([this](const std::wstring &path) { return RestartLevel(path); });
  }
}

CQvApp::~CQvApp() {
  if (theApp == this) {
    Level_Unlock_Blueprint::Install_Restarter(nullptr);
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

void CQvApp::EndGame() {
  if (DirectPlay_Server() != nullptr) {
    Write_Results_File();
  }
  // The game goes before the session it was joined to.
  if (networkSession != nullptr) {
    networkSession->Join_Server(nullptr);
    networkSession->Join_Client(nullptr);
  }
  if (CDirectPlay8Client *const session = DirectPlay_Client()) {
    session->Set_In_Game_Listener(nullptr);
  }
  if (gameWindow != nullptr) {
    // A game that replaced the kept one and ends before it began leaves
    // the copy for good, as a save of its own; it waits for no later game.
    if (keptGameWaits && !gameRunning && !replacingGame) {
      keptGameWaits = false;
      const std::wstring save = Keep_Replaced_Game_As_Save();
      std::fprintf(stderr, "quellvane: warning: the game that replaced the running one ended before it began; "
                   "the running game is kept in %s\n",
                   Wide_To_Utf8(save.empty() ? Replaced_Game::WAITING_FILE : Replaced_Game::Save_File(save)).c_str());
    }
    // Nothing the player does reaches the game while it is taken down.
    if (Client *const client = Client::Instance()) {
      client->Disable_Game_Interface(false);
    }
    gameWindow->Show(false);
    if (loadingScreen != nullptr) {
      loadingScreen->Show(true);
    }
    FadeOutMusic();
    ServiceDuringLoad();
    Destroy_Game_Window();
    gameRunning = false;
    if (onGameEnd) {
      onGameEnd();
    }
  }
  gameRunning = false;
  if (dedicatedServerWnd != nullptr) {
    dedicatedServerWnd->Show(false);
  }
  End_Network_Session();
  if (frontEnd != nullptr) {
    frontEnd->Show(true);
  }
  if (loadingScreen != nullptr) {
    loadingScreen->Show(false);
  }
  if (IsInitialised()) {
    SetBackground(FLAG_BACKGROUND);
  }
}

void CQvApp::Destroy_Game_Window() {
  if (gameWindow == nullptr) {
    return;
  }
  Game *const ending = gameWindow;
  gameWindow = nullptr;
  ending->Destroy();
}

void CQvApp::CreateGameWindow() {
  gameWindow = new Game(engine, this);
  gameWindow->SetId(0);
  gameWindow->SetName("The game window");
  gameWindow->SetTitleBar(false);
  gameWindow->ShowCloseButton(false);
  gameWindow->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  gameWindow->Load_Cursors();
  AddChild(gameWindow);
  SetFocus(gameWindow);
}

CPwWindow *CQvApp::Create_In_Game_Menu() {
  const Game *const game = Game::Instance();
  return new CInGameWnd(game != nullptr && !game->Is_Single_Player());
}

bool CQvApp::Run_In_Game_Load_Window() { return CInGameLoadWnd::Run_And_Load(false); }

void CQvApp::Run_Setup_Menu() {
  if (Retail_front_end *const frontEnd = GetFrontEnd()) {
    Run_Setup_Menu_Over_Game(*frontEnd);
  }
}

void CQvApp::On_Game_Begun() {
  std::printf(restoringGame ? "game restored\n" : "game begun\n");
  std::fflush(stdout);
  restoringGame = false;
  if (keptGameWaits) {
    keptGameWaits = false;
    if (Game_file_manager *const files = Game_file_manager::Get()) {
      files->Delete_Saved_File(Replaced_Game::WAITING_FILE);
    }
  }
  if (onGameBegun) {
    onGameBegun();
  }
}

bool CQvApp::Cursor_Position(int32_t &x, int32_t &y) const {
  if (cursorCentred) {
    x = GetScreenWidth() / 2;
    y = GetScreenHeight() / 2;
    return true;
  }
  float fx = 0.0f;
  float fy = 0.0f;
  if (GetRenderer() == nullptr || !GetRenderer()->Get_Cursor_Position(fx, fy)) {
    return false;
  }
  x = static_cast<int32_t>(fx);
  y = static_cast<int32_t>(fy);
  return true;
}

bool CQvApp::RestartLevel(const std::wstring &path) {
  if (restartPending) {
    return false;
  }
  restartPending = true;
  restartFile = path;
  PostAppMessage(APP_END_GAME, 0, 0);
  return true;
}

void CQvApp::StartSinglePlayerGame(const std::wstring &path) {
  if (gameWindow != nullptr) {
    Replace_Running_Game(path);
    return;
  }
  std::wstring refusal;
  // A file that does not load or a level that does not start is told in a
  // box; the player goes back to the front end, the file untouched.
  if (!Start_Game_Window(path, path, refusal)) {
    PwMessageBox(L"", refusal, PW_MESSAGE_BOX_OK, true);
    EndGame();
  }
}

// Only a load shows that a file's body reads, and the world has room for
// one game: the running game of one machine is written away before it
// ends, and loaded back when the file does not load, under its own name.
// Without that copy the running game is not given up for the file.
void CQvApp::Replace_Running_Game(const std::wstring &path) {
  if (!Game_File_Reads(path)) {
    return;
  }
  // What the player asked for last reaches the server first: the closing
  // menu's resume, so that the game is written running.
  if (Client *const client = Client::Instance()) {
    client->Send();
  }
  Server *const running = Server::Instance();
  const std::wstring name = running != nullptr ? running->World().Level_File_Name() : std::wstring();
  const std::wstring restartName = running != nullptr ? running->World().Restart_File_Name() : std::wstring();
  const bool single = gameWindow->Is_Single_Player();
  if (single && (running == nullptr || !running->Write_Running_Game(Wide_To_Utf8(Replaced_Game::WAITING_FILE)))) {
    const std::string file = Printable_Utf8(path);
    const std::string kept = Wide_To_Utf8(Replaced_Game::WAITING_FILE);
    std::fprintf(stderr,
                 "quellvane: warning: %s was not loaded: the running game could not be kept in %s; "
                 "the running game goes on\n",
                 file.c_str(), kept.c_str());
    PwMessageBox(L"",
                 L"Failed to load save game. " + path + L" was not loaded: the running game could not be kept in " +
                     Replaced_Game::WAITING_FILE + L" (the disk may be full, or that name taken by something else).",
                 PW_MESSAGE_BOX_OK, true);
    return;
  }
  keptGameWaits = single;
  replacingGame = true;
  std::wstring refusal;
  const bool started = Start_Game_Window(path, path, refusal);
  replacingGame = false;
  if (started) {
    return;
  }
  if (single) {
    std::wstring again;
    replacingGame = true;
    const bool restored = Start_Game_Window(Replaced_Game::WAITING_FILE, name, again, true, restartName);
    replacingGame = false;
    if (restored) {
      Server::Instance()->Rename_When_Running(name);
      std::fprintf(stderr, "quellvane: warning: %s; the running game goes on\n", Printable_Utf8(refusal).c_str());
      refusalOverGame = refusal;
      return;
    }
    // The copy is all that is left of the game: it stays for the player.
    keptGameWaits = false;
    const std::wstring save = Keep_Replaced_Game_As_Save();
    const std::string file = Wide_To_Utf8(save.empty() ? Replaced_Game::WAITING_FILE : Replaced_Game::Save_File(save));
    std::fprintf(stderr, "quellvane: warning: the running game did not come back: %s; it is kept in %s\n",
                 Printable_Utf8(again).c_str(), file.c_str());
    refusal += L"\nThe running game did not come back; it is kept " +
               (save.empty() ? L"in " + std::wstring(Replaced_Game::WAITING_FILE) + L"." : L"as the save \"" + save + L"\".");
  }
  PwMessageBox(L"", refusal, PW_MESSAGE_BOX_OK, true);
  EndGame();
}

// Once the game brought back has been drawn in play, so that the box stands
// over it; a game that ends before that has it told at the menus.
void CQvApp::Tell_Refusal_Over_Game() {
  if (refusalOverGame.empty()) {
    return;
  }
  if (gameWindow != nullptr && (!gameRunning || gameWindow->Entering_Screen() != nullptr)) {
    return;
  }
  const std::wstring refusal = std::move(refusalOverGame);
  refusalOverGame.clear();
  PwMessageBox(L"", refusal, PW_MESSAGE_BOX_OK, true);
}

bool CQvApp::Start_Game_Window(const std::wstring &file, const std::wstring &name, std::wstring &refusal,
                               const bool restoring, const std::wstring &restartName) {
  EndGame();
  restoringGame = restoring;
  if (restoring) {
    std::printf("game restore %s\n", Printable_Utf8(name).c_str());
    std::fflush(stdout);
  } else if (onGameStart) {
    onGameStart(name);
  }
  if (loadingScreen != nullptr) {
    char background[64];
    std::snprintf(background, sizeof background, "interface\\loading screen %d.tga",
                  std::rand() % LOADING_SCREEN_COUNT + 1);
    loadingScreen->SetBackground(background);
  }
  if (titleWindow != nullptr) {
    titleWindow->Set_Title(Build_Window_Title(name));
  }
  CreateGameWindow();
  inGameMusic = true;
  if (IsInitialised()) {
    SetBackground(nullptr);
  }
  if (loadingScreen != nullptr) {
    loadingScreen->Show(true);
  }
  if (frontEnd != nullptr) {
    frontEnd->Show(false);
  }
  gameWindow->Show(false);
  ServiceDuringLoad();
  if (!gameWindow->Start(file, refusal, restartName)) {
    return false;
  }
  gameWindow->Show(true);
  SetFocus(gameWindow);
  if (loadingScreen != nullptr) {
    loadingScreen->Show(false);
  }
  // Until the server has the game running.
  gameWindow->Show_Entering_Game_Screen();
  ServiceDuringLoad();
  return true;
}

bool CQvApp::Game_File_Reads(const std::wstring &path) {
  const std::string file = Wide_To_Utf8(path);
  std::string why;
  if (Server::Check_Game_File(file, why)) {
    return true;
  }
  std::fprintf(stderr, "quellvane: warning: %s: %s; the running game goes on\n", Printable_Text(file).c_str(),
               Printable_Text(why).c_str());
  PwMessageBox(L"", L"Failed to load save game. " + Utf8_To_Wide(file + ": " + why), PW_MESSAGE_BOX_OK, true);
  return false;
}

void CQvApp::On_Player_Left_Game(const int32_t playerId) {
  const CDirectPlay8Server *const session = DirectPlay_Server();
  if (session != nullptr && session->Was_Cut_For_Flooding(playerId)) {
    std::printf("net cut %d for sending too much\n", playerId);
  } else {
    std::printf("net left %d\n", playerId);
  }
  std::fflush(stdout);
}

uint32_t CQvApp::GetCurrentTime() {
  if (const Client *const client = Client::Instance()) {
    return client->Current_Time();
  }
  return platform::GetTickCount();
}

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
      if (message.second != 0 && gameWindow != nullptr && frontEnd != nullptr &&
          !frontEnd->Get_Menu_Stack().empty() &&
          frontEnd->Get_Menu_Stack().back() == reinterpret_cast<const CPwWindow *>(message.second)) {
        front_end_pop_menu(*frontEnd);
      }
      break;
    case APP_CREATE_SAVE_WRITER:
      // The server asked for this when it started a save; without a server
      // there is nothing to save.
      if (Server *const server = Server::Instance()) {
        server->Begin_Save();
      }
      break;
    case APP_HOST_NETWORK_GAME:
      StartNetworkGameAsHost(reinterpret_cast<Multiplayer_Map_Info *>(message.first));
      break;
    case APP_JOIN_NETWORK_GAME:
      StartNetworkGameAsClient(reinterpret_cast<CRetailMultiplayerClientLobby *>(message.first));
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
  Tell_Refusal_Over_Game();
  Time_Manager::Application_Clock().Update();
  // Each is looked up again: one step may end the game of the next.
  if (Server *const server = Server::Instance()) {
    server->Update();
  }
  if (Client *const client = Client::Instance()) {
    client->Update();
  }
  if (gameWindow != nullptr) {
    if (Client::Instance() != nullptr && gameRunning) {
      gameWindow->Update();
    }
  } else if (restartPending) {
    restartPending = false;
    const std::wstring file = restartFile;
    StartSinglePlayerGame(file);
  }
  if (Server *const server = Server::Instance()) {
    server->Flush();
  }
  if (Client *const client = Client::Instance()) {
    client->Send();
  }
  if (CDirectPlay8Client *const session = DirectPlay_Client()) {
    session->Pump();
  }
  Retail_browse_multiplayer_games::Step_Command_Line_Join(platform::GetTickCount());
  if (CDirectPlay8Server *const session = DirectPlay_Server()) {
    session->Pump();
    Watch_Game_Loads(*session);
    if (networkSession != nullptr) {
      networkSession->Step_Watchdog();
    }
  }
  if (frontEnd != nullptr && frontEnd->IsVisible()) {
    Keep_Music_Playing();
  }
  // Other machines wait on this one's passes while a session is open,
  // whether or not its window has the focus.
  if (engine != nullptr) {
    engine->Set_Serving(DirectPlay_Server() != nullptr || DirectPlay_Client() != nullptr);
  }
  CPwApplication::OnIdle();
}

void CQvApp::ServiceDuringLoad() {
  // Sessions that wait on a load must not fall silent to the other machines.
  if (!gameRunning) {
    if (CDirectPlay8Client *const session = DirectPlay_Client()) {
      session->Send_Keep_Alive();
    }
    if (CDirectPlay8Server *const session = DirectPlay_Server()) {
      session->Send_Keep_Alive();
    }
  }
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
  if (IsInitialised()) {
    const bool gameShown = gameWindow != nullptr && gameWindow->IsVisible();
    switch (message) {
      case WM_POWERBROADCAST:
        // Never suspend in the middle of a game.
        return false;
      case WM_ACTIVATE:
        if (gameWindow != nullptr) {
          gameWindow->Set_Active(wParam != 0);
        }
        break;
      case WM_ENTERSIZEMOVE:
        if (gameWindow != nullptr) {
          gameWindow->Set_Active(false);
        }
        break;
      case WM_EXITSIZEMOVE:
        if (gameWindow != nullptr) {
          gameWindow->Set_Active(true);
        }
        break;
      case WM_MUSIC_NOTIFY:
        if (Sound_Manager *const manager = Sound_Manager::Instance()) {
          manager->Update_Music();
        }
        break;
      case WM_KEYDOWN:
        // Alt never reaches the widgets: the game has no menu bar for it to open.
        if (wParam == VK_MENU) {
          return false;
        }
        if (wParam == VK_TAB && gameShown && !gameWindow->Is_Interface_Off()) {
          gameWindow->Toggle_Chat_Window();
        }
        if (wParam == VK_ESCAPE && gameShown && !GetModalList().empty()) {
          EndModal();
          return true;
        }
        // A network load waiting on other machines is given up.
        if (wParam == VK_ESCAPE && loadProgress != nullptr && !GetModalList().empty() &&
            GetModalList().front() == loadProgress) {
          std::printf("net load given up\n");
          std::fflush(stdout);
          loadGivenUp = true;
          return true;
        }
        break;
      default:
        break;
    }
  }
  // A game that is still loading takes no input; closing the window still
  // ends the run, and a box shown meanwhile (a level that does not load)
  // still takes its answer.
  const bool input = (message >= WM_KEYDOWN && message <= WM_CHAR) || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL);
  if (input && Client::Instance() != nullptr && !gameRunning && !Time_Manager::Client_Clock().Is_Paused() &&
      GetModalList().empty()) {
    return false;
  }
  return CPwApplication::OnMessage(message, wParam, lParam);
}

bool CQvApp::Dispatch_Window_Message(const platform::Window_Message &message) {
  using platform::Window_Message_Code;
  switch (message.code) {
    case Window_Message_Code::Key_Down:
    case Window_Message_Code::Key_Up:
      if (message.key < 256) {
        keyDown[message.key] = message.code == Window_Message_Code::Key_Down;
      }
      break;
    case Window_Message_Code::Mouse_Move:
      cursorCentred = false;
      break;
    case Window_Message_Code::Mouse_Button_Down:
    case Window_Message_Code::Mouse_Button_Up:
      cursorCentred = false;
      if (message.button == platform::MOUSE_BUTTON_MIDDLE) {
        keyDown[VK_MBUTTON] = message.code == Window_Message_Code::Mouse_Button_Down;
      }
      break;
    case Window_Message_Code::Activate:
      return OnMessage(WM_ACTIVATE, 1, 0);
    case Window_Message_Code::Deactivate:
      return OnMessage(WM_ACTIVATE, 0, 0);
    default:
      break;
  }
  return CPwApplication::Dispatch_Window_Message(message);
}

// The focus never rests on the application while a game is shown.
void CQvApp::OnSetFocus(CPwWidget *const previous) {
  CPwApplication::OnSetFocus(previous);
  if (GetFocus() != this) {
    return;
  }
  SetFocus(previous);
  if (gameWindow != nullptr && gameWindow->IsVisible()) {
    SetFocus(gameWindow);
  }
}

void CQvApp::InitFrontEnd(CPwRenderer *renderer, Game_interface *engine_) {
  engine = engine_;
  CPwApplication::Init(renderer);
  Layout();
  if (settings.playMusic != 0) {
    if (Sound_Manager *const manager = Sound_Manager::Instance()) {
      manager->Play_Music_File(FIRST_TITLE_TRACK, 0);
    }
  }
  frontEnd = new Retail_front_end(engine_);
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

  dedicatedServerWnd = new CDedicatedServerWnd(frontEnd);
  dedicatedServerWnd->SetName("Dedicated server wnd");
  dedicatedServerWnd->SetRectValues(0.2f, 0.2f, 0.8f, 0.8f);
  dedicatedServerWnd->SetTitle(strings.Lookup(L"NETWORK_DEDICATED_SERVER"));
  dedicatedServerWnd->Show(false);

  AddChild(frontEnd);
  frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  frontEnd->Show(true);
  AddChild(loadingScreen);
  loadingScreen->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  AddChild(dedicatedServerWnd);
}

void CQvApp::Shutdown() {
  queue.clear();
  if (networkSession != nullptr) {
    networkSession->Join_Server(nullptr);
    networkSession->Join_Client(nullptr);
  }
  Destroy_Game_Window();
  gameRunning = false;
  End_Network_Session();
  if (dedicatedServerWnd != nullptr) {
    dedicatedServerWnd->Destroy();
    dedicatedServerWnd = nullptr;
  }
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
