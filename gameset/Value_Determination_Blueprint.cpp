#include "gameset/Value_Determination_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Constant_Value_Blueprint.h"
#include "gameset/Defined_Value_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"

std::unique_ptr<Value_Determination_Blueprint> Value_Determination_Blueprint::Create_From_Parser(
    Text_File_Parser &parser) {
  std::unique_ptr<Value_Determination_Blueprint> value;
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_CONSTANT:
      value = std::make_unique<Constant_Value_Blueprint>(parser);
      break;
    case GSK_DEFINED_VALUE:
      value = std::make_unique<Defined_Value_Blueprint>(parser);
      break;
    default:
      return nullptr;
  }
  if (!value->OK) {
    return nullptr;
  }
  return value;
}
