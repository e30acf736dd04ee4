#pragma once

#include "behaviour/Player_Message_Action_Blueprint.h"

#include <string>

// SET_ACTIVE_MISSION_OBJECTIVES_MAP_GRAPHIC "image" finder (135): the map
// picture of the found players' objectives window. An image the game's
// files do not hold drops the line.
class Set_Active_Mission_Objectives_Map_Graphic_Blueprint : public Player_Message_Action_Blueprint {
 public:
  explicit Set_Active_Mission_Objectives_Map_Graphic_Blueprint(Text_File_Parser &parser);
  const std::string &Get_File_Name() const { return fileName; }

 private:
  bool Write_Fields(Server_Side_Object &context, Network_Packet &packet) const override;

  std::string fileName;
};
