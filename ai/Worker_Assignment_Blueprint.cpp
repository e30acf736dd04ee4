#include "ai/Worker_Assignment_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

Worker_Assignment_Blueprint::Worker_Assignment_Blueprint() = default;

Worker_Assignment_Blueprint::~Worker_Assignment_Blueprint() = default;

bool Worker_Assignment_Blueprint::Read(Text_File_Parser &parser, std::string &error) {
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_INDIVIDUALS:
      countMode = INDIVIDUALS;
      break;
    case GSK_FRACTION_UP:
      countMode = FRACTION_UP;
      break;
    case GSK_FRACTION_DOWN:
      countMode = FRACTION_DOWN;
      break;
    case GSK_REMAINING_WORKERS:
      countMode = REMAINING_WORKERS;
      break;
    default:
      error = "no count mode (INDIVIDUALS, FRACTION_UP, FRACTION_DOWN or REMAINING_WORKERS)";
      return false;
  }
  if (countMode != REMAINING_WORKERS) {
    countValue = Value_Determination_Blueprint::Create_From_Parser(parser);
    if (countValue == nullptr) {
      error = "no value for the number of workers";
      return false;
    }
  }
  std::string orderName;
  parser.Read_Quoted_String(orderName, CONSUME);
  order = Order_Blueprint::Registry.Find_By_Name(orderName);
  if (order == nullptr) {
    error = "no order named \"" + orderName + "\"";
    return false;
  }
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_PER:
      distribution = PER;
      break;
    case GSK_BETWEEN:
      distribution = BETWEEN;
      break;
    case GSK_AUTO_IDENTIFY:
      distribution = AUTO_IDENTIFY;
      return true;
    default:
      error = "no distribution (PER, BETWEEN or AUTO_IDENTIFY)";
      return false;
  }
  targetFinder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (targetFinder == nullptr) {
    error = "no finder of the targets";
    return false;
  }
  return true;
}
