#pragma once

#include "gameset/Blueprint.h"

#include <memory>

class Animation_Selector_Blueprint;

// One speed range of a walking kind: how fast its animation naturally moves
// the character and which animation plays while it moves at about that speed.
class Movement_Band_Blueprint : public Blueprint {
 public:
  // Reads the block after a MOVEMENT_BAND word up to END_MOVEMENT_BAND.
  explicit Movement_Band_Blueprint(Text_File_Parser &parser);
  ~Movement_Band_Blueprint() override;

  const char *Get_Type_Name() const override { return "Movement Band"; }
  // NATURAL_MOVEMENT_SPEED and PLAY_ANIMATION.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  float Get_Natural_Movement_Speed() const { return naturalMovementSpeed; }
  // Null when the band names no valid animation.
  const Animation_Selector_Blueprint *Get_Animation_Selector() const { return animationSelector.get(); }

 private:
  void Parse_Play_Animation(Text_File_Parser &parser);

  float naturalMovementSpeed = 0.0f;
  std::unique_ptr<Animation_Selector_Blueprint> animationSelector;
};
