/*
 * Turns the lines of a plan's block into a list of flow nodes. Parse_Keyword hands each line to
 * the virtual Read_Node, which picks the node class by keyword; the block kinds take this object
 * as their reader and call Read_Node again for their inner lines, so nesting is recursion and an
 * override serves inner lines too. A node that fails comes back as null, which makes each
 * enclosing node fail in turn and clears OK here.
 */
#include "ai/Flow_Controller_Blueprint.h"

#include "ai/Flow_Loop.h"
#include "ai/Flow_Random_Selector.h"
#include "ai/Flow_Selector.h"
#include "ai/Flow_Wait_For.h"
#include "ai/Flow_Wait_Until.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

namespace {

// A node that read, or null (its reader has said why).
template <typename T>
std::unique_ptr<Flow_Node_Blueprint> Read_Flow_Block(Text_File_Parser &parser, Flow_Controller_Blueprint &reader) {
  auto node = std::make_unique<T>(parser, reader);
  if (!node->OK) {
    return nullptr;
  }
  return node;
}

}  // namespace

Flow_Controller_Blueprint::Flow_Controller_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Flow_Controller_Blueprint::~Flow_Controller_Blueprint() = default;

bool Flow_Controller_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  // The end word makes no node; without this test Read_Node would warn about it and the blueprint
  // would become invalid.
  if (parser.Get_Keyword() == END_OF_BLOCK) {
    return true;
  }
  std::unique_ptr<Flow_Node_Blueprint> node = Read_Node(parser);
  if (node == nullptr) {
    // The bad line is dropped and the answer is still true: only OK records the failure, and
    // nothing here sets it back.
    OK = false;
  } else {
    body.push_back(std::move(node));
  }
  return true;
}

std::unique_ptr<Flow_Node_Blueprint> Flow_Controller_Blueprint::Read_Node(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_START_LOOP:
      return Read_Flow_Block<Flow_Loop_Blueprint>(parser, *this);
    case GSK_IF:
      return Read_Flow_Block<Flow_Selector_Blueprint>(parser, *this);
    case GSK_CHOOSE_AT_RANDOM:
      return Read_Flow_Block<Flow_Random_Selector_Blueprint>(parser, *this);
    case GSK_WAIT_FOR:
      // The one-line kinds get no reader to warn through, so Read_Line tests their OK flag and
      // warns for them.
      return Read_Line(parser, std::make_unique<Flow_Wait_For_Blueprint>(parser));
    case GSK_WAIT_UNTIL:
      return Read_Line(parser, std::make_unique<Flow_Wait_Until_Blueprint>(parser));
    default:
      Warn(parser, "a line that is no node of a plan");
      return nullptr;
  }
}

std::unique_ptr<Flow_Node_Blueprint> Flow_Controller_Blueprint::Read_Line(Text_File_Parser &parser,
                                                                          std::unique_ptr<Flow_Node_Blueprint> node) {
  if (!node->OK) {
    Warn(parser, "a name, finder or value of the line does not read");
    return nullptr;
  }
  return node;
}

void Flow_Controller_Blueprint::Warn(Text_File_Parser &parser, const char *const what) const {
  std::string located = parser.Get_Located_Line();
  // A line end kept in the located line would break the message in two: a tail of "\r\n" loses
  // first the '\n', then the '\r'.
  while (!located.empty() && (located.back() == '\n' || located.back() == '\r')) {
    located.pop_back();
  }
  Diagnostic_Trace("Warning: %s \"%s\" is invalid: %s: %s\n", Get_Type_Name(), Get_Name().c_str(), what,
                   located.c_str());
}
