#pragma once

#include "clientserver/Manifestor_Services.h"
#include "clientserver/Reaction_Services.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "gameset/Placement_Check_Services.h"
#include "objects/Client_Presentation.h"
#include "players/Server_Object_Kinds.h"
#include "terrain/Landscape_Placement_Services.h"

// What a tool's server needs installed to load and run a level as the game
// does: the game set's manifestor, reaction and association services, the
// building placement test on the landscape, and the object kinds; and what
// its client's replicas show in the client's world. Held for
// the whole run; taken out again when the run ends.
class Tool_Game_Services {
 public:
  Tool_Game_Services() {
    Manifestor_Services::Install(&manifestors);
    Placement_Check_Services::Install(&placement);
    Association_Categories::Install(&categories);
    Reaction_Services::Install(&reactions);
    Install_Server_Object_Kinds();
  }
  ~Tool_Game_Services() {
    Reaction_Services::Install(nullptr);
    Association_Categories::Install(nullptr);
    Placement_Check_Services::Install(nullptr);
    Manifestor_Services::Install(nullptr);
  }
  Tool_Game_Services(const Tool_Game_Services &) = delete;
  Tool_Game_Services &operator=(const Tool_Game_Services &) = delete;

 private:
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Landscape_Placement_Services placement;
  // Installs itself.
  Client_Presentation presentation;
};
