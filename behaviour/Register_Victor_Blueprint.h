#pragma once

#include "gameset/Finder_Action_Blueprint.h"

// REGISTER_VICTOR finder: the first found object becomes the current
// level's nominated victor, which may end the game at once.
class Register_Victor_Blueprint : public Finder_Action_Blueprint {
 public:
  explicit Register_Victor_Blueprint(Text_File_Parser &parser) { Read_Own_Finder(parser); }
  void Execute(Server_Side_Object *context) override;
};
