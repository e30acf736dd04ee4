#pragma once

#include "gameset/Special_Effect_Action_Blueprint.h"

#include <memory>

// PLAY_SPECIAL_EFFECT "tag" finder position: the effect plays once at the
// place, turned to its direction, on the first object found.
class Play_Special_Effect_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Play_Special_Effect_Blueprint(Text_File_Parser &parser);
  ~Play_Special_Effect_Blueprint() override;

  void Execute(Server_Side_Object *context) override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> position;
};
