/*
 * Reads one expression at load and then answers evaluations for both the server and the client.
 * Parse_Keyword builds the Game_Set_Equation aside and stores it only after a complete read, so
 * the evaluators and Collect_References meet either a usable equation or null, and each handles
 * null itself.
 */
#include "gameset/Equation_Blueprint.h"

#include "core/Equation_Keywords.h"
#include "core/Text_File_Parser.h"
#include "gameset/Definition_References.h"
#include "gameset/Game_Set_Equation.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

Equation_Blueprint::Equation_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Equation_Blueprint::~Equation_Blueprint() = default;

bool Equation_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != EQUATION_ENODE) {
    return Named_Blueprint::Parse_Keyword(parser);
  }
  // Returning true claims the line, so a repeated ENODE neither replaces the stored equation nor
  // reaches the base class. After a failed read the pointer is still null and a later ENODE is
  // read, but OK stays false.
  if (equation != nullptr) {
    return true;
  }
  auto read = std::make_unique<Game_Set_Equation>();
  if (!read->Read(parser) || !read->OK) {
    OK = false;
    return true;
  }
  equation = std::move(read);
  return true;
}

float Equation_Blueprint::Evaluate_Server(Server_Side_Object &object) const {
  return equation == nullptr ? 0.0f : equation->Evaluate_Server(object);
}

float Equation_Blueprint::Evaluate_Client(Client_Side_Object &object) const {
  return equation == nullptr ? 0.0f : equation->Evaluate_Client(object);
}

void Equation_Blueprint::Collect_References(Definition_References &references) const {
  if (equation == nullptr) {
    return;
  }
  for (const Value_Determination_Blueprint *const value : equation->Get_Values()) {
    value->Collect_References(references);
  }
  for (const Object_Finder_Blueprint *const finder : equation->Get_Finders()) {
    references.Add(finder);
  }
  for (const Position_Determination_Blueprint *const position : equation->Get_Positions()) {
    position->Collect_References(references);
  }
}
