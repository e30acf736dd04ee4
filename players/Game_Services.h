#pragma once

#include "clientserver/Manifestor_Services.h"
#include "clientserver/Reaction_Services.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Building_Placement_Services.h"
#include "gameset/Placement_Check_Services.h"
#include "objects/Client_Presentation.h"
#include "players/Server_Object_Kinds.h"
#include "players/Player_Building_Placement.h"

// What the players' layer and those below it install for a server to load
// and run a level: the game set's manifestor, reaction and association
// services, the building placement tests on the landscape and the players'
// city rules, and the object kinds; and what its client's replicas show in
// the client's world. The tests and benchmarks of these layers hold one for
// a run; the program and the tools install the same, with the rest of the
// world, through Installed_World (frontend/).
class Game_Services {
 public:
  Game_Services() {
    Manifestor_Services::Install(&manifestors);
    Placement_Check_Services::Install(&placement);
    Building_Placement_Services::Install(&placement);
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Install_Server_Object_Kinds();
  }
  ~Game_Services() {
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Building_Placement_Services::Install(nullptr);
    Placement_Check_Services::Install(nullptr);
    Manifestor_Services::Install(nullptr);
  }
  Game_Services(const Game_Services &) = delete;
  Game_Services &operator=(const Game_Services &) = delete;

 private:
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Player_Building_Placement placement;
  // Installs itself.
  Client_Presentation presentation;
};
