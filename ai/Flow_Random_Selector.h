#pragma once

#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Flow_Controller_Blueprint;
class Text_File_Parser;

// CHOOSE_AT_RANDOM ... END_CHOOSE_AT_RANDOM: each inner node is one
// alternative, all equally likely.
class Flow_Random_Selector_Blueprint : public Flow_Node_Blueprint {
 public:
  // Reads the block up to END_CHOOSE_AT_RANDOM, handing each inner line to
  // the reader.
  Flow_Random_Selector_Blueprint(Text_File_Parser &parser, Flow_Controller_Blueprint &reader);

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "CHOOSE_AT_RANDOM"; }
  std::string Describe() const override { return {}; }
  std::vector<Flow_Node_Branch> Get_Branches() const override;
  std::string Describe_End() const override { return "END_CHOOSE_AT_RANDOM"; }
  const Flow_Node_Blueprint_List &Get_Alternatives() const { return alternatives; }

 private:
  Flow_Node_Blueprint_List alternatives;
};

// Draws one alternative from the game's random generator when the cursor
// reaches it, and runs that one until it is done. With no alternative it is
// done at once.
class Flow_Random_Selector : public Flow_Node {
 public:
  explicit Flow_Random_Selector(const Flow_Random_Selector_Blueprint &blueprint);
  ~Flow_Random_Selector() override;

  // The alternative that a draw in [0, 1) chooses among count of them.
  static size_t Choice_Index(float draw, size_t count);

  void Reset() override;
  int32_t Step(Server_Side_Object &context) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;
  // -1 while none is chosen.
  int32_t Get_Chosen_Index() const { return chosenIndex; }
  bool Is_Done() const { return done; }

 private:
  std::vector<std::unique_ptr<Flow_Node>> alternatives;
  int32_t chosenIndex = -1;
  bool done = false;
};
