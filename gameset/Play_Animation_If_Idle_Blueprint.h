#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

#include <cstdint>

// PLAY_ANIMATION_IF_IDLE "animation tag" finder.
class Play_Animation_If_Idle_Blueprint : public Each_Found_Action_Blueprint {
 public:
  // Tags travel as one byte, 255 meaning none: a tag beyond 254 makes the
  // action invalid like an undeclared one.
  static constexpr int32_t MAX_TAG = 254;
  explicit Play_Animation_If_Idle_Blueprint(Text_File_Parser &parser);

 protected:
  void Act(Server_Side_Object &object) const override;

 private:
  uint8_t tag = 255;
};
