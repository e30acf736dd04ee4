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

// Steps a plan made from the blueprint's. The plan is made when the node is
// first stepped or its state read, not with the node: plans embedding others
// several times over would otherwise build every branch they might ever
// take, doubling with each level, before the first of them runs.
class Embedded_Plan_Node : public Flow_Node {
 public:
  explicit Embedded_Plan_Node(const Plan_Blueprint &blueprint) : blueprint(blueprint) {}

  void Reset() override;
  int32_t Step(Server_Side_Object &context) override;
  bool Load(Text_File_Parser &parser) override;
  // A plan not made yet is fresh, and is written as an empty block.
  bool Save(Text_File_Writer &writer) const override;
  // Null until the plan is made.
  const Plan *Get_Plan() const { return plan.get(); }

 private:
  Plan &Made_Plan();

  const Plan_Blueprint &blueprint;
  std::unique_ptr<Plan> plan;
};
