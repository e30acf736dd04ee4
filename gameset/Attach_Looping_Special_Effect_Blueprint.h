#pragma once

#include "gameset/Special_Effect_Action_Blueprint.h"

#include <memory>

// ATTACH_LOOPING_SPECIAL_EFFECT "tag" finder position: each physical object
// found runs the effect at the place until it is detached.
class Attach_Looping_Special_Effect_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Attach_Looping_Special_Effect_Blueprint(Text_File_Parser &parser);
  ~Attach_Looping_Special_Effect_Blueprint() override;

  void Execute(Server_Side_Object *context) override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> position;
};
