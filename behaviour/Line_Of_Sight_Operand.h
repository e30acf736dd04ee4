#pragma once

#include "gameset/Game_Operand.h"
#include "gameset/Position_Determination_Blueprint.h"

#include <memory>

// HAS_DIRECT_LINE_OF_SIGHT_TO viewer eye target: 1 when the segment from
// the eye place to the top of the target's model stays above the terrain
// and meets no building that blocks the viewer's sight, 0 otherwise. Only
// buildings block, and those that missiles fly through never do (those
// that friendly missiles fly through, not for their friends). The server
// answers; a replica's answer is 0.
class Has_Direct_Line_Of_Sight_To_Operand : public Game_Operand {
 public:
  Has_Direct_Line_Of_Sight_To_Operand(Text_File_Parser &parser, Game_Set_Equation &equation);
  ~Has_Direct_Line_Of_Sight_To_Operand() override;

 protected:
  float Evaluate_Server(Server_Side_Object &context) override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> eye;
  const Object_Finder_Blueprint *viewer = nullptr;
  const Object_Finder_Blueprint *target = nullptr;
};
