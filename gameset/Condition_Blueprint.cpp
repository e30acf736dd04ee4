/*
 * Reads a named condition from game set text and decides whether an object passes it. Each
 * readable test line adds a value expression to one list, which the server and client tests walk
 * alike, differing only in the side on which they evaluate it. The failure texts format the hint
 * without testing anything, so a caller tests first and describes afterwards.
 */
#include "gameset/Condition_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Language_String_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

namespace {

// A value that is not a number fails as 0 does.
bool Positive(const float value) { return value > 0.0f; }

}  // namespace

Condition_Blueprint::Condition_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

// Defined here because the header only declares the value and hint types, and destroying their
// unique_ptrs needs the full types.
Condition_Blueprint::~Condition_Blueprint() = default;

bool Condition_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_TEST:
      Read_Test(parser);
      return true;
    case GSK_HINT:
      Read_Hint(parser);
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

void Condition_Blueprint::Read_Test(Text_File_Parser &parser) {
  std::unique_ptr<Value_Determination_Blueprint> value = Value_Determination_Blueprint::Create_From_Parser(parser);
  if (value != nullptr) {
    tests.push_back(std::move(value));
  }
}

// The first hint that reads is kept; one that does not read leaves room for
// a later line.
void Condition_Blueprint::Read_Hint(Text_File_Parser &parser) {
  if (hint != nullptr) {
    return;
  }
  auto candidate = std::make_unique<Language_String_Blueprint>(parser);
  // The candidate is built apart from the member, so one that does not read is destroyed here and
  // hint stays null.
  if (candidate->OK) {
    hint = std::move(candidate);
  }
}

bool Condition_Blueprint::Test_Server(Server_Side_Object &object) const {
  for (const auto &test : tests) {
    // With values 2, 0 and 5 the second test ends the loop and the third is never evaluated.
    if (!Positive(test->Evaluate_Server(object))) {
      return false;
    }
  }
  return true;
}

bool Condition_Blueprint::Test_Client(Client_Side_Object &object) const {
  for (const auto &test : tests) {
    if (!Positive(test->Evaluate_Client(object))) {
      return false;
    }
  }
  return true;
}

void Condition_Blueprint::Describe_Failure(Server_Side_Object &object, std::wstring &text) const {
  if (hint != nullptr) {
    hint->Format_For_Server(object, text);
  }
}

void Condition_Blueprint::Describe_Failure_Client(Client_Side_Object &object, std::wstring &text) const {
  if (hint != nullptr) {
    hint->Format_For_Client(object, text);
  }
}

std::optional<bool> Condition_Blueprint::Test_Named(const std::string_view name, Server_Side_Object &object) {
  const Condition_Blueprint *const condition = Registry.Find_By_Name(name);
  if (condition == nullptr) {
    // Keeps an unknown name apart from a condition that exists and fails, which gives false.
    return std::nullopt;
  }
  return condition->Test_Server(object);
}
