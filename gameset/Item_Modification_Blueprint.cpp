/*
 * Reads one item change from a script line and turns it into an Item_Change on demand. The
 * constructor takes operation, item and amount in line order, and Make_Modification evaluates the
 * amount on the object and packs all three for the caller, who has to apply the result.
 */
#include "gameset/Item_Modification_Blueprint.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cmath>

namespace {

int32_t Operation_From_Keyword(const int32_t keyword) {
  switch (keyword) {
    case GSK_INCREASE:
      return Item_Change::INCREASE;
    case GSK_REDUCE:
      return Item_Change::REDUCE;
    case GSK_SCALE:
      return Item_Change::SCALE;
    default:
      return Item_Change::REPLACE;
  }
}

}  // namespace

Item_Modification_Blueprint::Item_Modification_Blueprint(Text_File_Parser &parser)
    : location(parser.Get_Located_Line()) {
  while (!location.empty() && (location.back() == '\n' || location.back() == '\r')) {
    location.pop_back();
  }
  operation = Operation_From_Keyword(parser.Read_Keyword(CONSUME));
  item = Item_Declaration_Registry::Parse_Item_Index(parser);
  if (item < 0) {
    OK = false;
    return;
  }
  amount = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (amount == nullptr) {
    OK = false;
  }
}

Item_Modification_Blueprint::~Item_Modification_Blueprint() = default;

std::unique_ptr<Item_Change> Item_Modification_Blueprint::Make_Modification(Server_Side_Object &object) const {
  // The amount is null when the constructor gave up early, so an invalid blueprint yields no
  // change instead of dereferencing null.
  if (amount == nullptr) {
    return nullptr;
  }
  const float value = amount->Evaluate_Server(object);
  // This rejects NaN and both infinities. The flag below belongs to this blueprint, so each faulty
  // line warns once however often it is evaluated.
  if (!std::isfinite(value)) {
    if (!warned) {
      warned = true;
      Diagnostic_Trace("Warning: %s: the amount is not a finite number and is not used\n", location.c_str());
    }
    return nullptr;
  }
  auto change = std::make_unique<Item_Change>();
  change->operation = operation;
  change->item = item;
  change->amount = value;
  return change;
}
