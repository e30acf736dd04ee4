/*
 * Gives the operands of game-set equations their common parts: choosing the server or client side
 * when evaluated, and reading arguments when built. The Read functions share the equation's OK
 * flag. The first failure clears it, and later reads then return at once without touching the
 * parser, so a kind can read its arguments in a row and need not test each one. Finders, values
 * and positions that were read are also made known to the equation.
 */
#include "gameset/Game_Operand.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Equation.h"
#include "gameset/Name_Registry.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

Game_Operand::Game_Operand(Game_Set_Equation &equation, const size_t operandCount)
    : Simple_Operator(operandCount), equation(equation) {}

float Game_Operand::Evaluate() {
  // The server context is asked first, so the client side answers only when there is no server
  // context.
  if (Server_Side_Object *const server = equation.Get_Server_Context()) {
    return Evaluate_Server(*server);
  }
  if (Client_Side_Object *const client = equation.Get_Client_Context()) {
    return Evaluate_Client(*client);
  }
  return 0.0f;
}

void Game_Operand::Fail() { equation.OK = false; }

bool Game_Operand::Reading() const { return equation.OK; }

void Game_Operand::Pass_Word(Text_File_Parser &parser) { parser.Read_Keyword(CONSUME); }

const Object_Finder_Blueprint *Game_Operand::Read_Finder(Text_File_Parser &parser) {
  if (!Reading()) {
    return nullptr;
  }
  const Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (finder == nullptr) {
    Fail();
    return nullptr;
  }
  // Reached only with a finder that was read, so the equation is never handed a null one.
  equation.Add_Finder(*finder);
  return finder;
}

std::unique_ptr<Value_Determination_Blueprint> Game_Operand::Read_Value(Text_File_Parser &parser) {
  if (!Reading()) {
    return nullptr;
  }
  std::unique_ptr<Value_Determination_Blueprint> value = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (value == nullptr) {
    Fail();
    return nullptr;
  }
  // The equation is given the object itself, while ownership goes to the caller. The operand has
  // to keep the returned pointer for as long as the value is needed.
  equation.Add_Value(*value);
  return value;
}

std::unique_ptr<Position_Determination_Blueprint> Game_Operand::Read_Position(Text_File_Parser &parser) {
  if (!Reading()) {
    return nullptr;
  }
  std::unique_ptr<Position_Determination_Blueprint> position =
      Position_Determination_Blueprint::Create_From_Parser(parser);
  if (position == nullptr) {
    Fail();
    return nullptr;
  }
  equation.Add_Position(*position);
  return position;
}

int32_t Game_Operand::Read_Name_Index(Text_File_Parser &parser, const Name_Registry &names) {
  std::string name;
  if (!Read_Quoted(parser, name)) {
    return -1;
  }
  const int32_t index = names.Find(name, true);
  // A well-formed name that is not in the list invalidates the equation just as a missing one
  // does.
  if (index < 0) {
    Fail();
  }
  return index;
}

int32_t Game_Operand::Read_Keyword(Text_File_Parser &parser) {
  if (!Reading()) {
    return -1;
  }
  // The word itself is not judged here: a kind that does not take the returned keyword has to call
  // Fail itself.
  return parser.Read_Keyword(CONSUME);
}

bool Game_Operand::Read_Word(Text_File_Parser &parser, std::string &word) {
  if (!Reading()) {
    return false;
  }
  // An empty word counts as a failure even when the parser reports success.
  if (!parser.Read_Word(word, CONSUME) || word.empty()) {
    Fail();
    return false;
  }
  return true;
}

bool Game_Operand::Read_Quoted(Text_File_Parser &parser, std::string &text) {
  if (!Reading()) {
    return false;
  }
  if (!parser.Read_Quoted_String(text, CONSUME) || text.empty()) {
    Fail();
    return false;
  }
  return true;
}

// After an earlier failure the sub-trees are not read at all, since Read_Operands is then not
// called.
bool Game_Operand::Read_Sub_Trees(Text_File_Parser &parser) { return Reading() && Read_Operands(parser, equation); }
