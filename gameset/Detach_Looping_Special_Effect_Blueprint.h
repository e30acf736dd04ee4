#pragma once

#include "gameset/Special_Effect_Action_Blueprint.h"

// DETACH_LOOPING_SPECIAL_EFFECT "tag" finder: each physical object found
// stops the oldest looping effect of the tag.
class Detach_Looping_Special_Effect_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Detach_Looping_Special_Effect_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;
};
