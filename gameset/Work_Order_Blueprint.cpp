/*
 * Reads a work order's block from a game set text file and collects its worker assignments. Each
 * assignment line is parsed by an object of its own and kept only if it reads; other keywords go
 * to the base blueprint.
 */
#include "gameset/Work_Order_Blueprint.h"

#include "ai/Worker_Assignment_Blueprint.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <string>

Work_Order_Blueprint::Work_Order_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Work_Order_Blueprint::~Work_Order_Blueprint() = default;

bool Work_Order_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_ASSIGN_WORKERS: {
      auto assignment = std::make_unique<Worker_Assignment_Blueprint>();
      std::string error;
      if (assignment->Read(parser, error)) {
        assignments.push_back(std::move(assignment));
      } else {
        // A bad line costs only itself: parsing goes on, and the order stays valid if another line
        // reads.
        Diagnostic_Trace("Warning: work order \"%s\": ASSIGN_WORKERS line dropped: %s\n", Get_Name().c_str(),
                         error.c_str());
      }
      return true;
    }
    case END_OF_BLOCK:
      if (assignments.empty()) {
        Diagnostic_Trace("Work order \"%s\" has no ASSIGN_WORKERS line that reads.\n", Get_Name().c_str());
        OK = false;
      }
      return Named_Blueprint::Parse_Keyword(parser);
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}
