#include "gameset/Order_Assignment_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Object_Places.h"
#include "gameset/Order_Blueprint.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Order_Parameters.h"
#include "players/Server_Formation.h"

bool Order_Assignment_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_ORDER_TO_ASSIGN:
      order = Order_Blueprint::Registry.Find_From_Parser(parser);
      return true;
    case GSK_ORDER_ASSIGNMENT_MODE:
      return Read_Mode(parser);
    case GSK_ON_ORDER_END:
      return Read_Order_End(parser);
    case GSK_ORDER_TARGET:
      targetFinder = Object_Finder_Blueprint::Parse_Reference(parser);
      return true;
    case GSK_ORDER_FORMATION_ATTACK_ORDER:
      formationAttackOrder = true;
      return true;
    case GSK_ASSIGN_AS_HIGH_PRIORITY:
      highPriority = true;
      return true;
    case END_OF_BLOCK:
      if (order == nullptr && !formationAttackOrder) {
        Diagnostic_Trace("Order assignment \"%s\" gives no order: neither ORDER_TO_ASSIGN names a known order nor "
                         "ORDER_FORMATION_ATTACK_ORDER is set.\n",
                         Get_Name().c_str());
        OK = false;
      }
      return Named_Blueprint::Parse_Keyword(parser);
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

// A word that names no mode leaves the mode as it was.
bool Order_Assignment_Blueprint::Read_Mode(Text_File_Parser &parser) {
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_DO_FIRST:
      mode = Order_Processor::MODE_PUT_FIRST;
      break;
    case GSK_DO_LAST:
      mode = Order_Processor::MODE_APPEND;
      break;
    case GSK_FORGET_EVERYTHING_ELSE:
      mode = Order_Processor::MODE_REPLACE;
      break;
    case GSK_DO_LAST_SET_UP_IMMEDIATELY:
      mode = Order_Processor::MODE_APPEND_AND_START;
      break;
    default:
      break;
  }
  return true;
}

bool Order_Assignment_Blueprint::Read_Order_End(Text_File_Parser &parser) {
  Action_Sequence *sequence = nullptr;
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_COMPLETE:
      sequence = &completionSequence;
      break;
    case GSK_FLUSHED:
      sequence = &flushSequence;
      break;
    default:
      return false;
  }
  return sequence->Read(parser, GSK_END_ON_ORDER_END);
}

void Order_Assignment_Blueprint::Assign(Server_Order_Processor &processor) const {
  const Order_Blueprint *given = order;
  if (formationAttackOrder) {
    void *part = nullptr;
    if (!processor.Query_Interface(Server_Side_Object::SERVER_FORMATION_ID, &part)) {
      return;
    }
    // The order comes from the first member's formation attack command; a
    // formation without one takes none.
    const Command_Blueprint *const command = static_cast<Server_Formation *>(part)->Get_Attack_Command();
    given = command != nullptr ? command->Get_Order() : nullptr;
  }
  if (given == nullptr) {
    return;
  }
  Server_Side_Object *const target = targetFinder != nullptr ? targetFinder->First_Server(processor) : nullptr;
  Order_Parameters parameters;
  parameters.orderBlueprint = given;
  parameters.serverObject = target;
  parameters.objectId = target != nullptr ? target->Network_Id() : -1;
  Vec3<float> place{};
  float pitch = 0.0f;
  float heading = 0.0f;
  if (target != nullptr && Spatial_Of(*target, place, pitch, heading)) {
    parameters.destination = {place.x, place.z};
  }
  int32_t queueMode = mode;
  if (!processor.Assess_Order(given, queueMode, target, false)) {
    return;
  }
  processor.Issue_Order(given, queueMode, parameters, highPriority);
}
