/*
 * Turns one keyword into a choice of number: the context's network id for OBJECT_ID, otherwise 0,
 * by the same rule on server and client.
 */
#include "gameset/Attribute_Value_Blueprint.h"

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

Attribute_Value_Blueprint::Attribute_Value_Blueprint(Text_File_Parser &parser) {
  attribute = parser.Read_Keyword(CONSUME) == GSK_OBJECT_ID ? OBJECT_ID : OTHER;
}

float Attribute_Value_Blueprint::Evaluate_Server(Server_Side_Object &context) const {
  // A float holds whole numbers exactly only up to 16777216, so a larger id may be rounded.
  return attribute == OBJECT_ID ? static_cast<float>(context.Network_Id()) : 0.0f;
}

float Attribute_Value_Blueprint::Evaluate_Client(Client_Side_Object &context) const {
  return attribute == OBJECT_ID ? static_cast<float>(context.Network_Id()) : 0.0f;
}
