#pragma once

#include "gameset/Finder_Action_Blueprint.h"

// TRANSFER_CONTROL objects controller: the found objects go to the first
// object the controller finder finds, at the server's next safe point.
class Transfer_Control_Blueprint : public Finder_Action_Blueprint {
 public:
  // Invalid when either finder does not read.
  explicit Transfer_Control_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

 private:
  const Object_Finder_Blueprint *controllerFinder = nullptr;
};
