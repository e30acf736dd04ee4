#pragma once

#include "gameset/Special_Effect_Action_Blueprint.h"

#include <memory>

// PLAY_SPECIAL_EFFECT_BETWEEN "tag" finder start end: the effect stretched
// from one place to the other, on the first object found.
class Play_Special_Effect_Between_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Play_Special_Effect_Between_Blueprint(Text_File_Parser &parser);
  ~Play_Special_Effect_Between_Blueprint() override;

  void Execute(Server_Side_Object *context) override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> start;
  std::unique_ptr<Position_Determination_Blueprint> end;
};
