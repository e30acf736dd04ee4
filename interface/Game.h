#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "clientserver/CDPClientInGameCallback.h"
#include "core/Vec3.h"
#include "orders/Order_Parameters.h"
#include "platform/Scan_Code.h"
#include "v/Structures/Bitmap.h"
#include "core/Lcg_Random.h"
#include "terrain/Footprint_Tile.h"
#include "interface/Disconnection_Watch.h"
#include "interface/Food_Gauge.h"
#include "interface/Health_Bar_Decals.h"
#include "interface/Info_Panel.h"
#include "v/Structures/Renderable_decal.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Building_Blueprint;
class CDiplomacyWnd;
class CDiplomaticReportWnd;
class CGameCamera;
class CTributesWnd;
class Command_Blueprint;
class Footprint_Blueprint;
class Manifestor_Blueprint;
class Network_Packet;
class Renderable;
class CGameInterface;
class Client_Side_Object;
class Object_Finder_Blueprint;
class CPwButton;
class CPwBitmap;
class CPwRenderer;
class Client_Player;
class Client;
class Game_World;
class Game_Clip_Presenter;
class CInGameChatWnd;
class Game_Script_Windows;
class Mission_Objectives_Window;
class Script_Camera;
class Game_interface;
class Game_view;
class Order_Blueprint;
struct Order_Parameters;
class Scene_manager;
class Server;
class Schematic;
class Schematic_Line;
class Sprite;

// Where the game window reads the player's cursor and keys: the window's
// cursor position in pixels and its key state by Win32 virtual-key code.
// Scripted input sets both as a player's hands would.
class Game_Input_Source {
 public:
  virtual ~Game_Input_Source() = default;
  // False when the cursor position is unknown.
  virtual bool Cursor_Position(int32_t &x, int32_t &y) const = 0;
  virtual bool Is_Key_Down(uint32_t virtualKey) const = 0;
  // The scan code of the key that gives this virtual key on the current
  // layout; 0 when no key does.
  virtual uint32_t Scan_Code(uint32_t virtualKey) const { return platform::Scan_Code_Of_Virtual_Key(virtualKey); }
  // Until the mouse next moves, the cursor stands at the screen's centre.
  virtual void Centre_Cursor() = 0;
  virtual int32_t Screen_Width() const = 0;
  virtual int32_t Screen_Height() const = 0;
};

// The full-screen window that hosts a running game: it owns the game's
// Server, Client and world (so no game object outlives it), the scene the
// world stands in, the game camera, the interface panels and the in-game
// menu, and the message lines shown over the world.
class Game : public CPwWindow, public CDPClientInGameCallback {
 public:
  static constexpr size_t MESSAGE_LINE_LIMIT = 15;
  static constexpr uint32_t MESSAGE_LINE_LIFE_MS = 15000;
  static constexpr uint32_t OPAQUE_WHITE = 0xFFFFFFFFu;
  // Devices that have not been polled for longer than this are re-made.
  static constexpr uint32_t INPUT_GAP_MS = 800;
  static constexpr int32_t ZOOM_STEP = 15;

  struct Message_Line {
    uint32_t added;
    uint32_t colour;
    std::wstring text;
  };

  // facade may be null (tests without graphics): then nothing is drawn and
  // the camera is not fed.
  Game(Game_interface *facade, Game_Input_Source *input);

  // The game window of this process, null when no game runs.
  static Game *Instance();

  // Creates the Server and the Client and loads and starts the level or
  // saved game. False, with what the player is to be told, when the file
  // did not load or the level did not start; the caller tells it and ends
  // the game.
  // A restart name, when given, is the file a restart of this game begins
  // (a game brought back from its kept copy restarts what it began as).
  bool Start(const std::wstring &fileName, std::wstring &refusal, const std::wstring &restartName = std::wstring());
  // What every game makes before it loads: the world and the Client, and
  // the Server when this machine hosts (a joining machine has none). A
  // network start then drives the loading itself.
  void Create_Game_Objects(bool withServer);
  // The game's Server; null on a joining machine or before the game objects
  // are made.
  Server *Game_Server() const { return server; }
  // Once per window: the cursors and the input devices.
  void Load_Cursors();
  // The level is ready on the client (the server's message 15).
  void Begin_Game();
  bool Has_Begun() const { return begun; }

  void Add_Message_Line(const std::wstring &text);
  void Add_Message_Line_Colour(uint32_t colour, const std::wstring &text);
  // Newest first; lines older than MESSAGE_LINE_LIFE_MS at `now` go.
  void Drop_Old_Message_Lines(uint32_t now);
  const std::deque<Message_Line> &Message_Lines() const { return messageLines; }
  // The words drawn over a paused game; empty while the clock runs.
  std::wstring Paused_Text() const;

  // Ends every half-given command and what it shows.
  void Reset_Targeting();
  // Switches the interface off for the window's life; the world stays.
  void Switch_Interface_Off();
  bool Is_Interface_Off() const { return interfaceOff; }
  // The player's hands are off the game: the interface is switched off, or
  // a script has it disabled for a scene. The mouse then neither selects
  // nor commands.
  bool Is_Input_Locked() const;

  // The per-frame update, after the Client's.
  void Update();
  // Window activation as the system tells it.
  void Set_Active(bool active) { this->active = active; }
  bool Is_Active() const { return active; }
  // The chat window of a network game, shown or hidden; nothing in a
  // single-player game, which has none.
  void Toggle_Chat_Window();
  // The chat window of a network game, made when the game begins; null in a
  // single-player game.
  CInGameChatWnd *Chat_Window() const { return chatWindow; }
  // The in-game menu, run modally (the single-player game paused around it).
  void Run_Menu();

  // What the camera is fed from the input each frame. A poll after a gap
  // of more than INPUT_GAP_MS starts the devices afresh.
  void Poll_Input(uint32_t now);
  int32_t Device_Remakes() const { return deviceRemakes; }
  // Once the server has ended the level, the player is told so and Enter
  // leaves for the menus.
  void Notice_Level_End();
  bool Level_Ended() const { return levelEnded; }
  // The camera's place goes to the client, whose state a save writes.
  void Record_Camera();

  CGameCamera *Camera() const { return camera.get(); }
  Scene_manager *Scene() const { return scene.get(); }
  Game_view *View() const { return view.get(); }
  // The briefing clips of this game; null before Start.
  Game_Clip_Presenter *Clip_Presenter() const { return clipPresenter.get(); }
  Game_World *World() const { return world.get(); }
  CPwButton *Settings_Button() const { return settingsButton; }
  CPwButton *Chat_Button() const { return chatButton; }
  CPwButton *Objectives_Button() const { return objectivesButton; }
  // The windows of the server's scripts: text windows and the mission
  // objectives, which the objectives button shows and the O key shows and
  // hides.
  Game_Script_Windows *Script_Windows() const { return scriptWindows.get(); }
  Mission_Objectives_Window *Objectives_Window() const { return objectivesWindow; }
  // Shows the objectives window in place of the window open, or keeps it
  // open when it is the one.
  void Open_Objectives_Window();
  // The O key: closes the objectives window when it is the one open, else
  // opens it.
  void Toggle_Objectives_Window();
  CPwWindow *Menu_Window() const { return menuWindow; }
  // The in-game windows of the top panel; null before the interface is
  // built.
  CDiplomaticReportWnd *Report_Window() const { return reportWindow; }
  CDiplomacyWnd *Diplomacy_Window() const { return diplomacyWindow; }
  CTributesWnd *Tributes_Window() const { return tributesWindow; }
  CPwButton *Global_Diplomacy_Button() const { return globalDiplomacyButton; }
  CPwButton *Diplomacy_Button() const { return diplomacyButton; }
  CPwButton *Tributes_Button() const { return tributesButton; }
  // At most one in-game window is open at a time; while one is, the
  // client's game text windows are hidden.
  CPwWindow *Open_Window() const { return openWindow; }
  // Hides the open window and shows the game text windows again; nothing
  // when none is open.
  void Close_Current_Window();
  // The button stops flashing; the open window, or else the game text
  // windows, hide; a building being placed is given up; the window shows
  // as the open one. Nothing but the flashing for a window that does not
  // exist.
  void Open_In_Game_Window(CPwButton *button, CPwWindow *window);
  // A game-set action asked for the load window: it runs at the next
  // update.
  void Request_Load_Window() { loadWindowRequested = true; }
  bool Load_Window_Requested() const { return loadWindowRequested; }
  // No network session, hosted or joined, exists in this process.
  bool Is_Single_Player() const;

  // Building placement
  // What message 20 asks the server: place the blueprint there and set
  // the builders to build it.
  struct Placement_Request {
    int32_t blueprintId = -1;
    Vec3<float> position = {0.0f, 0.0f, 0.0f};
    // Pitch and heading.
    std::array<float, 2> heading = {0.0f, 0.0f};
    int32_t wallStep = 0;
    int32_t wallStyle = 0;
    bool keepPlacing = false;
    std::vector<int32_t> builders;
  };
  static constexpr uint8_t MESSAGE_PLACE_BUILDING = 20;
  // A quarter turn: a random stamp-down angle lies in [0, this).
  static constexpr float QUARTER_TURN = 1.5707964f;
  // Win32 virtual-key code of Shift, which keeps a placement going.
  static constexpr uint32_t VK_PLACEMENT_SHIFT = 0x10;

  // Starts the preview of the command's stamp-down object when the command's
  // order builds; nothing for any other command.
  void Begin_Placement(const Command_Blueprint *command);
  // The same blueprint again keeps the preview where and as it stands.
  void Start_Placement_Preview(Manifestor_Blueprint *blueprint);
  // Every frame while no direction drag runs: follows the ground under the
  // cursor, adapts a tower or gatehouse to an own wall and tests the spot.
  void Update_Placement();
  // The right button released over the ground: sends the placement, then
  // the hovered command when there is one.
  void Release_Placement();
  // The ground under a click is known only once a frame has picked there:
  // a release placed before then would land where the cursor was before.
  void Release_Placement_After_Next_Pick();
  // Sends message 20 for a spot the last test accepted and the player can
  // pay for; unless Shift is held the placement then ends.
  void Send_Placement();
  // Every cancel and every selection reset: the preview goes.
  void End_Placement_Preview();
  // The right press over the preview of a wall section (a wall, corner or
  // cross piece of some style) starts a wall run on the tile under the
  // cursor; false, starting nothing, for any other preview or while a run
  // is dragged.
  bool Begin_Wall_Run();
  bool Is_Wall_Run() const { return wallPreviewOn; }
  Tile_Coordinate Wall_Run_Start() const { return wallStart; }
  // The run's layout goes; the placement goes on.
  void End_Wall_Preview();
  // This frame's ground decals: the bars (Draw_Bar_Decals), the rings
  // round each selected object while F1 is held, and round the spot under
  // the cursor while a kind with a stamp-down ring is placed. The previous
  // frame's go; with the interface off none come.
  void Draw_Frame_Decals(uint32_t tickMs);
  // The player's heading for the preview, tested again.
  void Set_Placement_Heading(float heading);
  // The rotation keys: a quarter turn up (0, pi/2, pi, 3pi/2 and round) or
  // down; a heading near none of the four stays as it is.
  void Turn_Placement(bool up);
  bool Is_Placing() const { return placementPreview != nullptr; }
  bool Placement_Valid() const { return placementValid; }
  Manifestor_Blueprint *Placement_Sent_Blueprint() const { return placementSentBlueprint; }
  // The player's heading record and the adapted heading record.
  const std::array<float, 4> &Placement_Pose() const { return placementPose; }
  const Renderable *Placement_Preview() const { return placementPreview.get(); }
  // Why the last test refused the spot, for the tooltip.
  const std::wstring &Hover_Text() const { return hoverText; }
  // The centre of the 5-unit tile the point lies on, at the point's height.
  static Vec3<float> Snap_To_Tile_Centre(const Vec3<float> &point);
  // The heading record sent for the blueprint: a random quarter-turn angle
  // from the generator when it asks for one, else the preview's.
  static std::array<float, 2> Sent_Heading(const Manifestor_Blueprint &blueprint, const std::array<float, 2> &preview,
                                           Lcg_Random &random);
  static void Write_Placement(Network_Packet &packet, const Placement_Request &request);

  // Command panel
  CGameInterface *Command_Panel() const { return commandPanel; }
  // The engine the game draws through; null without graphics.
  Game_interface *Facade() const { return facade; }
  // The panel's per-frame refreshes while something is selected and no box
  // is being dragged.
  void Refresh_Command_Panel();
  // Cancels for the selection, to the local player's server object: the
  // queued orders of the blueprint (52; nothing for an empty selection), or
  // the queued spawns of the order's character in the selected buildings,
  // ten of them while Shift is held, else one (53).
  void Send_Command_Cancel(const Order_Blueprint &order);
  void Send_Spawn_Cancel(const Order_Blueprint &order);
  bool Is_Shift_Held() const;

  // Mouse and selection
  // Every change of the selection ends here: half-given commands and what
  // they show go, and the command panel is rebuilt loudly for the object
  // (null: for the selection). Nothing without a local player.
  void Reset_Selection(Client_Side_Object *shown);
  // A terminated unit the command panel shows: the panel shows no object.
  void Unit_Terminated(Client_Side_Object &unit);
  // Sends the command for the selection, aimed at what the player points
  // at: the order command (3), a formation (18) or, for buildings given a
  // right click, the order their spawned units take (60).
  void Select_Command(const Command_Blueprint *command);
  // The rally line, flag and buoy of a selected building go.
  // The rally point of a selected building: the flag (the buoy when its
  // units appear on water) at the destination and a line of at most 5 units
  // toward the place to face. Keep leaves them as they are.
  void Set_Rally_Mode(bool onWater) { rallyMode = onWater; }
  void Show_Rally_Markers(const Order_Parameters &record);
  void Hide_Rally_Markers(bool keep = false);
  // The mouse only latches its events; each frame's update hands the camera
  // the rectangle to pick in and then works the events off in order.
  void Update_Pick_Rectangle();
  void Process_Mouse_Events();
  // The object under the cursor or last chosen; null when none or gone.
  Client_Side_Object *Focus_Object() const;
  void Set_Focus_Object(Client_Side_Object *object);
  void Clear_Focus_Object();
  // A camera path or move began: the box being dragged is dropped.
  void Cancel_Box() { boxSelecting = false; }
  bool Is_Box_Selecting() const { return boxSelecting; }
  // This frame's health and charge bars on the ground under the focus
  // object (and its formation's members) and the selection; none while the
  // interface is off.
  void Draw_Bar_Decals(Health_Bar_Decals::Decal_List &decals);
  // Whether the cursor at these screen fractions lies on an opaque pixel of
  // a panel image.
  bool Over_Bottom_Left_Panel(float x, float y);
  bool Over_Bottom_Right_Panel(float x, float y);
  bool Over_Top_Panel(float x, float y);
  bool Over_Minimap(float x, float y) const;
  bool Over_Panels(float x, float y);
  void OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  // A box dragged from the world ends where the button comes up, over a
  // panel, the minimap or a window as well.
  bool Takes_Release_Anywhere() const override { return true; }
  void OnLButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonDblClk(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseWheel(int32_t delta) override;

  // Command targeting
  // Whether some selected unit can take the command at the cursor now.
  bool Can_Apply_Command(const Command_Blueprint *command);
  // The command a right click would give, and its cursor, chosen anew.
  void Update_Targeting();
  bool Begin_Direction_Drag(const Command_Blueprint *command);
  void Fill_Order_Target(const Command_Blueprint *command);
  void Issue_Command(const Command_Blueprint *command);
  void Send_Group_Target();
  void Set_Pending_Command(const Command_Blueprint *command) { pendingCommand = command; }
  const Command_Blueprint *Pending_Command() const { return pendingCommand; }
  const Command_Blueprint *Hovered_Command() const { return hoveredCommand; }
  const Command_Blueprint *Last_Command() const { return lastCommand; }
  void Clear_Last_Command() { lastCommand = nullptr; }
  // The commands the selection offers for the cursor, as the command panel
  // lists them when it rebuilds.
  void Clear_Cursor_Commands();
  void Add_Cursor_Command(const Command_Blueprint *command);
  void Cycle_Cursor_Command();
  void Set_Cursor_Point(const Vec3<float> &point) { cursorPoint = point; }
  void Set_Drag_Anchor(const Vec3<float> &point) { dragAnchor = point; }
  bool Is_Direction_Drag() const { return directionDrag; }
  // The flag at a move's waypoint and the line toward where the units will
  // face; null before the cursors are loaded.
  const Schematic *Waypoint_Flag() const { return waypointFlag.get(); }
  const Schematic *Rally_Flag() const { return rallyFlag.get(); }
  const Schematic *Buoy() const { return buoy.get(); }
  const Schematic_Line *Rally_Line() const { return rallyLine.get(); }
  const Schematic_Line *Direction_Line() const { return directionLine.get(); }
  // Each frame of a direction drag: the line from the waypoint toward the
  // ground under the cursor.
  void Update_Direction_Line();
  const Order_Parameters &Order_Target() const { return *orderTarget; }
  int32_t Order_Modifier() const { return orderModifier; }
  // Whether the command panel's button was right-clicked for the command
  // being sent (the right-click flag of message 3).
  void Set_Right_Click_Command(bool flag) { rightClickCommand = flag; }

 protected:
  // What the view picked inside last frame's rectangle, and the ground
  // point under the cursor (false when there was none).
  virtual void Collect_Picks(std::vector<Renderable *> &picks);
  virtual bool Landscape_Pick(Vec3<float> &point);

 public:

  // CPwWidget
  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  // The glow along the screen edges at which the cursor pushes the camera.
  virtual void Draw_Overlay(Draw_context &context);
  // The object the information panel and the overlay numbers show: the one
  // whose commands the command panel shows, else the focus; null for none.
  Client_Side_Object *Looked_At_Object() const;
  // The information panel and the overlay numbers give way to a window
  // over the panel and go with the disabled interface.
  bool Object_Numbers_Shown() const;
  // The main view's drawing after the scene: the overlay numbers.
  static void Draw_Overlay_Numbers(Draw_context &context, void *game);
  // While the client gathers association lines: each drawn in the world.
  static void Draw_Association_Lines(Draw_context &context, void *game);
  // The stocks named over the top panel, the command a click would give or
  // the object under the cursor, and why a building cannot stand where the
  // cursor points.
  const std::wstring *GetTooltipText() const override;
  // The window covers the screen: its tooltip is where the cursor points,
  // not where it came in.
  bool TooltipFollowsCursor() const override { return true; }
  // Ascending by "Player Score"; of equal scores the later player in the
  // list comes first.
  static void Sort_Players_By_Score(const std::vector<Client_Player *> &players, std::vector<Client_Player *> &sorted);
  static std::vector<size_t> Score_Order(const std::vector<float> &scores);
  // The top panel's flag of a player colour; empty for a colour with none.
  static std::string Player_Flag_File(int32_t colourIndex);
  const Sprite *Player_Flag() const { return playerFlag; }
  // Shown while the server has sent nothing for a while.
  CPwBitmap *Disconnection_Icon() const { return disconnectionIcon; }
  // The wall sections whose wood the cost tag by the cursor adds up; 0
  // when no tag shows.
  int32_t Wall_Cost_Sections() const;

  // Keyboard, hot keys and panel callbacks
  // Letter keys act by where they sit on the keyboard, whatever its layout:
  // the letter whose key has the same scan code as the pressed one.
  static constexpr size_t LETTER_COUNT = 26;
  static const std::array<uint8_t, LETTER_COUNT> LETTER_SCAN_CODES;
  // The keys right of P, which turn a building being placed.
  static constexpr uint32_t SCAN_TURN_UP = 26;
  static constexpr uint32_t SCAN_TURN_DOWN = 27;
  // The letter 'A' to 'Z' at the key's place; 0 for a key that is none.
  char Letter_Of(uint32_t virtualKey) const;
  void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
  void OnKeyUp(uint32_t virtualKey) override;
  // Matched against the cheat words in a single-player game.
  void OnChar(wchar_t character, uint32_t repeat) override;
  // The server's answer to a hot key: selects the nearest object found, or
  // the next nearest when the same hot key was answered last. False when
  // nothing was selected.
  bool Jump_To_Next_Object(const std::vector<Client_Side_Object *> &objects);
  // The game set's hot-key finders, by letter, taken when the game began.
  const std::map<char, const Object_Finder_Blueprint *> &Hot_Keys() const { return hotKeys; }
  bool Shift_Held() const { return shiftHeld; }
  bool Ctrl_Held() const { return ctrlHeld; }
  bool Key_R_Held() const { return keyRHeld; }
  bool Key_F_Held() const { return keyFHeld; }
  bool Key_G_Held() const { return keyGHeld; }
  bool Key_Q_Held() const { return keyQHeld; }
  bool F1_Held() const { return f1Held; }
  bool Score_List_Shown() const { return scoreListShown; }
  const std::wstring &Typed_Text() const { return typedText; }

  // The top panel's buttons and the windows they open. Each returns 1: the
  // click was handled.
  int32_t On_Settings_Button(CPwWidget *sender);
  int32_t On_Objectives_Button(CPwWidget *sender);
  int32_t On_Global_Diplomacy_Button(CPwWidget *sender);
  int32_t On_Diplomacy_Button(CPwWidget *sender);
  int32_t On_Tributes_Button(CPwWidget *sender);
  int32_t On_Chat_Button(CPwWidget *sender);
  // The cheat words' callbacks: each switches one cheat on for the local
  // player.
  void Cheat_Callback_0();
  void Cheat_Callback_1();
  void Cheat_Callback_2();
  // The full-screen picture while a game is being entered; shown once.
  void Show_Entering_Game_Screen();
  void Hide_Entering_Game_Screen();
  CPwWidget *Entering_Screen() const { return enteringScreen; }

  // CDPClientInGameCallback
  void On_Connection_Lost(platform::Net_Result reason) override;
  void On_Player_Left(int32_t playerId) override;

 protected:
  ~Game() override;

 private:
  void Create_Scene();
  // Head-up drawing
  void Load_Player_Flag();
  void Create_Disconnection_Icon();
  void Update_Disconnection_Icon(uint32_t now);
  void Draw_Selection_Box(Draw_context &context) const;
  void Draw_Top_Strip(Draw_context &context, CPwRenderer *renderer);
  void Draw_Food_Gauge(Draw_context &context, CPwRenderer *renderer);
  void Draw_Wall_Cost_Tag(Draw_context &context, CPwRenderer *renderer);
  void Draw_Score_List(Draw_context &context, CPwRenderer *renderer);
  const std::wstring *Focus_Tooltip(Client_Side_Object &focus) const;
  std::wstring Score_Name(const Client_Player &player) const;
  Sprite *playerFlag = nullptr;
  Sprite *woodIcon = nullptr;
  CPwBitmap *disconnectionIcon = nullptr;
  Disconnection_Watch disconnectionWatch;
  Food_Gauge foodGauge;
  // What GetTooltipText last handed out.
  mutable std::wstring tooltipText;
  // Building placement
  bool Placement_Ground_Point(Vec3<float> &point) const;
  void Adapt_Wall_Piece(int32_t tileX, int32_t tileZ);
  void Show_Preview_Model(Manifestor_Blueprint *blueprint, float heading);
  bool Can_Afford_Placement() const;
  std::vector<int32_t> Selected_Builders() const;
  // Lays the dragged run out to the cursor's tile and previews it; false
  // when it holds one piece at most, which then places as any building.
  bool Update_Wall_Run();
  // The release over a dragged run of more than one piece sends it when
  // the player has the wood; true when the run was handled so.
  bool Release_Wall_Run();
  void Remove_Placement_Preview();
  void Create_Interface();
  // Network games: the chat window with the players of the game's table.
  void Create_Chat_Window();
  void Create_Script_Windows();
  void Follow_Interface_Disable();
  // What a script's disable takes away while it lasts, and gives back.
  void Lock_Interface(bool locked);
  std::array<CPwButton *, 6> Panel_Buttons() const;
  // The panel buttons the lock hid, shown again when it ends.
  std::vector<CPwButton *> lockHiddenButtons;
  bool interfaceLocked = false;
  void Switch_Window_Button(int32_t which, bool enabled, bool changed, const std::string &tooltipKey);
  void Destroy_Game();
  // Keyboard, hot keys and panel callbacks
  struct Cheat_Word {
    std::wstring word;
    void (Game::*callback)();
  };
  void Register_Cheat_Words();
  void Fill_Hot_Keys();
  bool Handle_Keys_Before_The_Interface(uint32_t virtualKey, Client *client);
  void Handle_Named_Key(uint32_t virtualKey, Client *client);
  bool Handle_Letter(char letter, Client *client);
  bool Send_Hot_Key(char letter, Client *client);
  void Delete_Own_Units(Client *client);
  void Apply_Cheat(int32_t cheat);
  bool Is_Paused() const;
  bool shiftHeld = false;
  bool ctrlHeld = false;
  bool keyRHeld = false;
  bool keyFHeld = false;
  bool keyGHeld = false;
  bool keyQHeld = false;
  bool f1Held = false;
  bool scoreListShown = true;
  std::wstring typedText;
  std::vector<Cheat_Word> cheatWords;
  std::map<char, const Object_Finder_Blueprint *> hotKeys;
  char jumpKey = 0;
  char jumpPreviousKey = 0;
  int32_t jumpIndex = 0;
  CPwWidget *enteringScreen = nullptr;
  std::unique_ptr<TPwCommand<Game>> panelCommands[6];

  Game_interface *facade;
  Game_Input_Source *input;
  std::unique_ptr<Game_World> world;
  std::unique_ptr<Scene_manager> scene;
  std::unique_ptr<CGameCamera> camera;
  std::unique_ptr<Game_view> view;
  Server *server = nullptr;
  Client *client = nullptr;
  std::unique_ptr<Game_Clip_Presenter> clipPresenter;
  bool inputReady = false;
  bool begun = false;
  bool interfaceOff = false;
  // The level has ended on the server: Enter leaves for the menus.
  bool levelEnded = false;
  // Whether the line telling that Enter leads back to the menus has been
  // added since the level ended.
  bool gameOverHintShown = false;
  bool active = true;
  uint32_t lastPoll = 0;
  int32_t deviceRemakes = 0;
  bool hasCursorBase = false;
  int32_t cursorBaseX = 0;
  int32_t cursorBaseY = 0;
  std::deque<Message_Line> messageLines;
  CPwWindow *menuWindow = nullptr;
  CDiplomaticReportWnd *reportWindow = nullptr;
  CDiplomacyWnd *diplomacyWindow = nullptr;
  CTributesWnd *tributesWindow = nullptr;
  CPwWindow *openWindow = nullptr;
  bool loadWindowRequested = false;
  void Create_Panel_Windows();
  void Destroy_Panel_Windows();
  void Run_Requested_Load_Window();
  Mission_Objectives_Window *objectivesWindow = nullptr;
  std::unique_ptr<Game_Script_Windows> scriptWindows;
  std::unique_ptr<Script_Camera> scriptCamera;
  bool scriptWindowsHidden = false;
  CPwButton *settingsButton = nullptr;
  CPwButton *objectivesButton = nullptr;
  CPwButton *globalDiplomacyButton = nullptr;
  CPwButton *diplomacyButton = nullptr;
  CPwButton *tributesButton = nullptr;
  CPwButton *chatButton = nullptr;
  CInGameChatWnd *chatWindow = nullptr;
  Sprite *topPanel = nullptr;
  Sprite *bottomLeftPanel = nullptr;
  Sprite *bottomRightPanel = nullptr;
  Info_Panel infoPanel;

  // Building placement
  std::unique_ptr<Renderable> placementPreview;
  Manifestor_Blueprint *placementBlueprint = nullptr;
  Manifestor_Blueprint *placementSentBlueprint = nullptr;
  Building_Blueprint *placementBuilding = nullptr;
  Footprint_Blueprint *placementRule = nullptr;
  std::array<float, 4> placementPose = {0.0f, 0.0f, 0.0f, 0.0f};
  bool placementAdapted = false;
  bool placementValid = false;
  // The pick count a right button release waits to see pass; none when no
  // release waits.
  std::optional<uint32_t> placementReleaseAfter;
  bool wallPreviewOn = false;
  Tile_Coordinate wallStart;
  // The rotation keys turn the dragged run a half turn.
  bool wallOption = false;
  // The bars and rings of this frame, made again each update.
  Health_Bar_Decals::Decal_List frameDecals;
  Health_Bar_Decals healthBars;
  // Draws the random stamp-down angles, apart from the game rules' draws.
  Lcg_Random placementRandom{GLOBAL_RANDOM_SEED};

  // Command panel
  CGameInterface *commandPanel = nullptr;

  // Mouse and selection
  struct Latched_Mouse {
    bool leftDown = false;
    bool leftUp = false;
    bool leftDouble = false;
    bool rightDown = false;
    bool rightUp = false;
    bool rightDouble = false;
    int32_t leftDownX = 0;
    int32_t leftDownY = 0;
    int32_t leftUpX = 0;
    int32_t leftUpY = 0;
    uint32_t leftUpFlags = 0;
    int32_t leftDoubleX = 0;
    int32_t leftDoubleY = 0;
    uint32_t leftDoubleFlags = 0;
    int32_t rightDownX = 0;
    int32_t rightDownY = 0;
    uint32_t rightDownFlags = 0;
  };
  bool Key_Down(uint32_t virtualKey) const;
  // No other widget lies under the cursor.
  bool Over_Game_Window() const;
  // The minimap's widget lies under the cursor: it points at the ground
  // below it as the world view does.
  bool Over_Minimap_Widget() const;
  Client *Game_Client() const;
  Client_Side_Object *Local_Player() const;
  bool Is_Local(const Client_Side_Object *object) const;
  void Show_Bars_Of(Client_Side_Object &object, bool own, Health_Bar_Decals::Decal_List &decals);
  void Pick();
  void Pick_In_Box(bool selectAll);
  void Pick_Under_Cursor();
  void Left_Down();
  void Left_Up();
  void Left_Double_Click();
  void Right_Up();
  void Click_Selection(int32_t x, int32_t y, uint32_t keyFlags);
  void Send_Focus_Request();
  bool Over_Panel_Image(int32_t panel, float x, float y, float left, float top, float right, float bottom);
  void Cursor_Fractions(float &x, float &y) const;
  bool leftDoubleClickSeen = false;
  bool rightDoubleClickSeen = false;
  Latched_Mouse latched;
  bool boxSelecting = false;
  float boxStart[2] = {0.0f, 0.0f};
  bool boxPending = false;
  bool boxPendingKind = false;
  bool selectAllPending = false;
  bool selectAllDone = false;
  // Held by network id, so that a focus that dies is simply not found.
  int32_t focusId = -1;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  std::wstring hoverText;
  std::unique_ptr<Bitmap> panelImages[3];
  bool panelImagesLoaded = false;

  // Command targeting
  bool Offers(Client_Side_Object &member, const Command_Blueprint *command) const;
  bool Can_Member_Apply(Client_Side_Object &member, const Command_Blueprint *command);
  bool Can_Apply_Move(Client_Side_Object &member);
  void On_Right_Press();
  void End_Direction_Drag();
  void Hide_Direction_Markers();
  bool Queue_Allowed() const;
  Vec3<float> cursorPoint{0.0f, 0.0f, 0.0f};
  Vec3<float> dragAnchor{0.0f, 0.0f, 0.0f};
  bool directionDrag = false;
  std::unique_ptr<Schematic_Line> directionLine;
  std::unique_ptr<Schematic> waypointFlag;
  std::unique_ptr<Schematic_Line> rallyLine;
  std::unique_ptr<Schematic> rallyFlag;
  std::unique_ptr<Schematic> buoy;
  bool rallyMode = false;
  Sprite *waypointCursor = nullptr;
  Sprite *patrolCursor = nullptr;
  std::unique_ptr<Order_Parameters> orderTarget;
  int32_t orderModifier = 0;
  bool rightClickCommand = false;
  std::vector<const Command_Blueprint *> cursorCommands;
  // The entry of cursorCommands last chosen; -1 when unset.
  int32_t cursorCommandAt = -1;
  const Command_Blueprint *hoveredCommand = nullptr;
  const Command_Blueprint *pendingCommand = nullptr;
  // The left press gave the armed command its target: its release selects
  // nothing.
  bool pressAimedCommand = false;
  const Command_Blueprint *lastCommand = nullptr;
};
