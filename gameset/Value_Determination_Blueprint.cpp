/*
 * Turns one keyword and its parameters into the value expression it names. Create_From_Parser
 * builds four kinds directly and looks the others up in a table that pairs a keyword with a class
 * and an aggregate. The chosen constructor reads its own parameters from the parser, and a failure
 * at either stage reaches the caller as null.
 */
#include "gameset/Value_Determination_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Attribute_Value_Blueprint.h"
#include "gameset/Blueprint_Item_Value_Blueprint.h"
#include "gameset/Constant_Value_Blueprint.h"
#include "gameset/Defined_Value_Blueprint.h"
#include "gameset/Equation_Result_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Value_Blueprint.h"
#include "gameset/Value_Tag_Interpretation_Blueprint.h"

namespace {

// The kinds that read found objects, one row per keyword.
struct Found_Objects_Kind {
  int32_t keyword;
  // ITEM, EQUATION or VALUE_TAG: decides which class is built.
  int32_t family;
  // Handed to the constructor, so that one class serves all five keywords of its family.
  Value_Aggregate aggregate;
};

constexpr int32_t ITEM = 0, EQUATION = 1, VALUE_TAG = 2;

// The first matching row wins, so a keyword may stand here only once. A new aggregate form of a
// family needs just a row.
constexpr Found_Objects_Kind FOUND_OBJECTS_KINDS[] = {
    {GSK_ITEM_VALUE, ITEM, Value_Aggregate::SINGLE},
    {GSK_AVERAGE_ITEM_VALUE, ITEM, Value_Aggregate::AVERAGE},
    {GSK_TOTAL_ITEM_VALUE, ITEM, Value_Aggregate::TOTAL},
    {GSK_MAX_ITEM_VALUE, ITEM, Value_Aggregate::MAXIMUM},
    {GSK_MIN_ITEM_VALUE, ITEM, Value_Aggregate::MINIMUM},
    {GSK_EQUATION_RESULT, EQUATION, Value_Aggregate::SINGLE},
    {GSK_AVERAGE_EQUATION_RESULT, EQUATION, Value_Aggregate::AVERAGE},
    {GSK_TOTAL_EQUATION_RESULT, EQUATION, Value_Aggregate::TOTAL},
    {GSK_MAX_EQUATION_RESULT, EQUATION, Value_Aggregate::MAXIMUM},
    {GSK_MIN_EQUATION_RESULT, EQUATION, Value_Aggregate::MINIMUM},
    {GSK_VALUE_TAG_INTERPRETATION, VALUE_TAG, Value_Aggregate::SINGLE},
    {GSK_AVERAGE_VALUE_TAG_INTERPRETATION, VALUE_TAG, Value_Aggregate::AVERAGE},
    {GSK_TOTAL_VALUE_TAG_INTERPRETATION, VALUE_TAG, Value_Aggregate::TOTAL},
    {GSK_MAX_VALUE_TAG_INTERPRETATION, VALUE_TAG, Value_Aggregate::MAXIMUM},
    {GSK_MIN_VALUE_TAG_INTERPRETATION, VALUE_TAG, Value_Aggregate::MINIMUM},
};

// For GSK_MAX_ITEM_VALUE the fourth row matches, its family is ITEM, and the result is an
// Item_Value_Blueprint with MAXIMUM.
std::unique_ptr<Value_Determination_Blueprint> Create_Found_Objects_Kind(const int32_t keyword,
                                                                         Text_File_Parser &parser) {
  for (const Found_Objects_Kind &kind : FOUND_OBJECTS_KINDS) {
    if (kind.keyword != keyword) {
      continue;
    }
    switch (kind.family) {
      case ITEM:
        return std::make_unique<Item_Value_Blueprint>(parser, kind.aggregate);
      case EQUATION:
        return std::make_unique<Equation_Result_Blueprint>(parser, kind.aggregate);
      // VALUE_TAG arrives here. A further family needs its own case, or its rows would build this
      // class.
      default:
        return std::make_unique<Value_Tag_Interpretation_Blueprint>(parser, kind.aggregate);
    }
  }
  // Nothing was read from the parser on this path; null tells the caller that the word names no
  // kind.
  return nullptr;
}

}  // namespace

std::unique_ptr<Value_Determination_Blueprint> Value_Determination_Blueprint::Create_From_Parser(
    Text_File_Parser &parser) {
  std::unique_ptr<Value_Determination_Blueprint> value;
  // The word is consumed so that the constructor chosen below starts at the first parameter.
  const int32_t keyword = parser.Read_Keyword(CONSUME);
  switch (keyword) {
    case GSK_CONSTANT:
      value = std::make_unique<Constant_Value_Blueprint>(parser);
      break;
    case GSK_DEFINED_VALUE:
      value = std::make_unique<Defined_Value_Blueprint>(parser);
      break;
    case GSK_ATTRIBUTE_VALUE:
      value = std::make_unique<Attribute_Value_Blueprint>(parser);
      break;
    case GSK_BLUEPRINT_ITEM_VALUE:
      value = std::make_unique<Blueprint_Item_Value_Blueprint>(parser);
      break;
    default:
      value = Create_Found_Objects_Kind(keyword, parser);
      // This must come before the OK test below, which dereferences the value.
      if (value == nullptr) {
        return nullptr;
      }
  }
  // A constructor reports bad parameters by clearing OK. Turning that into null lets callers make
  // a single test, and the rejected object is destroyed on return.
  if (!value->OK) {
    return nullptr;
  }
  return value;
}
