/*
 * An action whose per-object step is Act; the constructor leaves all parsing to the base class.
 */
#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

// TERMINATE finder.
class Terminate_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Terminate_Blueprint(Text_File_Parser &parser) : Each_Found_Action_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};
