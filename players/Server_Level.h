#pragma once

#include "objects/Server_Item_Bearer.h"
#include "orders/Destination_Claim.h"
#include "orders/Movable_Level.h"
#include "orders/Moving_List.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Collision_Manager;
class Corpse_Manager;
class Level_Blueprint;
class Server_Landscape;
class Server_Player;
class Server_Terrain_Zone;

// The running game on the server: the top of the control hierarchy. It owns
// the players in order, the terrain zones and the one landscape, ticks them,
// hands out the network ids of objects made during play, keeps the
// level-wide aliases and ends the game once the game set names a victor that
// its level blueprint accepts. Its block in a level or saved game holds its
// items, its name, the landscape, the players, their diplomacy, the terrain
// zones and the aliases.
class Server_Level : public Server_Item_Bearer, public Movable_Level {
 public:
  static constexpr int32_t KEYWORD_LEVEL = 2001;
  static constexpr int32_t KEYWORD_END_LEVEL = 2002;
  static constexpr int32_t KEYWORD_NEXT_UNIQUE_ID = 2004;
  static constexpr int32_t KEYWORD_GAME_TIME = 2005;
  static constexpr int32_t KEYWORD_PLAYER = 2007;
  static constexpr int32_t KEYWORD_END_PLAYER = 2008;
  static constexpr int32_t KEYWORD_TERRAIN_ZONE = 2013;
  static constexpr int32_t KEYWORD_END_TERRAIN_ZONE = 2014;
  static constexpr int32_t KEYWORD_LANDSCAPE = 2015;
  static constexpr int32_t KEYWORD_END_LANDSCAPE = 2016;
  static constexpr int32_t KEYWORD_DIPLOMATIC_STATUS_BETWEEN = 2020;
  static constexpr int32_t KEYWORD_DIPLOMATIC_OFFER = 2021;
  static constexpr int32_t KEYWORD_ALIAS = 2022;
  static constexpr int32_t KEYWORD_PART_OF_CAMPAIGN = 2023;

  static constexpr int32_t EVENT_ON_LAST_PLAYER_STANDING = 16;
  static constexpr int32_t EVENT_ON_ALL_PLAYERS_TERMINATED = 17;

  // Requests of the host's own client.
  static constexpr uint8_t REQUEST_SET_ALIAS = 38;
  static constexpr uint8_t REQUEST_NEW_TERRAIN_ZONE = 114;

  // The first network id handed out during play in a new level.
  static constexpr int32_t FIRST_UNIQUE_ID = 1024;
  static constexpr int32_t ALIAS_IDS_PER_LINE = 25;

  Server_Level(int32_t networkId, Manifestor_Blueprint *blueprint);
  // The players, and with them everything they own, then the terrain zones
  // and the landscape go with the level.
  ~Server_Level() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Takes players, terrain zones and one landscape, which becomes the
  // server's; refuses anything else.
  bool Adopt(Server_Side_Object *object) override;
  void Release_Member(Server_Side_Object *member) override;
  // The tick: the landscape, then every enabled player in order, then every
  // enabled terrain zone, then the routes that terrain changes touched.
  void Update() override;
  // Ends the moves due by the game time in end-time order, then brings every
  // moving body to its place of that time.
  void Update_Collisions(float gameTime);
  // Every body made while the level runs is scheduled here.
  Collision_Manager &Collisions() { return *collisions; }
  // Only through Terminate on the level: the game ends.
  void Remove() override;
  void Write_Creation_State(Network_Packet &packet) override;
  bool Handle_Message(uint8_t code, Network_Packet &packet, Server_Side_Object *sender) override;
  bool Skip_Refused_Message(uint8_t code, Network_Packet &packet) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // The root of a search for subordinates: players and terrain zones answer
  // for themselves, any other class goes to every player, unless only the
  // level's own members are asked.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
  // Only a level blueprint; anything else changes nothing.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  // Never the base's disable count, associations or reactions. False when a
  // block inside failed to be written; every block still gets its END line.
  bool Write_Block(Text_File_Writer &writer) override;

  // The level's table and those of every class its block holds.
  static void Add_Save_Keyword_Tables(Text_File_Manipulator &manipulator);

  Server_Terrain_Zone *New_Terrain_Zone(Manifestor_Blueprint *blueprint, int32_t networkId);

  // The victor the game set names; the game ends at once when the level
  // blueprint's immediate criterion holds for it.
  void Register_Victor(Server_Side_Object *object);
  Server_Side_Object *Registered_Victor() const { return registeredVictor; }
  // Told once by each player that is terminated.
  void Player_Terminated(Server_Player *player);
  int32_t Players_Remaining() const;

  void Add_To_Alias(int32_t alias, Server_Side_Object *object);
  void Remove_From_Alias(int32_t alias, Server_Side_Object *object);
  void Remove_Alias(int32_t alias);
  // Members by network id; null when the alias holds nothing.
  const std::map<int32_t, Server_Side_Object *> *Find_Alias(int32_t alias) const;
  const std::map<int32_t, std::map<int32_t, Server_Side_Object *>> &Aliases() const { return aliases; }

  const std::vector<Server_Player *> &Players() const { return players; }
  const std::vector<Server_Terrain_Zone *> &Terrain_Zones() const { return terrainZones; }
  // Null until a LANDSCAPE block was read.
  Server_Landscape *Landscape() const { return landscape.get(); }
  // The bodies of the dead, saved with the level.
  Corpse_Manager &Corpses() { return *corpses; }
  // Where the level's movables mean to stop.
  Destination_Claim_List &Claim_List() override { return claimList; }
  // The movables following a route, re-checked when the terrain changes.
  Moving_List &Moving_Movables() override { return movingMovables; }
  int32_t Next_Network_Id() const { return nextNetworkId; }
  void Set_Next_Network_Id(int32_t id) { nextNetworkId = id; }
  // The id for an object made during play; the next one is one higher.
  // Files hold no id past the last but one; once the last id is reached it
  // is given again, told in the log, rather than wrapping round to negative
  // ids.
  int32_t Take_Network_Id();

  const std::wstring &Level_File_Name() const { return levelFileName; }
  void Set_Level_File_Name(const std::wstring &name) { levelFileName = name; }
  const std::wstring &Restart_File_Name() const { return restartFileName; }
  void Set_Restart_File_Name(const std::wstring &name) { restartFileName = name; }
  bool Is_Part_Of_Campaign() const { return partOfCampaign; }
  const std::wstring &Campaign_Name() const { return campaignName; }
  // What the level announced when the game ended; empty before, and when a
  // registered victor failed the final check.
  const std::string &Result_Text() const { return resultText; }

 private:
  void Read_Player(Text_File_Parser &parser);
  void Read_Terrain_Zone(Text_File_Parser &parser);
  void Read_Landscape(Text_File_Parser &parser);
  void Read_Diplomacy(Text_File_Parser &parser, bool offer);
  void Read_Alias(Text_File_Parser &parser);
  bool Adopt_Landscape(Server_Landscape *newLandscape);
  bool Write_Landscape(Text_File_Writer &writer);
  bool Write_Players(Text_File_Writer &writer);
  void Write_Diplomacy(Text_File_Writer &writer);
  bool Write_Terrain_Zones(Text_File_Writer &writer);
  void Write_Aliases(Text_File_Writer &writer);
  Server_Player *Find_Player(int32_t networkId) const;
  static bool Read_Set_Alias(Network_Packet &packet, int32_t &alias, std::vector<int32_t> &ids);
  static bool Read_New_Terrain_Zone(Network_Packet &packet, int32_t &blueprintId, std::string &name);
  bool Set_Alias_Request(Network_Packet &packet);
  bool New_Terrain_Zone_Request(Network_Packet &packet);
  void Report_Victory();
  void Check_Moving_Routes();
  void Forget_Victor();

  std::wstring levelFileName;
  std::wstring restartFileName;
  bool partOfCampaign = false;
  std::wstring campaignName;
  std::unique_ptr<Server_Landscape> landscape;
  std::vector<Server_Terrain_Zone *> terrainZones;
  std::vector<Server_Player *> players;
  // Membership only; never walked.
  std::set<const Server_Player *> eliminated;
  int32_t nextNetworkId = FIRST_UNIQUE_ID;
  // Held by safe reference: a victor may die before the game ends.
  Server_Side_Object *registeredVictor = nullptr;
  // By alias index; members by network id, each held by safe reference.
  std::map<int32_t, std::map<int32_t, Server_Side_Object *>> aliases;
  std::string resultText;
  Destination_Claim_List claimList;
  Moving_List movingMovables;
  // Outlives the level's own objects, which leave it as they go.
  std::unique_ptr<Collision_Manager> collisions;
  std::unique_ptr<Corpse_Manager> corpses;
};
