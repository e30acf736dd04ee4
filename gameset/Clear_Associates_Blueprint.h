#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>

// CLEAR_ASSOCIATES "category" finder: empties that association of each
// found object.
class Clear_Associates_Blueprint : public Finder_Action_Blueprint {
 public:
  explicit Clear_Associates_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

 private:
  int32_t category = -1;
};
