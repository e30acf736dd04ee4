/*
 * Computes a number from the amounts of one item that the found objects carry, on the server or on
 * the client. Both evaluations give Value_Of_Found_Objects a lambda that reads a single object,
 * and the aggregate is passed along with it. They dereference the finder, so they may be called
 * only on a validly read blueprint.
 */
#include "gameset/Item_Value_Blueprint.h"

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Definition_References.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Object_Places.h"

Item_Value_Blueprint::Item_Value_Blueprint(Text_File_Parser &parser, const Value_Aggregate aggregate)
    : aggregate(aggregate) {
  item = Item_Declaration_Registry::Parse_Item_Index(parser);
  if (item < 0) {
    OK = false;
    return;
  }
  finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (finder == nullptr) {
    OK = false;
  }
}

float Item_Value_Blueprint::Evaluate_Server(Server_Side_Object &context) const {
  return Value_Of_Found_Objects<Server_Finder_Result_List>(
      *finder, context, aggregate, [this](Server_Side_Object &object, float &value) {
        // Returning false is not the same as a value of 0: beside amounts of 4 and 6, a counted 0
        // would pull the average from 5 down to about 3.33.
        if (!Answers(object, Object_Interface::ITEM_BEARER)) {
          return false;
        }
        value = object.Get_Item(item);
        return true;
      });
}

float Item_Value_Blueprint::Evaluate_Client(Client_Side_Object &context) const {
  return Value_Of_Found_Objects<Client_Finder_Result_List>(
      *finder, context, aggregate, [this](Client_Side_Object &object, float &value) {
        if (!Answers(object, Object_Interface::ITEM_BEARER)) {
          return false;
        }
        value = object.Get_Item(item);
        return true;
      });
}

std::string Item_Value_Blueprint::Describe() const {
  // An undeclared item, index -1, is described with the registry's not-defined text.
  return std::string(Aggregate_Prefix(aggregate)) + "ITEM_VALUE '" + Item_Declaration_Registry::Get_Item_Name(item) + "'";
}

void Item_Value_Blueprint::Collect_References(Definition_References &references) const {
  references.Add(finder);
}
