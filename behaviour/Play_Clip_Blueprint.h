#pragma once

#include "behaviour/Player_Message_Action_Blueprint.h"

#include <cstdint>

class Clip_3D_Blueprint;

// PLAY_CLIP "clip" players: the found players' clients open the clip viewer
// on the clip. A name the game set has no clip of leaves the action invalid.
class Play_Clip_Blueprint : public Player_Message_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_OPEN_CLIP = 122;

  explicit Play_Clip_Blueprint(Text_File_Parser &parser);

  const Clip_3D_Blueprint *Get_Clip() const { return clip; }

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;
  void Sent_To(Server_Player &player) const override;

  const Clip_3D_Blueprint *clip = nullptr;
};
