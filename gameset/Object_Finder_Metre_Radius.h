#pragma once

#include "gameset/Object_Finder_Spatial.h"

// The live objects within the radius of the context (server), of players
// that stand to the context's as the player filter asks and of the class
// filter's classes. Armies are never found.
class Object_Finder_Metre_Radius : public Object_Finder_Spatial {
 public:
  enum Player_Filter : int32_t {
    ANY_PLAYER = 0,
    SAME_PLAYER_UNITS = 1,
    ALLIED_UNITS = 2,
    ENEMY_UNITS = 3,
    ORIGINAL_SAME_PLAYER_UNITS = 4,
    ORIGINAL_ALLIED_UNITS = 5,
    ORIGINAL_ENEMY_UNITS = 6,
  };
  enum Class_Filter : int32_t { ANY_CLASS = 0, CHARACTERS_ONLY = 1, BUILDINGS_ONLY = 2, CHARACTERS_AND_BUILDINGS_ONLY = 3 };

  // The radius value, an optional player filter, then one more word, a
  // class filter or anything else, which is passed over.
  bool Parse(Text_File_Parser &parser) override;
  bool Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const override;
  bool Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const override;
  void Describe() override { Describe_As("Metre Radius"); }

 private:
  bool Accept(Server_Side_Object &context, Server_Side_Object &candidate) const;
  bool Accept_Player(Server_Side_Object &context, Server_Side_Object &candidate) const;

  int32_t playerFilter = ANY_PLAYER;
  int32_t classFilter = ANY_CLASS;
};
