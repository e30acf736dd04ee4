#pragma once

#include "gameset/Internal_Trigger_Blueprint.h"

#include <cstdint>

// Fires where the performing object's animation switches an attachment point
// of one declared type on, or off.
class Attachment_Point_Trigger_Blueprint : public Internal_Trigger_Blueprint {
 public:
  // The quoted type name, then ON_TO_OFF or OFF_TO_ON; an undeclared type or
  // another word leaves it invalid.
  explicit Attachment_Point_Trigger_Blueprint(Text_File_Parser &parser);

  const char *Get_Type_Name() const override { return "Attachment Point Trigger"; }
  std::unique_ptr<Internal_Trigger> Create_Trigger(Server_Side_Object &object) const override;
  uint32_t Get_Attachment_Point_Type() const { return attachmentPointType; }
  bool Is_On_To_Off() const { return onToOff; }

 private:
  uint32_t attachmentPointType = 0;
  bool onToOff = false;
};
