#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Network_Packet;
class Save_Game_Parser;
class Server_Side_Object;
class Text_File_Manipulator;
class Text_File_Writer;

// Why a level could not be loaded. A game-set failure (a blueprint the game
// set lacks) is shown under "GAMESET LOAD ERROR".
struct Level_Load_Failure {
  std::string text;
  bool gameSet = false;
};

// The world a Server runs: the game set, the level with its players and
// computer players, the object kinds, corpses and path finding. Those
// subsystems build on this one, so the Server reaches them through this
// interface, which the application hands it.
//
// The level part has defaults for a world without levels (benches and tests
// that drive objects themselves): such a world loads nothing.
class Server_World {
 public:
  virtual ~Server_World() = default;

  // Computer players spread their work over ticks; a new Server starts
  // their count afresh.
  virtual void Reset_Computer_Player_Time_Slots() = 0;
  // Raises the level's collision events due by this game time; nothing
  // while no level is loaded.
  virtual void Update_Level_Collisions(float gameTime) = 0;
  virtual void Update_Idle_Animations() = 0;
  // The level's tick: its players, their computer players and its objects.
  virtual void Tick_Level() = 0;
  virtual void Update_Corpses() = 0;
  // Works off queued path requests within the budget; the result is kept.
  virtual int32_t Run_Path_Requests(int32_t budget) = 0;

  // Missiles, terrain zones and markers that stay on the server.
  virtual bool Is_Hidden_From_Clients(Server_Side_Object &object) = 0;
  // The number of blueprints of the game set, the range of every blueprint
  // index sent, and an object's index in it.
  virtual int32_t Blueprint_Count() = 0;
  virtual int32_t Blueprint_Index(Server_Side_Object &object) = 0;

  // Loads the game set of that path, or keeps the loaded one of the same
  // path; false with the reason.
  virtual bool Load_Game_Set(const std::string &path, std::string &failure);
  virtual std::string Game_Set_Path() { return {}; }
  // The keyword tables of the level's block, for readers and writers.
  virtual void Add_Level_Keyword_Tables(Text_File_Manipulator &) {}
  // Builds the level of a LEVEL line (its network id and blueprint name,
  // empty for the first level blueprint) and reads its block up to END_LEVEL.
  // On failure nothing of the level is left.
  virtual bool Read_Level_Block(Save_Game_Parser &parser, int32_t networkId, const std::string &blueprintName,
                                Level_Load_Failure &failure);
  // The level's own block, one indent deeper than its LEVEL line.
  virtual bool Write_Level_Block(Text_File_Writer &) { return false; }
  virtual Server_Side_Object *Level() { return nullptr; }
  virtual Server_Side_Object *Level_Landscape() { return nullptr; }
  // Ids from this one up are free for objects made during play.
  virtual void Set_Next_Network_Id(int32_t) {}
  virtual int32_t Take_Network_Id() { return 0; }
  // The file the level was loaded from, and saves back to.
  virtual std::wstring Level_File_Name() { return {}; }
  virtual void Set_Level_File_Name(const std::wstring &) {}
  // The file a restart begins: the one the game began from, kept through
  // Save As. Empty until the level first goes out to the clients.
  virtual std::wstring Restart_File_Name() { return {}; }
  virtual void Set_Restart_File_Name(const std::wstring &) {}
  // The level's players in its order, and those that a person plays.
  virtual std::vector<Server_Side_Object *> Level_Players() { return {}; }
  virtual std::vector<int32_t> Human_Player_Ids() { return {}; }
  // Once the level's block is read: what the world looks up by position.
  virtual void Finish_Level_Load() {}
  // Names the objects look up once per game (events, animation indices).
  virtual void Register_Start_Up_Names() {}
  // The records of missiles in flight for the world-state message, each
  // starting with a non-zero 32-bit value; the terminator is not written.
  virtual void Write_Missile_Flights(Network_Packet &) {}
  virtual void Announce_Corpses() {}
  // Asks the application to open the save writer in its next step
  // (Server::Begin_Save), outside the handler that started the save.
  virtual void Post_Save_Writer_Request() {}
  // The file part of the last game saved, remembered for the next start.
  virtual void Store_Last_Map_Name(const std::wstring &) {}
};
