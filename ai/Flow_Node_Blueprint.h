#pragma once

#include "core/OK_Object.h"

#include <memory>
#include <string>
#include <vector>

class Flow_Node;
class Flow_Node_Blueprint;

using Flow_Node_Blueprint_List = std::vector<std::unique_ptr<Flow_Node_Blueprint>>;

// One list of nodes held inside a flow-control node, under the game-set
// word that opens it ("ELSE"), or none for the list that follows the
// node's own line.
struct Flow_Node_Branch {
  std::string label;
  const Flow_Node_Blueprint_List *nodes;
};

// One line of a plan (with the lines of its block, for the flow-control
// kinds) as read from the game set. A line that does not read clears the
// valid flag and the reader drops the node.
class Flow_Node_Blueprint : public OK_Object {
 public:
  Flow_Node_Blueprint() = default;
  Flow_Node_Blueprint(const Flow_Node_Blueprint &) = delete;
  Flow_Node_Blueprint &operator=(const Flow_Node_Blueprint &) = delete;
  virtual ~Flow_Node_Blueprint() = default;

  // A fresh node of this kind; null when it cannot be made.
  virtual std::unique_ptr<Flow_Node> Create_Node() const = 0;

  // For listings: the game-set word of the node's line ("ACTION",
  // "START_LOOP", "IF", ...), the rest of that line as read (quoted names,
  // finder names, values), the lists it holds in order and the line that
  // closes its block (empty for a node of one line).
  virtual const char *Get_Keyword() const = 0;
  virtual std::string Describe() const = 0;
  virtual std::vector<Flow_Node_Branch> Get_Branches() const { return {}; }
  virtual std::string Describe_End() const { return {}; }
};
