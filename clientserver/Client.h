#pragma once

#include "clientserver/Association_Line.h"
#include "clientserver/CDPClientGameCallback.h"
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/CNetworkObjectList.h"
#include "clientserver/Client_Camera_Paths.h"
#include "clientserver/Client_Group.h"
#include "clientserver/Player_Table_Entry.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class Client_Host_Link;
class Clip_Presenter;
class Client_Minimap;
class Client_Script_Windows;
class Client_Side_Object;
class Client_World;
class Network_Packet;
class Keyword_Table;
class Received_Frame;
class Text_File_Parser;
class Text_File_Writer;

// Presents a game to one player: keeps the client replicas by network id,
// plays the server's frames in step with the client clock, and gathers the
// player's commands into one frame sent once per application frame. One
// exists while a game is shown (Instance).
class Client : public CDPClientGameCallback {
 public:
  static constexpr uint32_t FRAME_CAPACITY = 2048;
  // The client clock chases the newest frame's stamp plus this.
  static constexpr uint32_t PLAYBACK_DELAY_MS = 200;

  explicit Client(Client_World &world);
  Client(const Client &) = delete;
  Client &operator=(const Client &) = delete;
  ~Client() override;

  static Client *Instance();
  // What the client presents, for replicas that hand the interface news.
  Client_World &World() const { return world; }

  // From now on frames go to a remote host; null when the Server runs here.
  void Set_Host(Client_Host_Link *host) { this->host = host; }
  Client_Host_Link *Host() const { return host; }

  void Queue_Message(int32_t target, const Network_Packet &packet);
  // To the Server itself.
  void Queue_Own_Message(const Network_Packet &packet);
  void Send_Code(uint8_t code);
  // Asks the server to save the game as "Save_Games\<name>.sav".
  void Queue_Save_As(const std::wstring &name);
  // Sends the outgoing frame when it holds a message.
  void Send();

  // A frame from the server: played now while the game stands, else queued
  // until the client clock reaches its stamp.
  void Receive_Frame(const Received_Frame &frame) override;
  // The network id of the player object this machine controls, as the host
  // assigned it; -1 until then.
  void Set_Active_Player(int32_t networkId) override { activePlayerId = networkId; }
  int32_t Active_Player_Id() const { return activePlayerId; }
  void Unpack_Due_Frames();
  void Unpack_Frame(const Received_Frame &frame);
  // The client's own messages (target 0). False when the type is unknown.
  virtual bool Handle_Server_Message(Network_Packet &packet);

  void Register_Object(Client_Side_Object *object);
  void Unregister_Object(Client_Side_Object *object);
  Client_Side_Object *Find_Object(int32_t networkId) const;
  // The registered object of the lowest id, or null when there is none.
  Client_Side_Object *First_Object() const;
  // The registered object of the next id above this one, or null.
  Client_Side_Object *Next_Object(int32_t networkId) const;
  // Deletes the object at the next safe point of Update.
  void Defer_Delete(Client_Side_Object *object);
  void Delete_Object(Client_Side_Object *object);

  // The per-frame step.
  void Update();
  // Milliseconds of the clock the game is shown by.
  uint32_t Current_Time() const;

  // The player this machine plays, chosen at the level's start; null before
  // that or once it is gone.
  Client_Side_Object *Local_Player() const;
  // Its network id once chosen, else the one the host assigned; a question
  // asked for every object a selection takes in.
  int32_t Local_Player_Or_Active_Id() const { return localPlayerId != 0 ? localPlayerId : activePlayerId; }
  // The players of a network game, as the host listed them when it began.
  const std::vector<Player_Table_Entry> &Player_Table() const { return playerTable; }
  // Once the client has left the game it plays no further frames.
  bool Has_Left_Game() const { return leftGame; }
  // Set at start-up: the program ends as soon as a level's game set has
  // loaded (message 12), before the game begins.
  static void Set_Quit_After_Level_Start(bool on);
  static bool Quit_After_Level_Start();
  // A start-up option: while on, every frame the clock moves gathers each
  // object's lines to the members of its associations, which the game's view
  // draws.
  static void Set_Schematics_For_All(bool on);
  static bool Schematics_For_All();
  const std::vector<Association_Line> &Association_Lines() const { return associationLines; }
  // The client's part of a saved game: a small keyworded text of its own.
  // False when the file could not be written or read.
  bool Save_State(const std::string &fileName);
  bool Load_State(const std::string &fileName);
  void Save_State(Text_File_Writer &writer) const;
  void Load_State(Text_File_Parser &parser);
  // The state as the server writes it into a save's CLIENT_STATE block.
  std::string Own_State() const;
  enum State_Keyword : int32_t {
    STATE_GROUP = 2201,
    STATE_MISSION_OBJECTIVES_WINDOW,
    STATE_END_MISSION_OBJECTIVES_WINDOW,
    STATE_CAMERA_POSITION,
    STATE_STORED_CAMERA_POSITION,
    STATE_GAME_INTERFACE_DISABLED,
    STATE_GAME_TEXT_WINDOW,
    STATE_CAMERA_PATH_IN_PROGRESS,
    STATE_CAMERA_INTERPOLATION_IN_PROGRESS,
    STATE_APP_TIME,
    STATE_GAME_TIME,
    STATE_UPDATE_ID,
    STATE_DIPLOMACY_WINDOW_ENABLED,
    STATE_DIPLOMATIC_REPORT_WINDOW_ENABLED,
    STATE_TRIBUTES_WINDOW_ENABLED,
    STATE_ATTACHED_LOOPING_SPECIAL_EFFECTS,
    STATE_GAME_INTERFACE_DISABLE_COUNT,
    // The player is out of the game: the disable that follows is the hard
    // one, not a script's.
    STATE_GAME_INTERFACE_HARD_DISABLED,
  };
  static const Keyword_Table &State_Keywords();
  // To the local player's server object: run this camera path from this
  // point on this clock.
  static constexpr uint8_t MESSAGE_ASK_CAMERA_PATH = 160;
  // The largest client state taken from the server.
  static constexpr uint32_t MAX_STATE_BYTES = 65536;

  // Where the game camera stands and looks (pitch, facing).
  const Vec3<float> &Camera_Position() const { return cameraPosition; }
  const Vec2<float> &Camera_Direction() const { return cameraDirection; }
  void Place_Camera(const Vec3<float> &position, const Vec2<float> &direction);
  // A position the player stored to come back to; none until one is.
  bool Has_Stored_Camera() const { return hasStoredCamera; }
  const Vec3<float> &Stored_Camera_Position() const { return storedCameraPosition; }
  const Vec2<float> &Stored_Camera_Direction() const { return storedCameraDirection; }
  void Store_Camera(const Vec3<float> &position, const Vec2<float> &direction);
  int32_t Interface_Disable_Count() const { return interfaceDisableCount; }
  void Set_Interface_Disable_Count(int32_t count) { interfaceDisableCount = count; }
  Client_Side_Object *Level() const { return level; }

  // Selection and numbered groups. Refreshing the command panel for a new
  // selection is the game window's part.
  Client_Group &Current_Selection() const { return *currentSelection; }
  Client_Group &Default_Group() { return defaultGroup; }
  // In the order of their creation.
  const std::vector<std::unique_ptr<Client_Group>> &Groups() const { return groups; }
  Client_Group *Find_Group(int32_t number) const;
  // The default group, emptied, becomes the selection and then holds the
  // object (null: nothing).
  void Select_Only(Client_Side_Object *object);
  // Removes the object when the selection holds it (false), else adds it
  // (true).
  bool Toggle_Selected(Client_Side_Object *object);
  // Group number takes a copy of the selection and becomes it; an empty
  // selection only deletes the old group of that number. Nothing while that
  // group is the selection itself.
  void Assign_Group(int32_t number);
  // -1: the default group, emptied. An empty numbered group is deleted and
  // the default group takes its place.
  void Select_Group(int32_t number);
  // The object leaves every group; true when any held it.
  bool Remove_From_Groups(const Client_Side_Object *object);
  // The group changes that objects' lives bring, made to the selection and
  // then to every other group; true when any group changed.
  bool Remove_Collective_From_Groups(Client_Side_Object *formation);
  bool Notify_Groups_Disabled(Client_Side_Object *object);
  bool Notify_Groups_Collective_Disabled(Client_Side_Object *formation);
  bool Notify_Groups_Enabled(Client_Side_Object *object);
  bool Notify_Groups_Collective_Enabled(Client_Side_Object *formation);
  bool Update_Collective_In_Groups(Client_Side_Object *formation);

  // The game interface is hidden while the count is above 0; disables nest.
  // The first disable says whether it is hard (the game window goes into its
  // hard-disabled state) or soft (the game window hides).
  void Disable_Game_Interface(bool hard);
  // force: the count drops to 0 at once.
  void Enable_Game_Interface(bool force);
  bool Is_Game_Interface_Disabled() const { return interfaceDisableCount > 0; }
  bool Is_Game_Interface_Hard_Disabled() const { return interfaceDisableCount > 0 && hardDisable; }

  // The minimap of the game screen, taken over from whoever draws the game
  // (null: none); it goes with the client. Shown and hidden with the
  // interface.
  void Set_Minimap(std::unique_ptr<Client_Minimap> newMinimap);
  Client_Minimap *Minimap() const { return minimap.get(); }
  // The game screen comes back after it was hidden: the minimap shows
  // unless the interface is disabled.
  void Show_Game_Interface_Layers();

  // The in-game windows the level has opened to the player.
  enum Window_Flag : uint32_t {
    DIPLOMACY_WINDOW = 1,
    DIPLOMATIC_REPORT_WINDOW = 2,
    TRIBUTES_WINDOW = 4,
  };
  bool Is_Window_Enabled(Window_Flag window) const { return (enabledWindows & window) != 0; }
  void Enable_Window(Window_Flag window) { enabledWindows |= window; }
  void Disable_Window(Window_Flag window) { enabledWindows &= ~uint32_t{window}; }

  // A camera move from where the camera stands to a target, over a duration
  // in seconds on the client clock (gameTime) or the application clock,
  // begun startOffset ms into it. The game camera plays it and ends it.
  struct Camera_Interpolation {
    Vec3<float> position;
    Vec2<float> direction;
    float duration;
    int32_t startOffset;
    bool gameTime;
  };
  void Interpolate_Camera_To(const Camera_Interpolation &move) {
    cameraMove = move;
    cameraMoveReached = move.startOffset;
    hasCameraMove = true;
  }
  bool Has_Camera_Move() const { return hasCameraMove; }
  const Camera_Interpolation &Camera_Move() const { return cameraMove; }
  // How far the running move is, in milliseconds, for a saved game.
  void Set_Camera_Move_Reached(int32_t milliseconds) { cameraMoveReached = milliseconds; }
  int32_t Camera_Move_Reached() const { return cameraMoveReached; }
  void End_Camera_Move() { hasCameraMove = false; }

  // Clips. The presenter (borrowed; null: clips are not shown) is the game
  // window's. Opening does nothing while a viewer is open; otherwise the
  // viewer opens, the clocks are locked for the clip (0x9B to the server)
  // and the game interface is disabled. Once the player ends the clip,
  // Update unlocks (0x9A) and tells the local player's server object
  // (127 with the clip's id); the server's 127 closes the viewer.
  void Set_Clip_Presenter(Clip_Presenter *presenter) { clipPresenter = presenter; }
  void Open_Clip_Viewer(int32_t clipId);
  bool Is_Clip_Playing() const { return clipPlaying; }
  static constexpr uint8_t MESSAGE_CLIP_FINISHED = 127;

  // The camera flights of the server's scripts.
  Client_Camera_Paths &Camera_Paths() { return cameraPaths; }
  // The flight is over on this client: when its path's actions are to run,
  // the local player's server object is told (Client_Camera_Paths::
  // MESSAGE_PATH_FINISHED with the path's id).
  void Camera_Path_Ended(bool runActions);

  // The windows of the server's scripts, as the game window hands them
  // over (borrowed; null: none, and what would open them is dropped).
  void Set_Script_Windows(Client_Script_Windows *windows) { scriptWindows = windows; }
  Client_Script_Windows *Script_Windows() const { return scriptWindows; }
  void Open_Game_Text_Window(int32_t blueprintId);
  // -1: every window.
  void Close_Game_Text_Window(int32_t blueprintId);
  // A key press dismisses the newest text window; false when none is open.
  bool Dismiss_Game_Text();
  // The text windows step aside while an in-game window or a clip is open,
  // and come back after.
  void Hide_Popup_Windows();
  void Show_Popup_Windows();

  bool Is_Running() const { return running; }
  void Set_Running(bool run) { running = run; }
  int32_t Frame_Counter() const { return frameCounter; }
  size_t Queued_Frame_Count() const { return receivedFrames.size(); }
  // Frames whose messages have been played so far.
  int32_t Frames_Played() const { return framesPlayed; }
  // Each message of a server frame once it was read (understood) or not;
  // type -1 for a message without one.
  virtual void Message_Read(int32_t, int32_t, bool) {}

 protected:
  // Each of the client's own messages as it is played, before it acts.
  virtual void Playing_Message(uint8_t) {}

 private:
  struct Queued_Frame {
    uint32_t timeStamp;
    int32_t messageCount;
    std::vector<uint8_t> bytes;
  };

  bool Read_World_State(Network_Packet &packet);
  bool Read_Created_Objects(Network_Packet &packet, int32_t last, std::vector<Client_Side_Object *> &created);
  bool Read_Creation_States(Network_Packet &packet, int32_t last);
  bool Read_Missile_Flights(Network_Packet &packet);
  bool Send_Client_State();
  void Read_State_Group(Text_File_Parser &parser);
  void Read_State_Looping_Effects(Text_File_Parser &parser);
  void Save_Script_State(Text_File_Writer &writer) const;
  void Read_State_Text_Window(Text_File_Parser &parser);
  void Read_State_Objectives(Text_File_Parser &parser);
  // Asks the server to run the saved camera path on from where it was.
  void Read_State_Camera_Path(Text_File_Parser &parser);
  bool Client_State_Message(Network_Packet &packet);
  bool Save_Failed_Message(Network_Packet &packet);
  bool Read_Game_Set(Network_Packet &packet);
  bool Read_Player_Table(Network_Packet &packet);
  bool Read_Object_Created(Network_Packet &packet);
  bool Choose_Local_Player();
  bool Read_Chat(Network_Packet &packet);
  void Show_Speed_Line(float multiplier);
  // A DirectPlay client, or the host of one.
  bool Is_Network_Game() const;
  void Leave_Game(const std::string &reason);
  void Unpack_Queued_Frame(const Queued_Frame &frame);
  void Unpack_All_Queued_Frames();
  void Delete_Deferred();

  Client_World &world;
  Client_Host_Link *host = nullptr;
  bool running = false;
  CNetworkObjectList objects;
  CGamePacketBuffer outgoingFrame;
  std::vector<Client_Side_Object *> deferredDeletions;
  // In order of arrival.
  std::deque<Queued_Frame> receivedFrames;
  int32_t frameCounter = 0;
  int32_t framesPlayed = 0;
  int32_t activePlayerId = -1;
  int32_t localPlayerId = 0;
  std::vector<Player_Table_Entry> playerTable;
  std::vector<Association_Line> associationLines;
  bool leftGame = false;
  Client_Side_Object *level = nullptr;
  Vec3<float> cameraPosition{0.0f, 0.0f, 0.0f};
  Vec2<float> cameraDirection{0.0f, 0.0f};
  bool hasStoredCamera = false;
  Vec3<float> storedCameraPosition{0.0f, 0.0f, 0.0f};
  Vec2<float> storedCameraDirection{0.0f, 0.0f};
  int32_t interfaceDisableCount = 0;
  bool hardDisable = false;
  uint32_t enabledWindows = 0;
  // Adds the object's formation when it stands in one, a formation as
  // itself, any other object alone.
  static bool Add_Selecting(Client_Group &group, Client_Side_Object *object);
  // The selection first, then the default group and the numbered groups.
  template <typename Change>
  bool Change_Groups(Change change);

  Client_Group defaultGroup;
  Client_Group *currentSelection = &defaultGroup;
  std::vector<std::unique_ptr<Client_Group>> groups;
  bool hasCameraMove = false;
  Camera_Interpolation cameraMove{};
  int32_t cameraMoveReached = 0;
  std::unique_ptr<Client_Minimap> minimap;
  Clip_Presenter *clipPresenter = nullptr;
  bool clipPlaying = false;
  int32_t clipId = -1;
  void Update_Clip();
  void Close_Clip_Viewer();
  Client_Camera_Paths cameraPaths;
  Client_Script_Windows *scriptWindows = nullptr;
};
