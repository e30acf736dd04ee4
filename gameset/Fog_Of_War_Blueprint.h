#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>
#include <memory>

class Value_Determination_Blueprint;

// Lends the sight of found objects to found players for a while (50): the
// replica of each player found gives each listed object a sight grant.
// Found objects that are not physical are left out of the list.
class Fog_Of_War_Blueprint : public Finder_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_SIGHT_GRANT = 50;
  // The duration of a grant without end.
  static constexpr float FOREVER = -1.0f;

 protected:
  // Reads the object finder.
  explicit Fog_Of_War_Blueprint(Text_File_Parser &parser);
  // Reads the finder of the receiving players, the last argument.
  void Read_Player_Finder(Text_File_Parser &parser) { players = Read_Finder(parser); }
  // The found players, then the found objects; false, leaving the rest,
  // when either finder finds nothing.
  bool Find_Both(Server_Side_Object *context, Server_Finder_Result_List &receivers,
                 Server_Finder_Result_List &found) const;
  // Sends the grant of the found objects to the replica of each found
  // player.
  static void Send_Grant(const Server_Finder_Result_List &receivers, const Server_Finder_Result_List &found,
                         float duration, int32_t radius);

 private:
  const Object_Finder_Blueprint *players = nullptr;
};

// REVEAL_FOG_OF_WAR objects duration radius players: a duration of 0 is a
// grant without end; a negative duration or a radius below 1 sends nothing.
class Reveal_Fog_Of_War_Blueprint : public Fog_Of_War_Blueprint {
 public:
  explicit Reveal_Fog_Of_War_Blueprint(Text_File_Parser &parser);
  ~Reveal_Fog_Of_War_Blueprint() override;
  void Execute(Server_Side_Object *context) override;

 private:
  std::unique_ptr<Value_Determination_Blueprint> duration;
  std::unique_ptr<Value_Determination_Blueprint> radius;
};

// objects players: ends the grants of the found objects for the found
// players (a grant of duration 0 and radius 0). No script word names it.
class Reset_Fog_Of_War_Blueprint : public Fog_Of_War_Blueprint {
 public:
  explicit Reset_Fog_Of_War_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;
};
