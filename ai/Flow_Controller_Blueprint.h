#pragma once

#include "ai/Flow_Node_Blueprint.h"
#include "gameset/Named_Blueprint.h"

#include <memory>

// The base of the computer player's plans: a named list of flow nodes, the
// body, read from the block's lines in order.
class Flow_Controller_Blueprint : public Named_Blueprint {
 public:
  explicit Flow_Controller_Blueprint(Text_File_Parser &parser);
  ~Flow_Controller_Blueprint() override;

  // Every line of the body is a node; a line that makes none leaves the
  // blueprint invalid.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  // The node of the current line: the flow-control words (START_LOOP, IF,
  // CHOOSE_AT_RANDOM, WAIT_FOR, WAIT_UNTIL), whose inner lines come back
  // here; null for any other word and for a node that does not read, each
  // told in a warning.
  virtual std::unique_ptr<Flow_Node_Blueprint> Read_Node(Text_File_Parser &parser);

  const Flow_Node_Blueprint_List &Get_Body() const { return body; }

  // A warning naming the block, what is wrong and the current line: why the
  // game set will not load.
  void Warn(Text_File_Parser &parser, const char *what) const;

 protected:
  // The node of one line, or null, with a warning, when it did not read.
  std::unique_ptr<Flow_Node_Blueprint> Read_Line(Text_File_Parser &parser, std::unique_ptr<Flow_Node_Blueprint> node);

 private:
  Flow_Node_Blueprint_List body;
};
