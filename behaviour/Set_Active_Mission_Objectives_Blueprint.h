#pragma once

#include "behaviour/Player_Message_Action_Blueprint.h"

#include <cstdint>

class Mission_Objectives_Blueprint;

// SET_ACTIVE_MISSION_OBJECTIVES "name" finder (134): the found players'
// objectives window shows this mission's lines, with the places of its
// map marks worked out here (-1, -1, -1 for a place that cannot be).
class Set_Active_Mission_Objectives_Blueprint : public Player_Message_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_SET_ACTIVE = 134;

  explicit Set_Active_Mission_Objectives_Blueprint(Text_File_Parser &parser);

  const Mission_Objectives_Blueprint *Get_Objectives() const { return objectives; }

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

  const Mission_Objectives_Blueprint *objectives = nullptr;
};
