#pragma once

#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;

// A list of nodes run one after another with a cursor: each step runs as
// far as it can and stops at the first node that waits. The list is
// finished when the cursor is past its last node.
class Flow_Controller {
 public:
  Flow_Controller();
  ~Flow_Controller();
  Flow_Controller(const Flow_Controller &) = delete;
  Flow_Controller &operator=(const Flow_Controller &) = delete;

  // Build, then Reset; true.
  bool Init(const Flow_Node_Blueprint_List &body);
  // Makes and appends a node of each blueprint in order; false at the first
  // that makes none, keeping those made so far.
  bool Build(const Flow_Node_Blueprint_List &body);
  // The cursor back to the first node, which is reset.
  void Reset();
  // FLOW_DONE once the list is finished, FLOW_WAIT while a node waits.
  int32_t Step(Server_Side_Object &context);
  bool Is_Finished() const { return cursor >= nodes.size(); }
  // Moves the cursor past the last node.
  void Mark_Finished() { cursor = nodes.size(); }

  // The states of the nodes up to and including the one at the cursor, read
  // up to the end word of the block the caller began, which is then ended.
  // False (after skipping to that end word) when a state does not fit its
  // node, or at the end of the file.
  bool Load(Text_File_Parser &parser);
  // The states of the nodes up to and including the one at the cursor.
  bool Save(Text_File_Writer &writer) const;

  size_t Get_Cursor() const { return cursor; }
  size_t Size() const { return nodes.size(); }
  Flow_Node &Get_Node(size_t index) const { return *nodes[index]; }

 private:
  static void End_Block_After_Failure(Text_File_Parser &parser);

  std::vector<std::unique_ptr<Flow_Node>> nodes;
  size_t cursor = 0;
};
