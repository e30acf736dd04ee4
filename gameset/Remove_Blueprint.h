#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

// REMOVE finder: the object goes at the next safe point without the
// message of a termination; "On Termination" is raised once per object
// however often it is removed.
class Remove_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Remove_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};
