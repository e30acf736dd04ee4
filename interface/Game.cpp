/*
 * Runs the in-game window and holds one match's world, client, optional server, scene, camera and
 * interface from start to teardown. Create_Interface builds the widgets, Create_Game_Objects the
 * world and its handlers, and Start loads a saved file and starts the level. When the world
 * reports the game begun, Begin_Game places the camera. Update then takes input and moves
 * targeting, camera and panel on, while Draw paints the interface over the scene. These objects
 * point at one another, so Destroy_Game and OnDestroy release them in a set order.
 */
#include "interface/Game.h"
#include "interface/Trumpet_Call.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwRenderer.h"
#include "PelmWindows/PwMessageBox.h"
#include "PelmWindows/TPwCommand.h"
#include "clientserver/CDirectPlay8Server.h"
#include "clientserver/Client.h"
#include "clientserver/DirectPlay_Objects.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Manifestation_Presentation.h"
#include "clientserver/Menu_Pause.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "core/Printable_Text.h"
#include "core/Text_Encoding.h"
#include "gameset/Game_Set.h"
#include "interface/CGameCamera.h"
#include "interface/CInGameChatWnd.h"
#include "interface/CInGamePanelWnd.h"
#include "interface/Overlay_Numbers.h"
#include "interface/Shown_Object.h"
#include "interface/Game_Script_Windows.h"
#include "interface/Mission_Objectives_Window.h"
#include "interface/Window_Button.h"
#include "interface/Script_Camera.h"
#include "interface/Game_App.h"
#include "interface/Game_Clip_Presenter.h"
#include "interface/Minimap.h"
#include "interface/GameInterface.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "objects/Schematic.h"
#include "platform/Tick_Count.h"
#include "players/Client_Player.h"
#include "players/Client_Level.h"
#include "players/Game_World.h"
#include "terrain/Client_Landscape.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Particle_system/Manager.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_root.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Set by the constructor and cleared by the destructor or OnDestroy, but only while it still names
// the object going away, so a newer Game that took the slot keeps it.
Game *currentGame = nullptr;

constexpr const char *WINDOW_FONT = "Fonts\\Morpheus\\15\\Morpheus - 15";
constexpr const char *LARGE_FONT = "Fonts\\Proportional\\20\\Proportional - 20";
constexpr const char *SMALL_FONT = "Fonts\\Proportional\\15\\Proportional - 15";
constexpr const char *NUMBER_FONT = "FONTS\\Small_Numbers\\10\\Small_Numbers - 10";
constexpr const char *BOTTOM_LEFT_PANEL = "Interface\\InGame\\Bottom_Left_Panel.tga";
constexpr const char *WAYPOINT_CURSOR = "interface\\C_Waypoint.tga";
constexpr const char *PATROL_CURSOR = "interface\\C_Patrol.tga";
// Below the game set's root folder.
constexpr const char *DIRECTION_LINE_MODEL = "Schematics\\White_Line.MESH3";
constexpr const char *WAYPOINT_FLAG_MODEL = "Flags\\Way_Point1.MESH3";
constexpr const char *RALLY_FLAG_MODEL = "Flags\\Land_Spawn_Rally_Point.MESH3";
constexpr const char *BUOY_MODEL = "resources\\bouy\\BOUY.MESH3";
constexpr uint32_t WHITE_LINE = 0xFFFFFFFFu;
constexpr const char *BOTTOM_RIGHT_PANEL = "Interface\\InGame\\Bottom_Right_Panel.tga";
constexpr const char *TOP_PANEL = "Interface\\InGame\\Top Panel\\Standard Panel.tga";
constexpr const char *PANEL_BUTTON_FOLDER = "interface\\ingame\\top panel\\";
// A level that gives its player no camera opens looking down at this pitch.
constexpr float DEFAULT_PITCH = -0.57595867f;

// stem is the shared start of the picture names: "chat button" leads to chat button.tga, chat
// button highlighted.tga and chat button grey.tga below PANEL_BUTTON_FOLDER.
struct Panel_Button {
  const char *name;
  const char *stem;
  int32_t left;
  int32_t right;
};

// Pixel columns on a 1024 by 768 screen; kept as fractions on any other.
constexpr Panel_Button PANEL_BUTTONS[] = {
    {"Settings button", "settings button", 218, 274},
    {"Mission Objectives button", "mission objectives button", 277, 333},
    {"Global Diplomacy button", "global diplomacy button", 395, 451},
    {"Diplomacy button", "diplomacy button", 336, 392},
    {"Tributes button", "tributes button", 454, 510},
    {"Chat button", "chat button", 513, 569},
};
constexpr float PANEL_BUTTON_TOP = 14.0f / 768.0f;
constexpr float PANEL_BUTTON_BOTTOM = 28.0f / 768.0f;

std::wstring Text_Of(const wchar_t *key) { return Global_String_Table().Lookup(key); }

}  // namespace

// The camera is built on the scene and the script camera on the camera, so Destroy_Game releases
// them in the reverse order. A null facade is allowed: Create_Scene then makes no view, and the
// destructor skips the particles.
Game::Game(Game_interface *facade_, Game_Input_Source *input_) : facade(facade_), input(input_) {
  currentGame = this;
  const Engine_options &options = Engine_options::Instance();
  scene = std::make_unique<Scene_manager>(options, 1);
  camera = std::make_unique<CGameCamera>(options, scene.get());
  scriptCamera = std::make_unique<Script_Camera>(*camera);
  Register_Cheat_Words();
}

Game::~Game() {
  if (currentGame == this) {
    currentGame = nullptr;
  }
  // The world's effects and particles go with the scene that showed them.
  if (Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed()) {
    presentation->Remove_All_Effects();
  }
  if (facade != nullptr) {
    facade->Particle_manager().Release_All();
  }
}

Game *Game::Instance() { return currentGame; }

// Single player means that neither a network server session nor a client session exists.
// Create_Interface reads this once, so a session must be open before OnCreate for the buttons and
// tooltips to suit it.
bool Game::Is_Single_Player() const { return DirectPlay_Server() == nullptr && DirectPlay_Client() == nullptr; }

void Game::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  Create_Interface();
}

void Game::Create_Interface() {
  SetFont(WINDOW_FONT, false);
  commandPanel = new CGameInterface;
  commandPanel->SetName("Game interface");
  commandPanel->Show(true);
  commandPanel->SetNoFocus(true);
  CPwWidget::AddChild(commandPanel);
  CPwApplication &app = CPwApplication::Instance();
  if (CPwRenderer *const renderer = app.GetRenderer()) {
    bottomLeftPanel = renderer->Load_Sprite(BOTTOM_LEFT_PANEL);
    bottomRightPanel = renderer->Load_Sprite(BOTTOM_RIGHT_PANEL);
    topPanel = renderer->Load_Sprite(TOP_PANEL);
    infoPanel.Load(*renderer);
  }
  // Addresses of the members, since the buttons do not exist yet. This array, the tooltips,
  // PANEL_BUTTONS and the command members below are matched by index, so a button added or moved
  // in one must move in the other three.
  CPwButton **const buttons[] = {&settingsButton,  &objectivesButton, &globalDiplomacyButton,
                                 &diplomacyButton, &tributesButton,   &chatButton};
  const bool single = Is_Single_Player();
  const wchar_t *const tooltips[] = {
      L"INGAME_SETTINGS",
      single ? L"INGAME_MISSION_OBJECTIVES_UNAVAILABLE_SINGLE" : L"INGAME_MISSION_OBJECTIVES_UNAVAILABLE_MULTI",
      single ? L"INGAME_DIPLOMATIC_REPORT_UNAVAILABLE_SINGLE" : L"INGAME_DIPLOMATIC_REPORT_UNAVAILABLE_MULTI",
      single ? L"INGAME_DIPLOMACY_UNAVAILABLE_SINGLE" : L"INGAME_DIPLOMACY",
      single ? L"INGAME_TRIBUTES_UNAVAILABLE_SINGLE" : L"INGAME_TRIBUTES_UNAVAILABLE_MULTI",
      single ? L"INGAME_CHAT_UNAVAILABLE_SINGLE" : L"INGAME_CHAT",
  };
  for (size_t i = 0; i < std::size(PANEL_BUTTONS); ++i) {
    const Panel_Button &entry = PANEL_BUTTONS[i];
    CPwButton *const button = new Window_Button;
    button->SetName(entry.name);
    button->SetRectValues(static_cast<float>(entry.left) / 1024.0f, PANEL_BUTTON_TOP,
                          static_cast<float>(entry.right) / 1024.0f, PANEL_BUTTON_BOTTOM);
    const std::string stem = std::string(PANEL_BUTTON_FOLDER) + entry.stem;
    const std::string normal = stem + ".tga";
    const std::string lit = stem + " highlighted.tga";
    const std::string grey = stem + " grey.tga";
    button->SetImages(normal.c_str(), lit.c_str(), lit.c_str(), grey.c_str());
    button->SetTooltipText(Text_Of(tooltips[i]));
    // The settings button alone works in every game; diplomacy and chat
    // need other players on the network.
    const bool enabled = i == 0 || (!single && (buttons[i] == &diplomacyButton || buttons[i] == &chatButton));
    button->Enable(enabled);
    // The keyboard stays with the game window, so that Enter and the hot
    // keys act as before the click (Enter puts away the window it opened).
    button->SetNoFocus(true);
    button->Show(true);
    // Placed on the whole screen, not in the framed window's client area.
    CPwWidget::AddChild(button);
    *buttons[i] = button;
  }
  // In the order of the buttons.
  const TPwCommand<Game>::Member members[] = {&Game::On_Settings_Button,         &Game::On_Objectives_Button,
                                              &Game::On_Global_Diplomacy_Button, &Game::On_Diplomacy_Button,
                                              &Game::On_Tributes_Button,         &Game::On_Chat_Button};
  for (size_t i = 0; i < std::size(members); ++i) {
    // The Game owns the commands and a button gets the bare pointer, so OnDestroy destroys the
    // buttons before it resets panelCommands.
    panelCommands[i] = std::make_unique<TPwCommand<Game>>(this, members[i], this);
    (*buttons[i])->AddCommand(PW_EVENT_CLICK, panelCommands[i].get());
  }
  Create_Disconnection_Icon();
  Create_Script_Windows();
  if (Game_App *const host = Game_App::Instance()) {
    menuWindow = host->Create_In_Game_Menu();
    if (menuWindow != nullptr) {
      menuWindow->SetMovable(false);
      CPwWidget::AddChild(menuWindow);
    }
  }
  Create_Panel_Windows();
}

// The windows of the server's scripts: the objectives window, made hidden,
// and the text windows, opened over the game as messages ask.
void Game::Create_Script_Windows() {
  objectivesWindow = new Mission_Objectives_Window;
  CPwWidget::AddChild(objectivesWindow);
  objectivesWindow->Show(false);
  // Every top panel button is made a Window_Button.
  if (objectivesButton != nullptr) {
    static_cast<Window_Button *>(objectivesButton)->Set_Window(objectivesWindow);
  }
  // The handlers check objectivesButton when they run, not when they are set: OnDestroy nulls the
  // member, so a late call finds nothing to change.
  objectivesWindow->Set_Flash_Handler([this](const bool on) {
    if (objectivesButton != nullptr) {
      objectivesButton->SetFlashing(on);
    }
  });
  scriptWindows = std::make_unique<Game_Script_Windows>(*this, objectivesWindow);
  scriptWindows->Set_On_Objectives_Set([this] {
    if (objectivesButton != nullptr) {
      objectivesButton->Enable(true);
      objectivesButton->SetTooltipText(Text_Of(L"INGAME_MISSION_OBJECTIVES"));
    }
  });
  scriptWindows->Set_On_Window_Button(
      [this](const Client_Script_Windows::Window_Button which, const bool enabled, const bool changed,
             const std::string &tooltipKey) { Switch_Window_Button(which, enabled, changed, tooltipKey); });
  // The client may be made before or after these windows. If it exists it is linked here;
  // otherwise Create_Game_Objects hands it scriptWindows on making the client.
  if (client != nullptr) {
    client->Set_Script_Windows(scriptWindows.get());
  }
}

// A script's scene takes the scripts' windows away and stops the camera;
// they come back with the interface.
void Game::Follow_Interface_Disable() {
  // Update calls this once client is known to be set. The state is compared with interfaceLocked
  // and scriptWindowsHidden so that locking and hiding run on a change; otherwise a lock held over
  // many frames would close windows and reset the camera again and again.
  const bool disabled = client->Is_Game_Interface_Disabled();
  if (client->Is_Game_Interface_Hard_Disabled()) {
    Switch_Interface_Off();
  }
  if (disabled != interfaceLocked) {
    Lock_Interface(disabled);
  }
  if (scriptWindows == nullptr || disabled == scriptWindowsHidden) {
    return;
  }
  scriptWindowsHidden = disabled;
  scriptWindows->Set_Interface_Hidden(disabled);
  scriptWindows->Show_Text_Windows(!disabled);
}

// The client's own flag is read besides the two members because it can change before
// Follow_Interface_Disable next copies it into interfaceLocked.
bool Game::Is_Input_Locked() const {
  const Client *const game = Game_Client();
  return interfaceOff || interfaceLocked || (game != nullptr && game->Is_Game_Interface_Disabled());
}

// Locking drops what the player was in the middle of: open window, placement preview, latched
// mouse, selection box and camera motion. The visible panel buttons are hidden and listed, so that
// unlocking brings back those and not ones that were hidden already.
void Game::Lock_Interface(const bool locked) {
  interfaceLocked = locked;
  if (locked) {
    Close_Current_Window();
    End_Placement_Preview();
    latched = Latched_Mouse{};
    boxSelecting = false;
    if (camera != nullptr) {
      camera->Reset_Motion();
    }
    for (CPwButton *const button : Panel_Buttons()) {
      if (button != nullptr && button->IsVisible()) {
        button->Show(false);
        lockHiddenButtons.push_back(button);
      }
    }
  } else if (!interfaceOff) {
    for (CPwButton *const button : lockHiddenButtons) {
      button->Show(true);
    }
  }
  // The list is emptied even when interfaceOff kept the buttons from coming back; otherwise the
  // next lock would add to stale entries.
  if (!locked) {
    lockHiddenButtons.clear();
  }
  if (commandPanel != nullptr && !interfaceOff) {
    commandPanel->Show(!locked);
  }
}

// A disabled button shows grey and takes no clicks. The report and tributes
// buttons tell the player of a change in the message lines; one switched
// on flashes until it is used.
void Game::Switch_Window_Button(const int32_t which, const bool enabled, const bool changed,
                                const std::string &tooltipKey) {
  // Ordered by the value of which: 0 diplomacyButton, 1 globalDiplomacyButton, 2 tributesButton.
  // Another value, or a button that does not exist, gives null and the call does nothing.
  CPwButton *const buttons[] = {diplomacyButton, globalDiplomacyButton, tributesButton};
  CPwButton *const button = which >= 0 && which < 3 ? buttons[which] : nullptr;
  if (button == nullptr) {
    return;
  }
  button->Enable(enabled);
  if (!tooltipKey.empty()) {
    button->SetTooltipText(Global_String_Table().LookupString(tooltipKey));
  }
  if (!changed || which == Client_Script_Windows::DIPLOMACY_BUTTON) {
    return;
  }
  const bool report = which == Client_Script_Windows::DIPLOMATIC_REPORT_BUTTON;
  if (enabled) {
    Add_Message_Line(Text_Of(report ? L"MSG_DIPLOMATIC_REPORT_ACTIVATED" : L"MSG_TRIBUTES_ACTIVATED"));
    button->SetFlashing(true);
    Play_Trumpet_Call();
  } else {
    Add_Message_Line(Text_Of(report ? L"MSG_DIPLOMATIC_REPORT_DEACTIVATED" : L"MSG_TRIBUTES_DEACTIVATED"));
  }
}

// The view is made once and needs a facade; without one it stays null. The two callbacks carry
// this as their context, so the view must be dropped before the Game goes, which Destroy_Game
// does.
void Game::Create_Scene() {
  if (facade != nullptr && view == nullptr) {
    view = std::make_unique<Game_view>(*facade, *scene, Screen_rect::Full_Screen(), *camera, false);
    view->Add_Render_Callback(&Game::Draw_Association_Lines, this);
    view->Add_Render_Callback(&Game::Draw_Overlay_Numbers, this);
  }
  // Maps loaded from here on stand in this scene.
  Client_Landscape::Set_Scene(scene.get());
  Schematic::Set_Client_View(view.get());
}

// world doubles as the mark that everything was made, so a repeated call changes nothing, even if
// withServer differs. The handlers are set before the server and client are built on the world, so
// its reports have somewhere to go from the start.
void Game::Create_Game_Objects(const bool withServer) {
  if (world != nullptr) {
    return;
  }
  world = std::make_unique<Game_World>();
  world->onGameBegun = [this] { Begin_Game(); };
  world->onGameEntered = [this] { Hide_Entering_Game_Screen(); };
  world->onHotKeyAnswer = [this](const std::vector<Client_Side_Object *> &found) { Jump_To_Next_Object(found); };
  world->onSelectionAnswered = [this](Client_Side_Object *shown) { Reset_Selection(shown); };
  world->onUnitTerminated = [this](Client_Side_Object &unit) { Unit_Terminated(unit); };
  world->onMessageLine = [this](const std::wstring &text) { Add_Message_Line(text); };
  world->onChat = [this](const int32_t senderId, const std::wstring &text) {
    if (chatWindow != nullptr) {
      chatWindow->Receive(senderId, text);
    }
  };
  world->onQuitProgram = [] { CPwApplication::Instance().Quit(); };
  // Shows the reason, then asks the host by message to end the game. The world is still running
  // this handler, so tearing it down from here would destroy the handler's owner in mid-call.
  world->onLeftGame = [](const std::string &reason) {
    PwMessageBox(L"", Utf8_To_Wide(reason), PW_MESSAGE_BOX_OK, true);
    if (Game_App *const host = Game_App::Instance()) {
      host->PostAppMessage(Game_App::APP_END_GAME, 0, 0);
    }
  };
  world->Finder_Sources().Answer_From_Window([this] { return Focus_Object(); }, [this](const bool right) {
    return commandPanel != nullptr && (right ? commandPanel->IsRightClick() : commandPanel->IsLeftClick());
  });
  world->postSaveWriterRequest = [] {
    if (Game_App *const host = Game_App::Instance()) {
      host->PostAppMessage(Game_App::APP_CREATE_SAVE_WRITER, 0, 0);
    }
  };
  Create_Scene();
  if (withServer) {
    server = new Server(*world);
  }
  client = new Client(*world);
  client->Set_Minimap(Minimap::Create_For_Game(facade, this));
  clipPresenter = std::make_unique<Game_Clip_Presenter>(*this, facade);
  client->Set_Clip_Presenter(clipPresenter.get());
  client->Set_Script_Windows(scriptWindows.get());
}

// Returns true once the level has started. refusal is written on failure alone, and a file that
// would not load is told apart from a level that would not start. If the game objects were made
// earlier, they must have been made with a server, as it is used unchecked.
bool Game::Start(const std::wstring &fileName, std::wstring &refusal, const std::wstring &restartName) {
  Create_Game_Objects(true);
  Load_Cursors();
  const bool loaded = server->Load_Game(Wide_To_Utf8(fileName));
  if (loaded && !restartName.empty()) {
    server->World().Set_Restart_File_Name(restartName);
  }
  const bool started = loaded && server->Start_Level();
  if (!loaded) {
    // The player is told which file and why; a reason that names the file
    // already is not given the name twice.
    const std::string &reason = server->Load_Failure().text;
    const std::string file = Printable_Utf8(fileName);
    // For the file a.sav the reason "bad header" becomes "a.sav: bad header", while "a.sav is
    // damaged" is passed on unchanged.
    const std::string named = reason.find(file) != std::string::npos ? reason : file + ": " + reason;
    refusal = L"Failed to load save game. " + Utf8_To_Wide(named);
  } else if (!started) {
    refusal = L"Failed to start game";
  }
  return started;
}

void Game::Load_Cursors() {
  if (inputReady) {
    return;
  }
  inputReady = true;
  // Zero tells Poll_Input that no poll has happened yet, so the first one takes a new cursor base
  // instead of reading the jump to the centre as movement.
  lastPoll = 0;
  // Where the cursor stood in the front end says nothing about the game.
  if (input != nullptr) {
    input->Centre_Cursor();
  }
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    waypointCursor = renderer->Load_Sprite(WAYPOINT_CURSOR);
    patrolCursor = renderer->Load_Sprite(PATROL_CURSOR);
  }
  const std::string root = Game_Set::Get_Root_Folder();
  directionLine = std::make_unique<Schematic_Line>(root + DIRECTION_LINE_MODEL, Vec3<float>{0.0f, 0.0f, 0.0f},
                                                   Vec3<float>{0.0f, 0.0f, 1.0f});
  directionLine->Set_Colour(WHITE_LINE);
  directionLine->Hide();
  waypointFlag = std::make_unique<Schematic>(root + WAYPOINT_FLAG_MODEL, Vec3<float>{0.0f, 0.0f, 0.0f});
  waypointFlag->Hide();
  rallyLine = std::make_unique<Schematic_Line>(root + DIRECTION_LINE_MODEL, Vec3<float>{0.0f, 0.0f, 0.0f},
                                               Vec3<float>{0.0f, 0.0f, 1.0f});
  rallyLine->Hide();
  rallyFlag = std::make_unique<Schematic>(root + RALLY_FLAG_MODEL, Vec3<float>{0.0f, 0.0f, 0.0f});
  rallyFlag->Hide();
  buoy = std::make_unique<Schematic>(root + BUOY_MODEL, Vec3<float>{0.0f, 0.0f, 0.0f});
  buoy->Hide();
  directionDrag = false;
}

// Runs through the world's onGameBegun handler, not directly from Start. begun lets Record_Camera
// write to the client from now on; before that it would overwrite the starting view that is read
// from the client below.
void Game::Begin_Game() {
  begun = true;
  if (commandPanel != nullptr) {
    commandPanel->Create();
  }
  Game_App *const host = Game_App::Instance();
  if (host != nullptr) {
    host->FadeOutMusic();
  }
  if (camera != nullptr && client != nullptr) {
    const Vec2<float> &direction = client->Camera_Direction();
    // A direction of exactly zero in both parts stands for a level without a camera; the pitch
    // then falls back to DEFAULT_PITCH and the heading stays 0. A pitch of 0 with a heading of 1
    // counts as placed and is kept.
    const bool placed = direction.x != 0.0f || direction.y != 0.0f;
    camera->Set_Position(client->Camera_Position());
    camera->Set_Direction(placed ? direction.x : DEFAULT_PITCH, direction.y);
    // Clamp changes the copy in place, so the result has to be set again. Apply_State comes last
    // so that it works from the final position and direction, with no motion left over.
    Vec3<float> start = client->Camera_Position();
    camera->Clamp(start);
    camera->Set_Position(start);
    camera->Reset_Motion();
    camera->Apply_State();
  }
  Fill_Hot_Keys();
  Load_Player_Flag();
  if (host != nullptr) {
    host->SetGameRunning(true);
    host->On_Game_Begun();
  }
  // A host that serves without playing shows no game.
  const CDirectPlay8Server *const session = DirectPlay_Server();
  if (client != nullptr && (session == nullptr || !session->Is_Dedicated())) {
    client->Show_Game_Interface_Layers();
    if (Client_Minimap *const minimap = client->Minimap()) {
      minimap->Set_Needs_Refresh(true);
    }
  }
  Create_Chat_Window();
}

void Game::Add_Message_Line(const std::wstring &text) { Add_Message_Line_Colour(OPAQUE_WHITE, text); }

void Game::Add_Message_Line_Colour(const uint32_t colour, const std::wstring &text) {
  messageLines.push_front({platform::GetTickCount(), colour, text});
  if (messageLines.size() > MESSAGE_LINE_LIMIT) {
    messageLines.pop_back();
  }
}

void Game::Drop_Old_Message_Lines(const uint32_t now) {
  // Unsigned subtraction gives the right age across a wrap of the tick counter: a line added at
  // 0xFFFFFFF0 is 32 ms old when now is 0x10.
  std::erase_if(messageLines, [now](const Message_Line &line) { return now - line.added > MESSAGE_LINE_LIFE_MS; });
}

void Game::Reset_Targeting() {
  lastCommand = nullptr;
  Hide_Direction_Markers();
  directionDrag = false;
  End_Placement_Preview();
  Clear_Focus_Object();
  // The rally flag stays: it marks the selected building's standing point.
  if (rallyLine != nullptr) {
    rallyLine->Hide();
  }
  rallyMode = false;
  hoverText.clear();
  if (camera != nullptr) {
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    camera->Set_View_Rectangle(none, CGameCamera::SELECTION_BOX);
  }
}

// Returns at once if there is no menu or it is already open, which keeps a second modal run from
// starting inside the first. The menu pauses the game in single player alone, through a pause
// request that a resume request later takes back.
void Game::Run_Menu() {
  if (menuWindow == nullptr || menuWindow->IsVisible()) {
    return;
  }
  Reset_Targeting();
  // A game the player paused already stays paused after the menu.
  const bool pause = Is_Single_Player() && client != nullptr && !Is_Paused();
  if (pause) {
    client->Send_Code(MESSAGE_PAUSE_REQUEST);
    Set_Game_Paused_By_Menu(true);
  }
  menuWindow->Show(true);
  CPwApplication::Instance().RunModal(menuWindow, true);
  menuWindow->Show(false);
  // The menu may have ended the game: then its window is going away and the
  // client with it, which must not be asked to resume.
  if (pause && Client::Instance() == client && client != nullptr) {
    client->Send_Code(MESSAGE_RESUME_REQUEST);
  }
  if (pause) {
    Set_Game_Paused_By_Menu(false);
  }
}

// Copies keyboard and cursor into the camera's input record. Nothing is read unless the game
// window itself has the focus, so typing into another widget does not steer the view.
void Game::Poll_Input(const uint32_t now) {
  if (camera == nullptr || input == nullptr) {
    return;
  }
  CPwApplication &app = CPwApplication::Instance();
  if (app.GetFocus() != this) {
    return;
  }
  Cinematographer::Input &record = camera->Get_Input();
  const Engine_options &options = Engine_options::Instance();
  // A gap since the last poll: what the devices remember is stale, so no
  // movement is read across it.
  if (lastPoll == 0 || now - lastPoll > INPUT_GAP_MS) {
    hasCursorBase = false;
    ++deviceRemakes;
  }
  lastPoll = now;

  int32_t x = 0;
  int32_t y = 0;
  const int32_t width = std::max(1, input->Screen_Width());
  const int32_t height = std::max(1, input->Screen_Height());
  // The last pixel is width - 1, so mouseX runs from 0 to just under 1. A cursor outside the
  // screen leaves the record's last position in place.
  const bool inside = input->Cursor_Position(x, y) && x >= 0 && y >= 0 && x < width && y < height;
  CPwWidget *const hovered = app.GetHovered();
  // A widget lying over the game takes the pointer: edge scrolling is switched off, and the middle
  // button and the cursor's movement are not read, while the keys still steer.
  const bool overGame = hovered == nullptr || hovered == this;
  record.edgeScrollOff = overGame ? 0 : 1;
  if (inside) {
    record.mouseX = static_cast<float>(x) / static_cast<float>(width);
    record.mouseY = static_cast<float>(y) / static_cast<float>(height);
  }

  const auto down = [this](const uint32_t key) { return input->Is_Key_Down(key); };
  // || binds tighter than ?:, so either key gives 1. Opposite keys can both be set here, as
  // nothing in this method cancels one against the other.
  record.forward = down(VK_UP) || down('W') ? 1 : 0;
  record.back = down(VK_DOWN) || down('S') ? 1 : 0;
  record.left = down(VK_LEFT) || down('A') ? 1 : 0;
  record.right = down(VK_RIGHT) || down('D') ? 1 : 0;
  if (down(VK_PRIOR)) {
    record.wheelSteps += ZOOM_STEP;
  }
  if (down(VK_NEXT)) {
    record.wheelSteps -= ZOOM_STEP;
  }
  record.fast = down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT) ? 1 : 0;
  const bool rotate = down(VK_NUMPAD0) || down(VK_CAPITAL) || (inside && overGame && down(VK_MBUTTON));
  record.freeLook = rotate && options.enable_mouse_free_look.Get() != 0 ? 1 : 0;

  if (inside && overGame) {
    if (hasCursorBase) {
      record.mouseDx = static_cast<float>(x - cursorBaseX);
      record.mouseDy = static_cast<float>(y - cursorBaseY);
    }
    hasCursorBase = true;
    cursorBaseX = x;
    cursorBaseY = y;
  }
}

// One frame's step, which does nothing before the client exists. Input comes first, so that
// targeting and the pick rectangle work from this frame's state, and the camera is recorded only
// after the script camera has had its turn.
void Game::Update() {
  if (client == nullptr) {
    return;
  }
  Run_Requested_Load_Window();
  // The devices are not polled while the interface is disabled. If that lasts longer than
  // INPUT_GAP_MS, the next poll takes a fresh cursor base.
  if (client->Interface_Disable_Count() == 0) {
    Poll_Input(platform::GetTickCount());
  }
  Process_Mouse_Events();
  Update_Targeting();
  Update_Pick_Rectangle();
  if (scriptCamera != nullptr) {
    scriptCamera->Update(*client);
  }
  Follow_Interface_Disable();
  Notice_Level_End();
  Record_Camera();
  Drop_Old_Message_Lines(platform::GetTickCount());
  // The fog of war and what each replica shows follow the local player's eyes.
  if (scene != nullptr) {
    scene->Root().viewer = dynamic_cast<Client_Player *>(client->Local_Player());
  }
  if (directionDrag) {
    Update_Direction_Line();
  } else {
    Update_Placement();
    // The release waits until the view's landscape pick count differs from the stored one, so it
    // acts on a newer pick and not on the old one. With no view there is no pick to wait for, and
    // the release happens at once.
    if (placementReleaseAfter && (view == nullptr || view->Landscape_Pick_Count() != *placementReleaseAfter)) {
      placementReleaseAfter.reset();
      Release_Placement();
    }
  }
  Draw_Frame_Decals(platform::GetTickCount());
  Refresh_Command_Panel();
  if (commandPanel != nullptr) {
    commandPanel->Update_Model_View();
  }
}

// The server ends a level for good, and tells its replica so, once the game
// set has named a victor: the messages of victory and defeat are the game
// set's, the way back to the menus is the player's Enter.
void Game::Notice_Level_End() {
  // levelEnded is a latch: once the level's replica is seen destroyed it stays true, even if the
  // object itself goes away. The hint has its own flag and is written once, on the first frame
  // without an open text window.
  const Client_Level *const level = world != nullptr ? world->Client_Level_Object() : nullptr;
  if (!levelEnded && level != nullptr && level->Is_Destroyed()) {
    levelEnded = true;
  }
  // The hint waits until the game set's own messages are read: a text
  // window drawn over it would show it through its glass.
  const bool textOpen = scriptWindows != nullptr && !scriptWindows->Text_Windows().empty();
  if (levelEnded && !gameOverHintShown && !textOpen) {
    gameOverHintShown = true;
    Add_Message_Line(Text_Of(L"INGAME_GAME_OVER"));
  }
}

void Game::Record_Camera() {
  if (camera != nullptr && client != nullptr && begun) {
    client->Place_Camera(camera->Position(), Vec2<float>{camera->Pitch(), camera->Heading()});
  }
}

// Paints the glow at the screen's edges from the camera's four edge flags. The band is 1/128 of
// the width, 8 pixels at 1024; on anything narrower than 128 pixels it rounds down to 0 and
// nothing is drawn.
void Game::Draw_Overlay(Draw_context &context) {
  if (camera == nullptr) {
    return;
  }
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  const float band = std::floor(width * 0.0078125f);
  if (band <= 0.0f) {
    return;
  }
  // A flag of 255 gives an alpha of 100 and one of 128 gives 50, so the glow never becomes opaque.
  const auto glow = [](const uint8_t value) {
    Colour colour;
    colour.Set_ARGB(static_cast<uint32_t>(100.0f * static_cast<float>(value) / 255.0f), 255, 255, 255);
    return colour;
  };
  const Colour clear(0x00FFFFFFu);
  if (const uint8_t left = camera->Edge_Flag_Left()) {
    // The corner colours go top left, top right, bottom left, bottom right: the glow lies on the
    // screen's edge and fades to clear inward. The bands stop one band short of the screen's
    // corners, so that no two of them overlap.
    context.Fill_Rect(0.0f, band, band, height - band, glow(left), clear, glow(left), clear);
  }
  if (const uint8_t right = camera->Edge_Flag_Right()) {
    context.Fill_Rect(width - band, band, width, height - band, clear, glow(right), clear, glow(right));
  }
  if (const uint8_t top = camera->Edge_Flag_Top()) {
    context.Fill_Rect(band, 0.0f, width - band, band, glow(top), glow(top), clear, clear);
  }
  if (const uint8_t bottom = camera->Edge_Flag_Bottom()) {
    context.Fill_Rect(band, height - band, width - band, height, clear, clear, glow(bottom), glow(bottom));
  }
}

Client_Side_Object *Game::Looked_At_Object() const {
  if (commandPanel != nullptr && commandPanel->GetShownObject() != nullptr) {
    return commandPanel->GetShownObject();
  }
  return Focus_Object();
}

bool Game::Object_Numbers_Shown() const {
  const Client *const game = Game_Client();
  return !CInGamePanelWnd::Window_Over_Panel() && game != nullptr && !game->Is_Game_Interface_Disabled();
}

void Game::Draw_Overlay_Numbers(Draw_context &context, void *const game) {
  Game &self = *static_cast<Game *>(game);
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  if (!self.Object_Numbers_Shown() || renderer == nullptr) {
    return;
  }
  const Shown_Object shown = Shown_Object::Of(self.Looked_At_Object());
  Overlay_Numbers::Draw(context, shown,
                        renderer->Load_Font(context.Pixel_Width() < 800 ? NUMBER_FONT : WINDOW_FONT));
}

// Paints in layers over the world: edge glow, message lines, panel frames, object details, top
// strip, selection box, cost tag and food gauge. Locked input leaves these out, while the pause
// notice and the score list are handled either way.
void Game::Draw(Draw_context &context) {
  const float width = static_cast<float>(context.Pixel_Width());
  const float height = static_cast<float>(context.Pixel_Height());
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  Update_Disconnection_Icon(platform::GetTickCount());
  if (!Is_Input_Locked()) {
    Draw_Overlay(context);
    if (renderer != nullptr) {
      context.Set_Font(renderer->Load_Font(width >= 800.0f ? LARGE_FONT : SMALL_FONT));
    }
    const uint32_t now = platform::GetTickCount();
    float stacked = 0.0f;
    for (const Message_Line &line : messageLines) {
      // Expired lines are skipped here and removed after the loop, since erasing from the
      // container while walking it would upset the iteration.
      if (now - line.added > MESSAGE_LINE_LIFE_MS) {
        continue;
      }
      float textWidth = 0.0f;
      float textHeight = 0.0f;
      context.Measure_Plain_Text(textWidth, textHeight, line.text);
      const float lineHeight = height * textHeight;
      context.Set_Text_Colour(Colour(line.colour));
      // At height 768 with 20-pixel lines the newest line is printed at row 525 and the next older
      // one, 23 pixels higher, at 502. The newest comes first because new lines are pushed to the
      // front.
      context.Print_Plain_Text(static_cast<int32_t>(0.15625f * width),
                               static_cast<int32_t>(0.74083f * height - 2.0f * lineHeight - stacked - 3.0f),
                               line.text);
      stacked += lineHeight + 3.0f;
    }
    Drop_Old_Message_Lines(now);
    // A soft disable hides the panels, frames included; a hard one leaves
    // them to the window's own disabled state.
    const Client *const shown = Game_Client();
    const bool framesShown = shown == nullptr || !shown->Is_Game_Interface_Disabled() ||
                             shown->Is_Game_Interface_Hard_Disabled();
    if (framesShown) {
      CPwApplication::PwDrawTexture(0.0f, 0.7291667f * height, 0.20625f * width, height, bottomLeftPanel, context);
      CPwApplication::PwDrawTexture(0.785f * width, 0.71416664f * height, width, height, bottomRightPanel, context);
    }
    if (Object_Numbers_Shown()) {
      const Shown_Object shown = Shown_Object::Of(Looked_At_Object());
      if (!shown.Is(Shown_Object::NONE)) {
        infoPanel.Draw(context, shown,
                       height <= 600.0f && renderer != nullptr ? renderer->Load_Font(NUMBER_FONT) : nullptr);
      }
    }
    if (framesShown) {
      CPwApplication::PwDrawTexture(0.0107421875f * width, 0.0104166667f * height, 0.9892578125f * width,
                                    0.0690104f * height, topPanel, context);
      Draw_Top_Strip(context, renderer);
    }
    Draw_Selection_Box(context);
    Draw_Wall_Cost_Tag(context, renderer);
    if (framesShown) {
      if (renderer != nullptr) {
        context.Set_Font(renderer->Load_Font(WINDOW_FONT));
      }
      Draw_Food_Gauge(context, renderer);
    }
  }
  const std::wstring paused = Paused_Text();
  if (!paused.empty() && renderer != nullptr) {
    context.Set_Font(renderer->Load_Font(WINDOW_FONT));
    context.Set_Text_Colour(Colour(OPAQUE_WHITE));
    float textWidth = 0.0f;
    float textHeight = 0.0f;
    context.Measure_Plain_Text(textWidth, textHeight, paused);
    context.Print_Plain_Text(static_cast<int32_t>(0.5f * width - 0.5f * textWidth * width),
                             static_cast<int32_t>(0.8f * height), paused);
  }
  Draw_Score_List(context, renderer);
  // The game window has no frame or background: the world shows through.
  if (renderer != nullptr) {
    context.Set_Font(renderer->Load_Font(WINDOW_FONT));
  }
}

std::wstring Game::Paused_Text() const {
  return Time_Manager::Client_Clock().Is_Paused() ? Text_Of(L"INGAME_GAME_PAUSED") : std::wstring();
}

void Game::On_Connection_Lost(const platform::Net_Result reason) {
  const wchar_t *const text = reason == platform::Net_Result::Connection_Closed
                                  ? L"INGAME_CONNECTION_WAS_TERMINATED_BY_THE_SERVER"
                                  : L"INGAME_CONNECTION_TO_THE_SERVER_HAS_BEEN_LOST";
  PwMessageBox(Text_Of(L"INGAME_NETWORK_CLIENT"), Text_Of(text), PW_MESSAGE_BOX_OK, true);
  if (Game_App *const host = Game_App::Instance()) {
    host->PostAppMessage(Game_App::APP_END_GAME, 0, 0);
  }
}

// The order follows who points at whom: schematics and view go before the scene, client objects
// before the client, the level before client and server, and the world last, since both were built
// on it.
void Game::Destroy_Game() {
  End_Placement_Preview();
  // They stand in the scene, which goes below; the bars and rings lie on
  // the landscape, which the world deletes.
  frameDecals.clear();
  healthBars.Release();
  directionLine.reset();
  waypointFlag.reset();
  rallyLine.reset();
  rallyFlag.reset();
  buoy.reset();
  // The shared pointer is cleared only if it still names this view, so one set by another game is
  // left alone. The landscape's scene pointer further down is handled the same way.
  if (Schematic::Client_View() == view.get()) {
    Schematic::Set_Client_View(nullptr);
  }
  view.reset();
  if (scene != nullptr) {
    scene->Root().viewer = nullptr;
  }
  // The client holds a bare pointer to clipPresenter, so it must let go before the presenter is
  // released below. Its objects are deleted while it is still there to be asked for them.
  if (client != nullptr) {
    client->Set_Clip_Presenter(nullptr);
    Game_World::Delete_Client_Objects(*client);
  }
  clipPresenter.reset();
  if (world != nullptr) {
    world->Delete_Level();
  }
  delete client;
  client = nullptr;
  delete server;
  server = nullptr;
  if (Client_Landscape::Scene() == scene.get()) {
    Client_Landscape::Set_Scene(nullptr);
  }
  scriptCamera.reset();
  camera.reset();
  scene.reset();
  world.reset();
}

// Destroy_Game runs first because the client still holds a pointer to scriptWindows, which is
// released further down. The base class is called last, after the widgets and commands are gone.
void Game::OnDestroy() {
  if (currentGame == this) {
    currentGame = nullptr;
  }
  Destroy_Game();
  messageLines.clear();
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    renderer->Free_Sprite(bottomLeftPanel);
    renderer->Free_Sprite(bottomRightPanel);
    renderer->Free_Sprite(topPanel);
    renderer->Free_Sprite(waypointCursor);
    renderer->Free_Sprite(patrolCursor);
    renderer->Free_Sprite(playerFlag);
    renderer->Free_Sprite(woodIcon);
    infoPanel.Free(*renderer);
  }
  // The member is set to null before Destroy, so a handler that runs meanwhile finds null and not
  // a widget half gone. A widget that was never made, or is already destroyed, is skipped.
  const auto destroy = [](auto *&widget) {
    if (widget != nullptr) {
      auto *const ending = widget;
      widget = nullptr;
      ending->Destroy();
    }
  };
  Destroy_Panel_Windows();
  scriptWindows.reset();
  destroy(objectivesWindow);
  destroy(menuWindow);
  destroy(commandPanel);
  destroy(settingsButton);
  destroy(objectivesButton);
  destroy(globalDiplomacyButton);
  destroy(diplomacyButton);
  destroy(tributesButton);
  destroy(chatButton);
  destroy(chatWindow);
  destroy(disconnectionIcon);
  Hide_Entering_Game_Screen();
  for (std::unique_ptr<TPwCommand<Game>> &command : panelCommands) {
    command.reset();
  }
  cheatWords.clear();
  hotKeys.clear();
  CPwWindow::OnDestroy();
}
