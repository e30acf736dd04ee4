#pragma once

#include "ai/Flow_Controller_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

// A computer player's plan: the PLAN block of the game set.
class Plan_Blueprint : public Flow_Controller_Blueprint {
 public:
  explicit Plan_Blueprint(Text_File_Parser &parser) : Flow_Controller_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Plan"; }
  // Adds the computer player's words (ACTION, EMBEDDED_PLAN,
  // EXPAND_SETTLEMENT, DEPLOY_ARMY_FROM, REGISTER_WORK_ORDER,
  // REGISTER_EQUILIBRIUM_PROFILE) to those of the base. An embedded plan
  // that leads back to this plan, however indirectly, does not read: its
  // node tree would never end.
  std::unique_ptr<Flow_Node_Blueprint> Read_Node(Text_File_Parser &parser) override;
  // At the end of the body, a plan whose tree would grow past
  // MAX_PLAN_NODES, or that makes the tree of a plan embedding it do so,
  // does not read.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // The longest chain of plans embedding one another: a running plan steps
  // the plan it embeds from within its own step, so a chain runs on a stack
  // as deep as itself, and the plans made along it may double with each
  // plan embedded twice.
  static constexpr int32_t MAX_EMBEDDING_DEPTH = 16;
  // The most nodes one plan's tree may hold, counting those of every plan it
  // embeds, however often, and theirs: a running plan keeps each embedded
  // plan it has stepped, so in the end it holds its whole tree, some tens of
  // bytes a node. A million is far beyond any plan written by hand; plans
  // 300 lines wide embedding one another three deep would make 27 million.
  static constexpr uint64_t MAX_PLAN_NODES = 1000000;

  static inline Named_Blueprint_Mapper<Plan_Blueprint> Registry;

 private:
  std::unique_ptr<Flow_Node_Blueprint> Read_Embedded_Plan(Text_File_Parser &parser);
  // The longest chain of embeddings read so far that starts at the plan
  // (below) or ends at it (above), counted in links; counting stops past
  // the bound, so neither goes deeper than it.
  int32_t Depth_Below(std::map<const Plan_Blueprint *, int32_t> &known, int32_t reached) const;
  int32_t Depth_Above(std::map<const Plan_Blueprint *, int32_t> &known, int32_t reached) const;
  // The nodes of the plan's tree as read so far, no more than one past the
  // bound.
  uint64_t Tree_Size(std::map<const Plan_Blueprint *, uint64_t> &known) const;
  // The plan, then every plan that embeds it, however indirectly.
  std::vector<const Plan_Blueprint *> Plan_And_Embedders() const;

  // The plans whose embedded-plan lines read so far name this one, and the
  // plans that this one's lines name; each plan once.
  mutable std::vector<const Plan_Blueprint *> embeddedBy;
  std::set<const Plan_Blueprint *> embeds;
  // Found at the body's first embedded-plan line, kept until its end.
  struct Body_Reading {
    // This plan and every plan that embeds it, however indirectly.
    std::set<const Plan_Blueprint *> reachingThis;
    // Unknown while negative.
    int32_t depthAbove = -1;
    std::map<const Plan_Blueprint *, int32_t> depthBelow;
  };
  Body_Reading reading;
};
