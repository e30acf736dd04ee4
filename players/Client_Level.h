#pragma once

#include "objects/Client_Item_Bearer.h"
#include "objects/Collidable_Roster.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Client_Collidable;
class Client_Landscape;
class Client_Player;

// The level's replica: the files a restart loads, the campaign it belongs
// to, who plays it on which landscape, how the players stand toward one
// another and the aliases the clients see.
class Client_Level : public Client_Item_Bearer, public Collidable_Roster {
 public:
  static constexpr int32_t CLIENT_LEVEL_ID = 1023;

  // One player's status and offer toward another; offer -1 when none.
  struct Diplomacy {
    int32_t from;
    int32_t to;
    int32_t status;
    int32_t offer;
  };

  // The newest level replica becomes the running one.
  Client_Level(int32_t networkId, Manifestor_Blueprint *blueprint);
  ~Client_Level() override;

  // The running level replica; null before one exists.
  static Client_Level *Current();

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // The game time goes to the client clock; nothing else is kept from a
  // state that does not read to its end. The players it names that this
  // client knows become the level's, with the statuses and offers the
  // server holds between them.
  bool Read_Creation_State(Network_Packet &packet) override;
  // A player or terrain zone joins the level's list; the landscape becomes
  // the level's and the client's; anything else is refused.
  bool Add_Member(Client_Side_Object *object) override;
  void Release_Member(Client_Side_Object *object) override;
  // The adopted landscape going away leaves the level without one.
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // A disabled or destroyed level finds nothing. A search for players asks
  // each player whatever the finder's level; other classes go on into the
  // players' objects unless only the level's own members are asked.
  bool Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &results) override;
  // One client frame: the replicas take their place of the time, enabled
  // players let lapsed sight grants go, missiles fly on.
  void Frame_Update(float clientTime);
  // 147: the game was saved under a new name, which it now goes by. The
  // alias messages change the level's aliases; 49 refreshes the sight of
  // the listed bodies.
  bool Handle_Message(uint8_t type, Network_Packet &packet) override;
  static constexpr uint8_t MESSAGE_SET_ALIAS = 38;
  static constexpr uint8_t MESSAGE_UNASSIGN_ALIAS = 39;
  static constexpr uint8_t MESSAGE_ASSIGN_ALIAS = 40;
  static constexpr uint8_t MESSAGE_CLEAR_ALIAS = 41;
  static constexpr uint8_t MESSAGE_RECALCULATE_SIGHT = 49;
  static constexpr uint8_t MESSAGE_GAME_RENAMED = 147;

  // The name the game goes by: the level's file until a save renames it.
  const std::wstring &Level_File_Name() const { return levelFileName; }
  const std::wstring &Restart_File_Name() const { return restartFileName; }
  bool Is_Part_Of_Campaign() const { return partOfCampaign; }
  const std::wstring &Campaign_Name() const { return campaignName; }
  const std::vector<int32_t> &Player_Ids() const { return playerIds; }
  // The players the level adopted, in the order the server lists them.
  const std::vector<Client_Player *> &Players() const { return players; }
  int32_t Landscape_Id() const { return landscapeId; }
  // The landscape the level adopted; null before its replica is known.
  Client_Landscape *Landscape() const { return landscape; }
  // Every player, in list order, counts again what it sees.
  void Refresh_All_Sight();
  const std::vector<Diplomacy> &Diplomacy_Pairs() const { return diplomacy; }
  // Members by alias index, each held by a safe reference: a member that
  // goes away leaves its alias, and an alias without members is gone.
  const std::map<int32_t, std::vector<Client_Side_Object *>> &Aliases() const { return aliases; }
  // The same by network id.
  std::map<int32_t, std::vector<int32_t>> Alias_Member_Ids() const;

  // Replicas that play back moves, in the order they joined; each frame
  // brings every one to its place of the client time.
  void Register_Collidable(Client_Collidable &collidable) override;
  void Unregister_Collidable(Client_Collidable &collidable) override;
  void Update_Collidables(float clientTime);
  const std::vector<Client_Collidable *> &Collidables() const { return collidables; }

 private:
  // A count and that many network ids; false when the packet cannot hold
  // them.
  static bool Read_Ids(Network_Packet &packet, std::vector<int32_t> &ids);
  bool Read_Alias_Message(uint8_t type, Network_Packet &packet);
  bool Read_Recalculate_Sight(Network_Packet &packet);
  bool Read_Renamed(Network_Packet &packet);
  void Clear_Alias(int32_t alias);
  void Add_To_Alias(int32_t alias, Client_Side_Object &object);
  void Remove_From_Alias(int32_t alias, Client_Side_Object &object);
  // Each known id joins the alias; an unknown one is named in a warning.
  void Add_Ids_To_Alias(int32_t alias, const std::vector<int32_t> &ids);
  void Apply_Diplomacy() const;

  std::wstring levelFileName;
  std::wstring restartFileName;
  bool partOfCampaign = false;
  std::wstring campaignName;
  std::vector<int32_t> playerIds;
  std::vector<Client_Player *> players;
  std::vector<Client_Side_Object *> terrainZones;
  int32_t landscapeId = 0;
  Client_Landscape *landscape = nullptr;
  std::vector<Diplomacy> diplomacy;
  std::map<int32_t, std::vector<Client_Side_Object *>> aliases;
  std::vector<Client_Collidable *> collidables;
};
