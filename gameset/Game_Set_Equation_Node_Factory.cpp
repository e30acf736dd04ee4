#include "gameset/Game_Set_Equation_Node_Factory.h"

#include "core/Equation_Node_Factory_List.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Equation.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Operand.h"

namespace {

// The words that make a value operand; ATTRIBUTE_VALUE is a value kind but
// no operand word.
constexpr int32_t VALUE_WORDS[] = {
    GSK_ITEM_VALUE,
    GSK_EQUATION_RESULT,
    GSK_AVERAGE_ITEM_VALUE,
    GSK_TOTAL_ITEM_VALUE,
    GSK_MAX_ITEM_VALUE,
    GSK_MIN_ITEM_VALUE,
    GSK_AVERAGE_EQUATION_RESULT,
    GSK_TOTAL_EQUATION_RESULT,
    GSK_MAX_EQUATION_RESULT,
    GSK_MIN_EQUATION_RESULT,
    GSK_VALUE_TAG_INTERPRETATION,
    GSK_AVERAGE_VALUE_TAG_INTERPRETATION,
    GSK_TOTAL_VALUE_TAG_INTERPRETATION,
    GSK_MAX_VALUE_TAG_INTERPRETATION,
    GSK_MIN_VALUE_TAG_INTERPRETATION,
    GSK_CONSTANT,
    GSK_DEFINED_VALUE,
    GSK_BLUEPRINT_ITEM_VALUE,
};

bool Is_Value_Word(const int32_t keyword) {
  for (const int32_t word : VALUE_WORDS) {
    if (word == keyword) {
      return true;
    }
  }
  return false;
}

Game_Set_Equation_Node_Factory gameSetFactory;

}  // namespace

std::unique_ptr<Equation_Node> Game_Set_Equation_Node_Factory::Create_Node(Text_File_Parser &parser,
                                                                           Equation &equation) {
  auto *const gameSetEquation = dynamic_cast<Game_Set_Equation *>(&equation);
  if (gameSetEquation == nullptr || !Is_Value_Word(parser.Read_Keyword(PEEK))) {
    return nullptr;
  }
  return std::make_unique<Value_Operand>(parser, *gameSetEquation);
}

Game_Set_Equation_Operands::Game_Set_Equation_Operands() { Equation_Node_Factory_List::Add_Factory(gameSetFactory); }

Game_Set_Equation_Operands::~Game_Set_Equation_Operands() { Equation_Node_Factory_List::Remove_Last_Factory(); }
