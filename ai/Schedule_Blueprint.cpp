/*
 * Reads the body of a schedule block word by word and gathers its entry blueprints in order.
 * Parse_Keyword tries its own words first, then those of Named_Blueprint, and last hands the line
 * to Read_Entry_Blueprint, so a word the base claims is never tried as an entry.
 */
#include "ai/Schedule_Blueprint.h"

#include "ai/Compound_Schedule_Entry_Blueprint.h"
#include "ai/Read_Entry_Blueprint.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Determination_Blueprint.h"

Schedule_Blueprint::Schedule_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

// Defined here because the members own types that the header only declares.
Schedule_Blueprint::~Schedule_Blueprint() = default;

bool Schedule_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_START_SEQUENCE:
      startSequence.Read(parser, GSK_END_START_SEQUENCE);
      return true;
    case GSK_COMPLETION_SEQUENCE:
      completionSequence.Read(parser, GSK_END_COMPLETION_SEQUENCE);
      return true;
    case GSK_INACTIVE_TIMEOUT: {
      // Read into a local first, so that a line that does not read leaves an earlier timeout in
      // place; a later good line replaces it.
      std::unique_ptr<Value_Determination_Blueprint> read = Value_Determination_Blueprint::Create_From_Parser(parser);
      if (read == nullptr) {
        return false;
      }
      inactiveTimeout = std::move(read);
      return true;
    }
    case END_OF_BLOCK:
      return true;
    default:
      break;
  }
  if (Named_Blueprint::Parse_Keyword(parser)) {
    return true;
  }
  if (std::unique_ptr<Compound_Schedule_Entry_Blueprint> entry = Read_Entry_Blueprint(parser)) {
    Add_Entry_Blueprint(std::move(entry));
  }
  return true;
}

void Schedule_Blueprint::Add_Entry_Blueprint(std::unique_ptr<Compound_Schedule_Entry_Blueprint> entry) {
  entryBlueprints.push_back(std::move(entry));
}
