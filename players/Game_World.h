#pragma once

#include "clientserver/Client_World.h"
#include "clientserver/Server_World.h"
#include "objects/Schematic_Manager.h"
#include "players/Game_Finder_Sources.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Client;
class Client_Level;
class Server_Level;

// The game as the Server and the Client of one process see it: the game
// set, the server level that Server::Load_Game builds with its players and
// objects, and the client replicas that the world-state message builds.
class Game_World : public Server_World, public Client_World {
 public:
  Game_World();
  Game_World(const Game_World &) = delete;
  Game_World &operator=(const Game_World &) = delete;
  ~Game_World() override;

  Server_Level *Level_Object() const { return level.get(); }
  Client_Level *Client_Level_Object() const { return clientLevel; }
  // The client's short-lived overlay, emptied each client update.
  Schematic_Manager &Schematics() { return schematics; }
  // Drops the server level and everything it holds.
  void Delete_Level();
  // Deletes every client replica still registered with the client.
  static void Delete_Client_Objects(Client &client);

  // What the application does with a save's outcome and its request for
  // the save writer (by default the writer opens at once). A failed save is
  // shown in a report box before onSaveFailed is told.
  std::function<void()> postSaveWriterRequest;
  std::function<void()> onSaved;
  std::function<void(const std::string &)> onSaveFailed;
  // The server began the game.
  std::function<void()> onGameBegun;
  // Why the client left the game, when it did.
  std::function<void(const std::string &)> onLeftGame;
  // The program was asked to end once a level's game set has loaded.
  std::function<void()> onQuitProgram;
  // The server has the game running for every player.
  std::function<void()> onGameEntered;
  // The objects a hot key of the local player found.
  std::function<void(const std::vector<Client_Side_Object *> &)> onHotKeyAnswer;
  std::function<void(Client_Side_Object *)> onSelectionAnswered;
  // A unit was terminated, before it darkens: the command panel lets it go.
  std::function<void(Client_Side_Object &)> onUnitTerminated;
  // The game goes by a new name after a save: the caption follows it.
  std::function<void(const std::wstring &)> onLevelRenamed;
  // News for the game window's message lines: a finished save, the game
  // speed, a ping's answer.
  std::function<void(const std::wstring &)> onMessageLine;
  // A chat line of a network game: sender's network player id, text.
  std::function<void(int32_t, const std::wstring &)> onChat;

  // Where the file name of each completed save is kept, so that the load
  // list selects it next time. The program installs its settings here for
  // the whole run; without one the name is not kept.
  using Last_Map_Name_Store = std::function<void(const std::wstring &)>;
  static void Install_Last_Map_Name_Store(Last_Map_Name_Store store);

  // Server_World
  void Reset_Computer_Player_Time_Slots() override {}
  void Update_Level_Collisions(float gameTime) override;
  void Update_Idle_Animations() override;
  void Tick_Level() override;
  void Update_Corpses() override;
  void Announce_Corpses() override;
  // Missiles in flight at the start: each writes its own flight record.
  void Write_Missile_Flights(Network_Packet &packet) override;
  int32_t Run_Path_Requests(int32_t budget) override;
  bool Is_Hidden_From_Clients(Server_Side_Object &object) override;
  int32_t Blueprint_Count() override;
  int32_t Blueprint_Index(Server_Side_Object &object) override;
  bool Load_Game_Set(const std::string &path, std::string &failure) override;
  std::string Game_Set_Path() override;
  void Add_Level_Keyword_Tables(Text_File_Manipulator &manipulator) override;
  bool Read_Level_Block(Save_Game_Parser &parser, int32_t networkId, const std::string &blueprintName,
                        Level_Load_Failure &failure) override;
  bool Write_Level_Block(Text_File_Writer &writer) override;
  Server_Side_Object *Level() override;
  Server_Side_Object *Level_Landscape() override;
  void Set_Next_Network_Id(int32_t id) override;
  int32_t Take_Network_Id() override;
  std::wstring Level_File_Name() override;
  void Set_Level_File_Name(const std::wstring &name) override;
  std::wstring Restart_File_Name() override;
  void Set_Restart_File_Name(const std::wstring &name) override;
  std::vector<Server_Side_Object *> Level_Players() override;
  std::vector<int32_t> Human_Player_Ids() override;
  void Register_Start_Up_Names() override;
  // What each body saw is restored from the lookup, so the bodies enter it
  // before the references are resolved.
  void Finish_Level_Load() override;
  void Post_Save_Writer_Request() override;
  void Store_Last_Map_Name(const std::wstring &fileName) override;

  // Client_World
  void Update_Level() override;
  void Update_Sinking_Corpses() override;
  // The short-lived overlay goes, and every player of the client level
  // draws its own overlay anew.
  void Update_Schematics() override;
  void Update_Minimap_Markers() override;
  void Update_Players() override;
  Client_Side_Object *Create_Object(int32_t blueprintIndex, int32_t networkId) override;
  bool Load_Game_Set(const std::string &path) override;
  Client_Side_Object *Choose_Local_Player(int32_t networkPlayerId) override;
  void Send_User_State(Client_Side_Object &player) override;
  void Begin_Game() override;
  void Leave_Game(const std::string &reason) override;
  void Quit_Program() override;
  bool Take_Level(Client_Side_Object &object) override;
  bool Read_Missile_Flight(Network_Packet &packet, int32_t key, int32_t playerId) override;
  // A saved game of one machine shows its bodies hidden, unselectable or
  // untargetable where the save recorded it.
  void Finish_World() override;
  int32_t Local_Player_Id() override;
  bool Level_Is_Level_File() override;
  int32_t Camera_Path_Id(const std::string &name) override;
  void Game_Saved() override;
  void Save_Failed(const std::string &text) override;
  void Game_Entered() override;
  void Hot_Key_Answer(const std::vector<Client_Side_Object *> &objects) override;
  void Selection_Answered(Client_Side_Object *shown) override;
  void Unit_Terminated(Client_Side_Object &unit) override;
  void Level_Renamed(const std::wstring &title) override;
  void Show_Message_Line(const std::wstring &text) override;
  void Chat_Received(int32_t senderId, const std::wstring &text) override;
  Game_Finder_Sources &Finder_Sources() { return finderSources; }

 private:
  void Build_Minimap();

  std::unique_ptr<Server_Level> level;
  Client_Level *clientLevel = nullptr;
  // Whose sight the bodies counted last; 0 before a player was chosen.
  int32_t sightPlayerId = 0;
  // What the game set's finders and expressions read of this world.
  Game_Finder_Sources finderSources{[this] { return level.get(); }, [this] { return clientLevel; }};
  Schematic_Manager schematics;
};
