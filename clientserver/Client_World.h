#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Client_Side_Object;
class Network_Packet;
class Text_File_Parser;
class Text_File_Writer;

// The world a Client presents: the client level with its players, the
// object kinds' per-frame work and the minimap. Those subsystems build on
// this one, so the Client reaches them through this interface, which the
// application hands it.
//
// The level part has defaults for a world without levels: such a world
// builds no objects, and a world-state message naming any fails.
class Client_World {
 public:
  virtual ~Client_World() = default;

  // Per frame in which the client clock moved.
  virtual void Update_Level() = 0;
  virtual void Update_Sinking_Corpses() = 0;
  virtual void Update_Schematics() = 0;
  // Every frame.
  virtual void Update_Minimap_Markers() = 0;
  virtual void Update_Players() = 0;

  // The range of every blueprint index the server sends.
  virtual int32_t Blueprint_Count() { return 0; }
  // The client object of that blueprint with that id, registered with the
  // Client; null when the blueprint makes none.
  virtual Client_Side_Object *Create_Object(int32_t, int32_t) { return nullptr; }
  // Loads the game set of that path below the data folders, or keeps the
  // loaded one of the same path; false when it does not load.
  virtual bool Load_Game_Set(const std::string &) { return false; }
  // Publishes and sets up the player this machine plays and puts the camera
  // at its start: the level's second player in a game without network, else
  // the player the host gave this machine (networkPlayerId). Null when the
  // level has no such player.
  virtual Client_Side_Object *Choose_Local_Player(int32_t) { return nullptr; }
  // The current user profile sends its user to the player's server twin.
  virtual void Send_User_State(Client_Side_Object &) {}
  // The server began the game (message 15): the game window makes it ready
  // to play.
  virtual void Begin_Game() {}
  // The game cannot be shown: the application ends it, telling the player why.
  virtual void Leave_Game(const std::string &) {}
  // The program was started to end once a level's game set has loaded.
  virtual void Quit_Program() {}
  // Publishes the object as the client level when it is one.
  virtual bool Take_Level(Client_Side_Object &) { return false; }
  // Reads the rest of one flight record (after its key and the firing
  // player's id, given) and launches the missile; false when unreadable.
  virtual bool Read_Missile_Flight(Network_Packet &, int32_t, int32_t) { return false; }
  // After the world state: lakes, disable states and the flags a saved
  // game recorded.
  virtual void Finish_World() {}
  // The network id of the player bound to the current user profile.
  virtual int32_t Local_Player_Id() { return 0; }
  // Whether the client level came from a ".lvl" file (its camera is the
  // level's own, not the saved one).
  virtual bool Level_Is_Level_File() { return false; }
  // The id of the camera path blueprint of that lower-cased name, or -1
  // when the game set has none.
  virtual int32_t Camera_Path_Id(const std::string &) { return -1; }
  // A save finished (message line, profile saved) or failed (a report box).
  virtual void Game_Saved() {}
  virtual void Save_Failed(const std::string &) {}
  // The server has the game running for every player (message 193).
  virtual void Game_Entered() {}
  // The server's answer to a hot key of the local player: the objects its
  // finder found that this client knows.
  virtual void Hot_Key_Answer(const std::vector<Client_Side_Object *> &) {}
  // The server's answer chose the selection anew; shown is its first member.
  virtual void Selection_Answered(Client_Side_Object *) {}
  // A unit was terminated; it has left the groups and has not darkened yet.
  virtual void Unit_Terminated(Client_Side_Object &) {}
  // The level's title changed (a save gave the game a new name).
  virtual void Level_Renamed(const std::wstring &) {}
  // A line of news for the game window's message lines (the game speed, a
  // ping's answer).
  virtual void Show_Message_Line(const std::wstring &) {}
  // A chat line of a network game from the player of that network id.
  virtual void Chat_Received(int32_t, const std::wstring &) {}
};
