/*
 * Reads the point type and the switch direction to watch for, and makes the triggers that use
 * them. The type is looked up in the current game set; when that fails, the direction word is left
 * unread.
 */
#include "gameset/Attachment_Point_Trigger_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Attachment_Point_Trigger.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"

Attachment_Point_Trigger_Blueprint::Attachment_Point_Trigger_Blueprint(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  if (gameSet == nullptr || !gameSet->Parse_Attachment_Point_Type(parser, attachmentPointType)) {
    OK = false;
    return;
  }
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_ON_TO_OFF:
      onToOff = true;
      break;
    case GSK_OFF_TO_ON:
      onToOff = false;
      break;
    default:
      OK = false;
      break;
  }
}

std::unique_ptr<Internal_Trigger> Attachment_Point_Trigger_Blueprint::Create_Trigger(Server_Side_Object &) const {
  // The trigger keeps a reference to this blueprint, which must therefore outlive it.
  return std::make_unique<Attachment_Point_Trigger>(*this);
}
