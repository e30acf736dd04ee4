/*
 * Saves and restores what the task kinds have in common: the id and the state. Read_Block takes
 * keyword lines up to the end of the block and hands them to the virtual Read_Keyword, so a kind
 * can take its own lines there and pass the rest to the base.
 */
#include "orders/Server_Task.h"

#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "orders/Order_Keywords.h"

void Server_Task::Write(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(Order_Keywords::TASK_ID, NO_LINE_END);
  writer.Write_Int(id, LINE_END);
  writer.Write_Indented_Keyword(Order_Keywords::PROCESS_STATE, NO_LINE_END);
  writer.Write_Int(state, LINE_END);
}

bool Server_Task::Read_Keyword(Text_File_Parser &parser) {
  int32_t value = 0;
  switch (parser.Get_Keyword()) {
    case Order_Keywords::TASK_ID:
      parser.Read_Int(value, CONSUME);
      // Only the low eight bits are kept, as ids are one byte wide.
      id = static_cast<uint8_t>(value);
      return true;
    case Order_Keywords::PROCESS_STATE:
      parser.Read_Int(value, CONSUME);
      // A state no order has would never be worked off nor purged.
      state = value >= PROCESS_NEW && value <= PROCESS_TERMINATED ? value : PROCESS_TERMINATED;
      return true;
    default:
      return false;
  }
}

bool Server_Task::Read_Block(Text_File_Parser &parser) {
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return true;
    }
    // The result is ignored, so an unknown line does not end the block.
    Read_Keyword(parser);
  }
  return false;
}
