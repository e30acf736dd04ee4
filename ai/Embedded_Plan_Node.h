#pragma once

#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"
#include "ai/Plan.h"

#include <memory>
#include <string>

class Plan_Blueprint;
class Text_File_Parser;

// EMBEDDED_PLAN and a plan's quoted name: that plan run as one node.
class Embedded_Plan_Blueprint : public Flow_Node_Blueprint {
 public:
  // The plan is found by the reader, which also refuses one that would
  // embed itself.
  explicit Embedded_Plan_Blueprint(const Plan_Blueprint &plan) : plan(plan) {}

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "EMBEDDED_PLAN"; }
  std::string Describe() const override;
  const Plan_Blueprint &Get_Plan() const { return plan; }

 private:
  const Plan_Blueprint &plan;
};

// Owns a plan made from the blueprint's when the node is made, and steps it.
class Embedded_Plan_Node : public Flow_Node {
 public:
  explicit Embedded_Plan_Node(const Plan_Blueprint &blueprint);

  void Reset() override;
  int32_t Step(Server_Side_Object &context) override;
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;
  const Plan &Get_Plan() const { return plan; }

 private:
  Plan plan;
};
