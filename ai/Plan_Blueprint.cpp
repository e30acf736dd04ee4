#include "ai/Plan_Blueprint.h"

#include "ai/Action_Node.h"
#include "ai/Deploy_Army_From_Node.h"
#include "ai/Embedded_Plan_Node.h"
#include "ai/Expand_Settlement_Node.h"
#include "ai/Register_Equilibrium_Profile_Node.h"
#include "ai/Register_Work_Order_Node.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

std::unique_ptr<Flow_Node_Blueprint> Plan_Blueprint::Read_Node(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_ACTION:
      return Read_Line(parser, std::make_unique<Action_Node_Blueprint>(parser));
    case GSK_EMBEDDED_PLAN:
      return Read_Embedded_Plan(parser);
    case GSK_EXPAND_SETTLEMENT:
      return Read_Line(parser, std::make_unique<Expand_Settlement_Blueprint>(parser));
    case GSK_DEPLOY_ARMY_FROM:
      return Read_Line(parser, std::make_unique<Deploy_Army_From_Blueprint>(parser));
    case GSK_REGISTER_WORK_ORDER:
      return Read_Line(parser, std::make_unique<Register_Work_Order_Blueprint>(parser));
    case GSK_REGISTER_EQUILIBRIUM_PROFILE:
      return Read_Line(parser, std::make_unique<Register_Equilibrium_Profile_Blueprint>(parser));
    default:
      return Flow_Controller_Blueprint::Read_Node(parser);
  }
}

bool Plan_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  const bool read = Flow_Controller_Blueprint::Parse_Keyword(parser);
  if (parser.Get_Keyword() != END_OF_BLOCK) {
    return read;
  }
  reading = Body_Reading{};
  if (!OK) {
    return read;
  }
  // Every tree too large is found when the last body in it ends: this one's
  // own, or that of a plan it embeds.
  std::map<const Plan_Blueprint *, uint64_t> known;
  for (const Plan_Blueprint *const plan : Plan_And_Embedders()) {
    if (plan->Tree_Size(known) <= MAX_PLAN_NODES) {
      continue;
    }
    const std::string bound = std::to_string(MAX_PLAN_NODES);
    const std::string why = plan == this ? "with the plans it embeds it would hold more than " + bound + " nodes"
                                         : "plan \"" + plan->Get_Name() + "\", which embeds it, would hold more than " +
                                               bound + " nodes with the plans it embeds";
    Warn(parser, why.c_str());
    OK = false;
    break;
  }
  return read;
}

std::unique_ptr<Flow_Node_Blueprint> Plan_Blueprint::Read_Embedded_Plan(Text_File_Parser &parser) {
  const Plan_Blueprint *const plan = Registry.Find_From_Parser(parser);
  if (plan == nullptr) {
    Warn(parser, "no plan of that name");
    return nullptr;
  }
  // What reaches this plan, and how deep, is fixed while its body reads:
  // its lines add only links out of it. So it is found once a body, and a
  // body of many lines costs no more than its lines.
  if (reading.depthAbove < 0) {
    const std::vector<const Plan_Blueprint *> above = Plan_And_Embedders();
    reading.reachingThis.insert(above.begin(), above.end());
    std::map<const Plan_Blueprint *, int32_t> known;
    reading.depthAbove = Depth_Above(known, 0);
  }
  // A plan steps the plans it embeds from within its own step, so one that
  // leads back to itself would step into itself without end. Every loop of
  // plans is found when the last of its lines is read: the bodies it runs
  // through are read by then, except this one's, where it ends.
  if (reading.reachingThis.contains(plan)) {
    Warn(parser, "the plan embeds itself");
    return nullptr;
  }
  // Likewise every chain too long is found when its last link is read. The
  // plans below the one named do not reach this one, so their depths stay
  // as found for the rest of the body.
  if (reading.depthAbove + 1 + plan->Depth_Below(reading.depthBelow, 0) > MAX_EMBEDDING_DEPTH) {
    const std::string why = "plans embed one another more than " + std::to_string(MAX_EMBEDDING_DEPTH) + " deep";
    Warn(parser, why.c_str());
    return nullptr;
  }
  if (embeds.insert(plan).second) {
    plan->embeddedBy.push_back(this);
  }
  return std::make_unique<Embedded_Plan_Blueprint>(*plan);
}

int32_t Plan_Blueprint::Depth_Below(std::map<const Plan_Blueprint *, int32_t> &known, const int32_t reached) const {
  if (const auto found = known.find(this); found != known.end()) {
    return found->second;
  }
  int32_t depth = 0;
  if (reached <= MAX_EMBEDDING_DEPTH) {
    for (const Plan_Blueprint *const inner : embeds) {
      depth = std::max(depth, 1 + inner->Depth_Below(known, reached + 1));
    }
  }
  known[this] = depth;
  return depth;
}

int32_t Plan_Blueprint::Depth_Above(std::map<const Plan_Blueprint *, int32_t> &known, const int32_t reached) const {
  if (const auto found = known.find(this); found != known.end()) {
    return found->second;
  }
  int32_t depth = 0;
  if (reached <= MAX_EMBEDDING_DEPTH) {
    for (const Plan_Blueprint *const outer : embeddedBy) {
      depth = std::max(depth, 1 + outer->Depth_Above(known, reached + 1));
    }
  }
  known[this] = depth;
  return depth;
}

uint64_t Plan_Blueprint::Tree_Size(std::map<const Plan_Blueprint *, uint64_t> &known) const {
  if (const auto found = known.find(this); found != known.end()) {
    return found->second;
  }
  // Counting stops one past the bound, so that no sum can overflow.
  const auto add = [](const uint64_t total, const uint64_t more) { return std::min(total + more, MAX_PLAN_NODES + 1); };
  uint64_t total = 0;
  std::vector<const Flow_Node_Blueprint_List *> lists = {&Get_Body()};
  while (!lists.empty() && total <= MAX_PLAN_NODES) {
    const Flow_Node_Blueprint_List &list = *lists.back();
    lists.pop_back();
    for (const std::unique_ptr<Flow_Node_Blueprint> &node : list) {
      total = add(total, 1);
      for (const Flow_Node_Branch &branch : node->Get_Branches()) {
        lists.push_back(branch.nodes);
      }
      if (const auto *const embedded = dynamic_cast<const Embedded_Plan_Blueprint *>(node.get())) {
        total = add(total, embedded->Get_Plan().Tree_Size(known));
      }
    }
  }
  known[this] = total;
  return total;
}

std::vector<const Plan_Blueprint *> Plan_Blueprint::Plan_And_Embedders() const {
  std::vector<const Plan_Blueprint *> plans = {this};
  std::set<const Plan_Blueprint *> seen = {this};
  for (size_t next = 0; next < plans.size(); ++next) {
    for (const Plan_Blueprint *const outer : plans[next]->embeddedBy) {
      if (seen.insert(outer).second) {
        plans.push_back(outer);
      }
    }
  }
  return plans;
}
