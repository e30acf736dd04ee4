#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "clientserver/CDPClientInGameCallback.h"
#include "platform/Scan_Code.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CGameCamera;
class Command_Blueprint;
class Client_Side_Object;
class Object_Finder_Blueprint;
class CPwButton;
class Client;
class Game_World;
class Game_interface;
class Game_view;
class Scene_manager;
class Server;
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
  // saved game. A failure is told in a box; the caller then ends the game.
  // False when the file did not load or the level did not start.
  bool Start(const std::wstring &fileName);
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

  // Ends every half-given command and what it shows.
  void Reset_Targeting();
  // Switches the interface off for the window's life; the world stays.
  void Switch_Interface_Off() { interfaceOff = true; }
  bool Is_Interface_Off() const { return interfaceOff; }

  // The per-frame update, after the Client's.
  void Update();
  // Window activation as the system tells it.
  void Set_Active(bool active) { this->active = active; }
  bool Is_Active() const { return active; }
  // The chat window of a network game, shown or hidden; nothing in a
  // single-player game, which has none.
  void Toggle_Chat_Window();
  // The in-game menu, run modally (the single-player game paused around it).
  void Run_Menu();

  // What the camera is fed from the input each frame. A poll after a gap
  // of more than INPUT_GAP_MS starts the devices afresh.
  void Poll_Input(uint32_t now);
  int32_t Device_Remakes() const { return deviceRemakes; }
  // The camera's place goes to the client, whose state a save writes.
  void Record_Camera();

  CGameCamera *Camera() const { return camera.get(); }
  Scene_manager *Scene() const { return scene.get(); }
  Game_World *World() const { return world.get(); }
  CPwButton *Settings_Button() const { return settingsButton; }
  CPwButton *Chat_Button() const { return chatButton; }
  CPwWindow *Menu_Window() const { return menuWindow; }
  bool Is_Single_Player() const;


  // Mouse and selection
  // Every change of the selection ends here: half-given commands and what
  // they show go, and the command panel is rebuilt loudly for the object
  // (null: for the selection). Nothing without a local player.
  void Reset_Selection(Client_Side_Object *shown);
  // Sends the command for the selection, aimed at what the player points
  // at: the order command (3), a formation (18) or, for buildings given a
  // right click, the order their spawned units take (60).
  void Select_Command(const Command_Blueprint *command);

  // CPwWidget
  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  // The glow along the screen edges at which the cursor pushes the camera.
  virtual void Draw_Overlay(Draw_context &context);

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
  bool Queue_Allowed() const { return queueAllowed; }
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
  void Create_Interface();
  void Destroy_Game();
  // Keyboard, hot keys and panel callbacks
  struct Cheat_Word {
    std::wstring word;
    void (Game::*callback)();
  };
  void Register_Cheat_Words();
  void Fill_Hot_Keys();
  bool Handle_Game_Text_And_Speed_Keys(uint32_t virtualKey, Client *client);
  void Handle_Named_Key(uint32_t virtualKey, Client *client);
  bool Handle_Letter(char letter, Client *client);
  bool Send_Hot_Key(char letter, Client *client);
  void Delete_Own_Units(Client *client);
  void Apply_Cheat(int32_t cheat);
  void Open_Panel_Window(CPwButton *button, const char *what);
  bool Is_Paused() const;
  bool shiftHeld = false;
  bool ctrlHeld = false;
  bool keyRHeld = false;
  bool keyFHeld = false;
  bool keyGHeld = false;
  bool keyQHeld = false;
  bool f1Held = false;
  bool queueAllowed = false;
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
  bool inputReady = false;
  bool begun = false;
  bool interfaceOff = false;
  bool active = true;
  uint32_t lastPoll = 0;
  int32_t deviceRemakes = 0;
  bool hasCursorBase = false;
  int32_t cursorBaseX = 0;
  int32_t cursorBaseY = 0;
  std::deque<Message_Line> messageLines;
  CPwWindow *menuWindow = nullptr;
  CPwButton *settingsButton = nullptr;
  CPwButton *objectivesButton = nullptr;
  CPwButton *globalDiplomacyButton = nullptr;
  CPwButton *diplomacyButton = nullptr;
  CPwButton *tributesButton = nullptr;
  CPwButton *chatButton = nullptr;
  Sprite *topPanel = nullptr;
  Sprite *bottomLeftPanel = nullptr;
  Sprite *bottomRightPanel = nullptr;
};
