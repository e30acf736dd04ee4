#pragma once

#include "ai/Flow_Controller.h"

#include <cstdint>

class Plan_Blueprint;
class Server_Side_Object;
class Text_File_Parser;
class Text_File_Writer;

// A computer player's script at run time: the nodes of one PLAN blueprint
// and where the player is in them.
class Plan {
 public:
  Plan();
  virtual ~Plan();
  Plan(const Plan &) = delete;
  Plan &operator=(const Plan &) = delete;

  // Keeps the blueprint and builds and resets its nodes; true.
  bool Init(const Plan_Blueprint &blueprint);
  const Plan_Blueprint *Get_Blueprint() const { return blueprint; }

  void Reset() { flow.Reset(); }
  int32_t Step(Server_Side_Object &context) { return flow.Step(context); }
  bool Is_Finished() const { return flow.Is_Finished(); }
  void Mark_Finished() { flow.Mark_Finished(); }

  // The node states, with the words of the plan states added to the parser
  // or writer first (Flow_Controller::Load and Save).
  bool Load(Text_File_Parser &parser);
  bool Save(Text_File_Writer &writer) const;

  Flow_Controller &Get_Flow_Controller() { return flow; }
  const Flow_Controller &Get_Flow_Controller() const { return flow; }

 private:
  Flow_Controller flow;
  const Plan_Blueprint *blueprint = nullptr;
};
