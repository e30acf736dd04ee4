/*
 * Changes one item on each found object by an amount computed once per run. The constructor reads
 * the item, the finder and the value in that order and stops at the first that fails. Execute
 * finds the objects, evaluates the amount on the context and hands it to Apply, where the
 * subclasses differ.
 */
#include "gameset/Item_Action_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cmath>

Item_Action_Blueprint::Item_Action_Blueprint(Text_File_Parser &parser)
    : item(Item_Declaration_Registry::Parse_Item_Index(parser)), location(parser.Get_Located_Line()) {
  // The loop strips a two-character line ending as well as a single one, so the warning stays on
  // one line.
  while (!location.empty() && (location.back() == '\n' || location.back() == '\r')) {
    location.pop_back();
  }
  if (item < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
  if (!OK) {
    return;
  }
  value = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (value == nullptr) {
    OK = false;
  }
}

Item_Action_Blueprint::~Item_Action_Blueprint() = default;

void Item_Action_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  // With nothing found the value is not evaluated, so a bad amount draws no warning either.
  if (found.empty()) {
    return;
  }
  const float amount = value->Evaluate_Server(*context);
  // Such an amount would reach the clients and the saves, which cannot read
  // it back.
  if (!std::isfinite(amount)) {
    if (!warned) {
      warned = true;
      Diagnostic_Trace("Warning: %s: the amount is not a finite number and is not used\n", location.c_str());
    }
    return;
  }
  for (Server_Side_Object *const object : found) {
    Apply(*object, amount);
  }
}

void Set_Item_Blueprint::Apply(Server_Side_Object &object, const float amount) const { object.Set_Item(Get_Item(), amount); }

void Increase_Item_Blueprint::Apply(Server_Side_Object &object, const float amount) const {
  object.Increase_Item(Get_Item(), amount);
}

void Decrease_Item_Blueprint::Apply(Server_Side_Object &object, const float amount) const {
  object.Decrease_Item(Get_Item(), amount);
}
