#pragma once

#include "clientserver/CDPServerGameCallback.h"
#include "clientserver/CGamePacketBuffer.h"
#include "clientserver/CNetworkObjectList.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server_World.h"
#include "clientserver/Update_Request_Queue.h"
#include "core/Safe_Referencer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Local_Message_Listener;
class Received_Frame;
class Keyword_Table;
class Save_Game_Parser;
class Text_File_Parser;
class Text_File_Writer;
class Server_Host_Link;
class Server_Side_Object;

// The authority of a game, single player included. It owns the server
// objects by network id, advances the server clock and runs a tick every
// 0.2 s of game time, gathers outgoing messages into one broadcast frame and
// one frame per player and sends them once per application frame, and
// routes every message from a client to the addressed object or to itself.
// One exists while a game runs (Instance).
class Server : public Safe_Referencer, public CDPServerGameCallback {
 public:
  static constexpr uint32_t FRAME_CAPACITY = 2048;
  static constexpr int32_t PATH_BUDGET = 60000;
  static constexpr float TICK_SECONDS = 0.2f;
  // The ticks are timed in the clock's milliseconds: a float second holds
  // no 0.2 s step exactly past a few hours of game time.
  static constexpr uint32_t TICK_MS = 200;
  static constexpr int32_t REQUEST_QUEUE_COUNT = 3;
  // The player id under which the Client of this process sends and receives.
  static constexpr int32_t LOCAL_PLAYER_ID = 0;
  // Game event raised on an object just before the register deletes it.
  static constexpr int32_t EVENT_ON_DESTRUCTION = 0;
  // Game event raised on every object when a level begins to run.
  static constexpr int32_t EVENT_ON_LEVEL_START = 18;

  // Words of levels and saved games; LEVEL and END_LEVEL are the level
  // block's own, shared with the level's keyword tables.
  enum Level_Keyword : int32_t {
    KEYWORD_LEVEL = 2001,
    KEYWORD_END_LEVEL = 2002,
    KEYWORD_SCENARIO = 2101,
    KEYWORD_GAME_SET = 2102,
    KEYWORD_LEVEL_PAUSED = 2103,
    KEYWORD_SEND_ON_LEVEL_START_EVENT = 2104,
    KEYWORD_NUM_HUMAN_PLAYERS = 2105,
    KEYWORD_CLIENT_STATE = 2106,
    KEYWORD_END_CLIENT_STATE = 2107,
    KEYWORD_TIME_MANAGER_STATE = 2108,
    KEYWORD_END_TIME_MANAGER_STATE = 2109,
    KEYWORD_UPDATE_ID = 2110,
    KEYWORD_NEXT_UPDATE_TIME_STAMP = 2111,
    KEYWORD_TIME_STAMP_OF_LAST_FULL_SERVER_UPDATE = 2112,
    KEYWORD_SERVER_TIME_AT_LAST_UPDATE = 2113,
  };
  static const Keyword_Table &Level_Keywords();
  // FORMAT SCENARIO, VERSION 1.0 and a MODE other than BINARY.
  static bool Read_Level_Header(Text_File_Parser &parser);
  static void Write_Level_Header(Text_File_Writer &writer);
  // The file name a loaded game saves back to: an automatic save's plain one.
  static std::wstring Loaded_Game_Name(const std::wstring &fileName);
  // Where an automatic save of a game of that file name goes.
  static std::wstring Auto_Save_Name(const std::wstring &fileName);
  // The largest client state a save takes from one client.
  static constexpr uint32_t MAX_CLIENT_STATE_BYTES = 65536;
  static constexpr const char *TEMPORARY_SAVE = "Save_Games\\Save Game.tmp";

  explicit Server(Server_World &world);
  Server(const Server &) = delete;
  Server &operator=(const Server &) = delete;
  ~Server() override;

  static Server *Instance();
  // The world whose level this server runs.
  Server_World &World() const { return world; }

  // From now on frames for remote players go through the host; null: none.
  void Set_Host(Server_Host_Link *host) { this->host = host; }
  Server_Host_Link *Host() const { return host; }
  // From now on told of every message queued for the Client of this
  // process; null: nobody.
  void Set_Local_Message_Listener(Local_Message_Listener *listener) { localListener = listener; }
  // Gives a player its own frame, sent to that network player (or to the
  // Client of this process for LOCAL_PLAYER_ID), and makes it the sender of
  // that player's messages.
  void Add_Player(Server_Side_Object *player, int32_t playerId);

  // Adds a message for every client unless the target is withheld.
  bool Broadcast(int32_t target, const Network_Packet &packet);
  void Broadcast_Message_Code(uint8_t code);
  // Adds a message for one player's client; nothing when it has no frame.
  void Send_To_Player(const Server_Side_Object *player, int32_t target, const Network_Packet &packet);
  bool Has_Player(const Server_Side_Object *player) const;
  void Send_To_DirectPlay_Player(int32_t playerId, int32_t target, const Network_Packet &packet);

  void Register_Object(Server_Side_Object *object);
  void Unregister_Object(Server_Side_Object *object);
  Server_Side_Object *Find_Object(int32_t networkId) const;
  size_t Object_Count() const { return objects.Count(); }
  // The registered object of the lowest id, or null when there is none.
  Server_Side_Object *First_Object() const;
  // The registered object of the next id above this one, or null.
  Server_Side_Object *Next_Object(int32_t networkId) const;
  // Puts a missile, terrain zone or hidden marker in the withheld set; true
  // when the object is withheld from the clients.
  bool Withhold_If_Hidden(Server_Side_Object &object);
  bool Is_Withheld(int32_t networkId) const { return withheldIds.count(networkId) != 0; }

  void Queue_State_Update(int32_t networkId, int32_t queueIndex, uint8_t updateCode);
  void Drain_Request_Queue(int32_t queueIndex);
  // Broadcasts the object's update for the code, stamped with server time.
  virtual void Send_Object_State(int32_t networkId, uint8_t updateCode);
  // Tells the clients of an object created during play.
  void Announce_Object(Server_Side_Object &object);

  void Register_Destruction(Server_Side_Object *object);
  void Process_Destructions(bool alsoTransfers);
  void Register_Transfer(Server_Side_Object *object, Server_Side_Object *newHolder);
  void Process_Transfers(bool alsoDestructions);
  bool Has_Pending_Transfer(const Server_Side_Object *object) const;
  void Collect_Transfers_To(const Server_Side_Object *holder, std::vector<Server_Side_Object *> &list) const;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  // The per-frame step. Before the game runs, it begins the game once the
  // players who left have taken the last clients it waited for with them.
  void Update();
  // Sends every frame that holds a message.
  void Flush();
  // A frame from the client of a network player (LOCAL_PLAYER_ID for the
  // Client of this process).
  void Receive_From_Client(int32_t playerId, const Received_Frame &frame) override;
  // The server's own messages (target 0). False when the type is unknown.
  virtual bool Handle_Client_Message(Network_Packet &packet, Server_Side_Object *sender);
  // A client's connection has gone: the clock locks its client held are
  // released. Before the game runs, its load counts no more and the game
  // no longer waits for it; the host still lists the player when telling,
  // so Update looks again once the host has let it go.
  void Player_Left(int32_t playerId) override;
  // The players whose client has loaded the level so far.
  size_t Loaded_Client_Count() const { return loadedPlayers.size(); }
  // The client of that connection has reported the level loaded.
  bool Has_Reported_Load(int32_t playerId) const;
  // The level's collision events up to the current server time, worked off
  // every application frame while the game runs.
  void Update_Collisions();

  void Pause();
  void Resume();

  // Reads a level (".lvl") or saved game (".sav"): the header, the game
  // set, the server clock and the level. The clock stays locked until every
  // client has loaded. False, with Load_Failure, when it cannot be loaded.
  // File names here are UTF-8, so that a save named in any language opens
  // under the name it was given.
  bool Load_Game(const std::string &fileName);
  // Whether the file opens as a level or saved game, without loading it:
  // the header and the LEVEL line. False, with why, when it does not.
  static bool Check_Game_File(const std::string &fileName, std::string &why);
  bool Read_Level(Save_Game_Parser &parser);
  // Tells the clients of the loaded level and hands each its saved state.
  bool Start_Level();
  const Level_Load_Failure &Load_Failure() const { return loadFailure; }
  bool Is_Level_Loaded() const { return levelLoaded; }
  bool Is_Level_Started() const { return levelStarted; }

  // A save under the chosen name, or the level's own when none is chosen;
  // a level file (".lvl") is saved only when allowed.
  void Start_Save(bool allowLevelFiles);
  void Set_Chosen_Save_Name(const std::wstring &name) { chosenSaveName = name; }
  // The automatic save: beside the game's file, under "[auto save].sav".
  void Auto_Save();
  // Run by the application's step once a save has started: writes the
  // server's part into the temporary file.
  void Begin_Save();
  bool Write_Save(Text_File_Writer &writer);
  // One client's state during a save; the last one completes it. False
  // when the message cannot be read.
  bool Receive_Client_State(Network_Packet &packet, Server_Side_Object *sender);
  bool Is_Saving() const;
  // Writes the running game of a machine without network players at once,
  // its client's state with it, so that the game can be loaded back from
  // the file. False when there is no level or client, a save is under way,
  // the client's state would break the file, or the file cannot be written.
  bool Write_Running_Game(const std::string &fileName);
  // A game loaded back from such a file takes the name of the game it was
  // written from once it runs: until then it starts as the saved game it
  // is, and not as a level that starts afresh.
  void Rename_When_Running(const std::wstring &name) { nameWhenRunning = name; }
  // The world-state message a level's start sends: every object shown to
  // the clients with its blueprint and creation state.
  void Write_World_State(Network_Packet &packet);

  // The game runs once every client has loaded the level.
  bool Is_Running() const { return running; }
  void Set_Running(bool run) { running = run; }
  int32_t Update_Id() const { return updateId; }
  uint32_t Next_Tick_Milliseconds() const { return nextTickMs; }
  uint32_t Last_Tick_Milliseconds() const { return lastTickMs; }
  int32_t Path_Result() const { return pathResult; }
  // Frames handed to the transport or the local Client so far.
  int32_t Frames_Sent() const { return framesSent; }
  // The next free tick of the computer players' time slices; -1 in a new
  // game, so that every game starts their turns afresh.
  int32_t &AI_Slot_Counter() { return aiSlotCounter; }

 private:
  struct Player_Frame {
    Server_Side_Object *player;
    int32_t playerId;
    std::unique_ptr<CGamePacketBuffer> frame;
  };
  struct Transfer {
    Server_Side_Object *object;
    Server_Side_Object *holder;
  };

  void Run_Tick();
  void Work_Registers();
  void Send_Frame(CGamePacketBuffer &frame, bool toLocalClient, int32_t playerId, uint32_t stamp);
  Server_Side_Object *Player_Of(int32_t playerId) const;
  void Tell_Local_Listener(int32_t target, const Network_Packet &packet);
  void Remove_Transfers_Naming(const Server_Side_Object *object);
  void Release_Transfer(const Transfer &transfer);
  void Send_Speed(float multiplier);
  void Change_Speed(bool faster);
  bool Read_Level_Line(Save_Game_Parser &parser);
  bool Read_Level_Object(Save_Game_Parser &parser);
  // Once both are read: false, naming the line, for a next tick that would
  // not fall due within a tick of the clock's time (or never, for a time
  // that is no number).
  bool Next_Tick_Falls_Due();
  void Finish_Level_Load();
  void Add_Local_Player_Frame();
  void Send_Client_States();
  // The text is UTF-8.
  void Send_Save_Failed(const std::string &text);
  void Abort_Save(const std::string &text);
  void Hold_At_Latest_Time();
  void Finish_Save();
  void Write_Client_State_Block(Text_File_Writer &writer, int32_t playerId, const std::string &text);
  // Sets the game's name and tells the clients.
  void Rename_Game(const std::wstring &name);
  bool Is_Host_Client(const Server_Side_Object *sender) const;
  int32_t Expected_Client_States() const;
  bool Save_As_Message(Network_Packet &packet, Server_Side_Object *sender);
  void Save_Message(Server_Side_Object *sender);
  void Lock_For_Sender();
  void Unlock_For_Sender();
  void Unlock_Once();
  bool Read_Player_Chosen(Network_Packet &packet);
  bool Relay_Chat(Network_Packet &packet);
  bool Count_Loaded_Client(Network_Packet &packet, const Server_Side_Object *sender);
  // Every player the host lists has a loaded client.
  bool All_Clients_Loaded();
  void Begin_Running();
  void Send_Player_Table();
  void Raise_Level_Start();

  Server_World &world;
  Server_Host_Link *host = nullptr;
  Local_Message_Listener *localListener = nullptr;
  bool running = false;
  CNetworkObjectList objects;
  Update_Request_Queue requestQueues[REQUEST_QUEUE_COUNT];
  int32_t pathResult = 0;
  int32_t framesSent = 0;
  int32_t updateId = 0;
  int32_t aiSlotCounter = -1;
  // The next tick runs once the clock is past it.
  uint32_t nextTickMs = 0;
  uint32_t lastTickMs = 0;
  CGamePacketBuffer broadcastFrame;
  // Every message the server writes: updates go out for every moving object
  // on every tick.
  Network_Packet_Pool packets;
  // By the player's network id, so that frames go out in a fixed order.
  std::map<int32_t, Player_Frame> playerFrames;
  std::set<int32_t> withheldIds;
  // The connection whose frame is being read; -1 outside one.
  int32_t senderConnection = -1;
  // Per connection, the clock locks its client holds (155 not yet undone).
  std::map<int32_t, int32_t> connectionLocks;
  // The players whose client has loaded the level, each counted once.
  std::set<int32_t> loadedPlayers;
  // A player left before the game ran: Update counts the loaded clients again.
  bool loadRecountDue = false;
  std::vector<Server_Side_Object *> destructionRegister;
  std::vector<Transfer> transferRegister;
  int32_t destructionReason;
  int32_t transferReason;

  bool levelLoaded = false;
  bool nextTickTimeRead = false;
  // While a file is read: the line the next tick's time was read from, and
  // whether the clock's block has been read.
  std::string nextTickTimeLine;
  float savedNextTickTime = 0.0f;
  bool clockRead = false;
  bool levelStarted = false;
  Level_Load_Failure loadFailure;
  // Open from the start of a load until the level has started.
  std::unique_ptr<Save_Game_Parser> loadReader;
  // Empty: the level's own file name.
  std::wstring chosenSaveName;
  std::wstring nameWhenRunning;
  // Open from the start of a save until every client's state is in.
  std::unique_ptr<Text_File_Writer> saveWriter;
  // The temporary save file is this save's from its opening until it takes
  // the save's name: a save that fails removes it.
  bool temporarySaveOurs = false;
  bool autoSave = false;
  // From the start of a save until it ends, the players whose state has
  // come in; each counts once.
  bool saveStarted = false;
  std::set<int32_t> clientStatesReceived;
};
