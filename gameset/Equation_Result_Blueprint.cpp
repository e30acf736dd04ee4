/*
 * Turns a named equation into a value taken over a set of objects. The constructor resolves the
 * equation and then the finder, in the order they stand in the text; evaluation passes both to
 * Value_Of_Found_Objects, which combines the results according to the aggregate. The server and
 * client paths differ only in list type and evaluator.
 */
#include "gameset/Equation_Result_Blueprint.h"

#include "gameset/Definition_References.h"
#include "gameset/Equation_Blueprint.h"

Equation_Result_Blueprint::Equation_Result_Blueprint(Text_File_Parser &parser, const Value_Aggregate aggregate)
    : aggregate(aggregate) {
  equation = Equation_Blueprint::Registry.Find_From_Parser(parser);
  if (equation == nullptr) {
    OK = false;
    // Stops before the finder is read, so both pointers stay null; evaluating or describing needs
    // a blueprint whose OK is still true.
    return;
  }
  finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (finder == nullptr) {
    OK = false;
  }
}

float Equation_Result_Blueprint::Evaluate_Server(Server_Side_Object &context) const {
  return Value_Of_Found_Objects<Server_Finder_Result_List>(*finder, context, aggregate,
                                                          [this](Server_Side_Object &object, float &value) {
                                                            value = equation->Evaluate_Server(object);
                                                            return true;
                                                          });
}

float Equation_Result_Blueprint::Evaluate_Client(Client_Side_Object &context) const {
  return Value_Of_Found_Objects<Client_Finder_Result_List>(*finder, context, aggregate,
                                                          [this](Client_Side_Object &object, float &value) {
                                                            value = equation->Evaluate_Client(object);
                                                            return true;
                                                          });
}

std::string Equation_Result_Blueprint::Describe() const {
  // The finder is not part of the text, so two values differing only in finder describe alike.
  return std::string(Aggregate_Prefix(aggregate)) + "EQUATION_RESULT '" + equation->Get_Name() + "'";
}

void Equation_Result_Blueprint::Collect_References(Definition_References &references) const {
  references.Add(equation);
  references.Add(finder);
}
