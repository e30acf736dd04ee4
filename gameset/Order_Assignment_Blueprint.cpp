/*
 * Reads a named order assignment and hands it to the world services when it is to be given.
 * Parse_Keyword fills the fields line by line and passes words it does not know to the base. The
 * check for a usable order waits until the end of the block, because the lines may come in any
 * order. Assign then passes the whole definition on, and the services read it through its getters.
 */
#include "gameset/Order_Assignment_Blueprint.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/World_Making_Services.h"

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
      // Either source of an order is enough. An ORDER_TO_ASSIGN whose name was not found leaves
      // order null and counts as absent.
      if (order == nullptr && !formationAttackOrder) {
        Diagnostic_Trace("Order assignment \"%s\" gives no order: neither ORDER_TO_ASSIGN names a known order nor "
                         "ORDER_FORMATION_ATTACK_ORDER is set.\n",
                         Get_Name().c_str());
        OK = false;
      }
      // The base still has to see the closing word, even after a failed check.
      return Named_Blueprint::Parse_Keyword(parser);
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

// A word that names no mode leaves the mode as it was.
bool Order_Assignment_Blueprint::Read_Mode(Text_File_Parser &parser) {
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_DO_FIRST:
      mode = MODE_PUT_FIRST;
      break;
    case GSK_DO_LAST:
      mode = MODE_APPEND;
      break;
    case GSK_FORGET_EVERYTHING_ELSE:
      mode = MODE_REPLACE;
      break;
    case GSK_DO_LAST_SET_UP_IMMEDIATELY:
      mode = MODE_APPEND_AND_START;
      break;
    default:
      break;
  }
  return true;
}

// The word after ON_ORDER_END picks the sequence to fill, and both kinds close with the same
// END_ON_ORDER_END. Any other word returns false without reading a sequence.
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
  // Without world services the order is not given, and only a trace tells of it.
  if (World_Making_Services *const world = World_Making_Services::Get()) {
    world->Assign_Order(*this, processor);
  } else {
    World_Making_Services::Trace_Missing("Order assignment", Get_Name());
  }
}
