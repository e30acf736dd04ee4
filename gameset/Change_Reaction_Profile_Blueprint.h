#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

class Reaction_Blueprint;

// CHANGE_REACTION_PROFILE word "reaction" finder: REMOVE takes the
// reaction from the found objects' own reactions, any other word adds it.
class Change_Reaction_Profile_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Change_Reaction_Profile_Blueprint(Text_File_Parser &parser);

  bool Removes() const { return removes; }

 protected:
  void Act(Server_Side_Object &object) const override;

 private:
  bool removes = false;
  Reaction_Blueprint *reaction = nullptr;
};
