#pragma once

#include "gameset/Special_Effect_Action_Blueprint.h"

// ATTACH_SPECIAL_EFFECT "tag" holder target: the first holder found shows
// the effect of its own blueprint on each target found.
class Attach_Special_Effect_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Attach_Special_Effect_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;

 private:
  const Object_Finder_Blueprint *targetFinder = nullptr;
};
