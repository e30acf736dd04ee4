#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

// REMOVE_MULTIPLAYER_PLAYER finder: found players leave the game; other
// objects are passed over.
class Remove_Multiplayer_Player_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Remove_Multiplayer_Player_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};
