#pragma once

#include "gameset/Blueprint.h"

#include <cstdint>
#include <memory>

class Animation_Selector_Blueprint;
class Client_Side_Object;

// One speed range of a walking kind: how fast its animation naturally moves
// the character and which animation plays while it moves at about that speed.
// A band that ends its block without both is invalid, and its character
// drops it.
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
  // The tag of the band's animation for the character: the first entry of
  // the selector that holds, else its default.
  uint8_t Select_Animation_Client(Client_Side_Object &object) const;

 private:
  void Parse_Play_Animation(Text_File_Parser &parser);

  // A speed the block never gave.
  static constexpr float NO_SPEED = -1.0f;

  float naturalMovementSpeed = NO_SPEED;
  std::unique_ptr<Animation_Selector_Blueprint> animationSelector;
};
