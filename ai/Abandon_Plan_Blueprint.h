#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

// ABANDON_PLAN finder: the computer players of the found players give up
// their master plan and their schedule in progress. Found objects that are
// no player, and players without a computer player, are passed over.
class Abandon_Plan_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Abandon_Plan_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};
