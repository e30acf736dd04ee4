/*
 * Supplies the defaults for trigger kinds that neither block orders, stay quiet nor save anything
 * of their own, and reads a saved state block by handing its lines one at a time to the kind's
 * Read_State.
 */
#include "gameset/Internal_Trigger.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"

#include <limits>

bool Internal_Trigger::Allows_Interruption(Server_Side_Object &, bool &) const { return true; }

float Internal_Trigger::Quiet_Until() const { return -std::numeric_limits<float>::infinity(); }

bool Internal_Trigger::Write_State(Text_File_Writer &) const { return true; }

bool Internal_Trigger::Read_State(Text_File_Parser &) { return true; }

bool Internal_Trigger::Read_State_Block(Text_File_Parser &parser) {
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    Read_State(parser);
  }
  // The block is closed on this path as well, so the caller must not close it again whichever
  // result it gets.
  parser.End_Block();
  return false;
}

const Keyword_Table &Internal_Trigger::State_Keywords() {
  static const Keyword_Table table = {{PERIOD, "PERIOD"}, {REFERENCE_TIME, "REFERENCE_TIME"}};
  return table;
}

void Internal_Trigger::Write_Keyword_Table(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&State_Keywords());
}
