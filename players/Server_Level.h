#pragma once

#include "objects/Server_Item_Bearer.h"

#include <cstdint>
#include <memory>
#include <vector>

class Server_Landscape;
class Server_Player;

// The level of a game: the top of the control hierarchy, holding the
// players in order, and the next network id. Its block in a level or saved
// game holds its items, its name and a PLAYER block per player.
class Server_Level : public Server_Item_Bearer {
 public:
  static constexpr int32_t KEYWORD_LEVEL = 2001;
  static constexpr int32_t KEYWORD_END_LEVEL = 2002;
  static constexpr int32_t KEYWORD_NEXT_UNIQUE_ID = 2004;
  static constexpr int32_t KEYWORD_PLAYER = 2007;
  static constexpr int32_t KEYWORD_END_PLAYER = 2008;
  static constexpr int32_t KEYWORD_LANDSCAPE = 2015;
  static constexpr int32_t KEYWORD_END_LANDSCAPE = 2016;

  Server_Level(int32_t networkId, Manifestor_Blueprint *blueprint);
  // The players, and with them everything they own, go with the level.
  ~Server_Level() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Takes players and one landscape, which becomes the server's.
  bool Adopt(Server_Side_Object *object) override;
  void Release_Member(Server_Side_Object *member) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  // Items, name, next id and players; never the base's disable count,
  // associations or reactions.
  bool Write_Block(Text_File_Writer &writer) override;

  // The level's table and those of every class its block holds.
  static void Add_Save_Keyword_Tables(Text_File_Manipulator &manipulator);

  const std::vector<Server_Player *> &Players() const { return players; }
  // Null until a LANDSCAPE block was read.
  Server_Landscape *Landscape() const { return landscape.get(); }
  int32_t Next_Network_Id() const { return nextNetworkId; }
  void Set_Next_Network_Id(int32_t id) { nextNetworkId = id; }

 private:
  void Read_Player(Text_File_Parser &parser);
  void Read_Landscape(Text_File_Parser &parser);
  bool Adopt_Landscape(Server_Landscape *newLandscape);
  bool Write_Landscape(Text_File_Writer &writer);

  std::vector<Server_Player *> players;
  std::unique_ptr<Server_Landscape> landscape;
  int32_t nextNetworkId = 1;
};
