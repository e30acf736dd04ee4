#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

// SET_RENDERABLE, SET_SELECTABLE and SET_TARGETABLE flag finder. What
// cannot be seen cannot be picked either, so SET_RENDERABLE sets the
// selectable flag alike.
class Display_Flag_Blueprint : public Each_Found_Action_Blueprint {
 public:
  bool Get_Flag() const { return flag; }

 protected:
  explicit Display_Flag_Blueprint(Text_File_Parser &parser);

  bool flag = false;
};

class Set_Renderable_Blueprint : public Display_Flag_Blueprint {
 public:
  explicit Set_Renderable_Blueprint(Text_File_Parser &parser) : Display_Flag_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

class Set_Selectable_Blueprint : public Display_Flag_Blueprint {
 public:
  explicit Set_Selectable_Blueprint(Text_File_Parser &parser) : Display_Flag_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};

class Set_Targetable_Blueprint : public Display_Flag_Blueprint {
 public:
  explicit Set_Targetable_Blueprint(Text_File_Parser &parser) : Display_Flag_Blueprint(parser) {}

 protected:
  void Act(Server_Side_Object &object) const override;
};
