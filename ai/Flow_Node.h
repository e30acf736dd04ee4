#pragma once

#include <cstdint>

class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;

// What a step of a node answers: the list waits at the node, or goes on.
inline constexpr int32_t FLOW_WAIT = 0;
inline constexpr int32_t FLOW_DONE = 1;

// One step of a computer player's script at run time. A node is fresh after
// Reset, running while its steps answer FLOW_WAIT and done once a step
// answered FLOW_DONE.
class Flow_Node {
 public:
  Flow_Node() = default;
  Flow_Node(const Flow_Node &) = delete;
  Flow_Node &operator=(const Flow_Node &) = delete;
  virtual ~Flow_Node() = default;

  // Prepares a fresh run; called when the list's cursor reaches the node.
  virtual void Reset() {}
  // The context is the computer player's own server object.
  virtual int32_t Step(Server_Side_Object &context) = 0;
  // Reads the node's saved state from the current keyword line (already
  // read by the caller) and, for nodes with inner lists, the lines of its
  // block. False when the line is not this node's.
  virtual bool Load(Text_File_Parser &parser) = 0;
  // Writes the node's state at the writer's indentation.
  virtual bool Save(Text_File_Writer &writer) const = 0;
};
