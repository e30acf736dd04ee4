#pragma once

#include "gameset/Flow_Controller_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <memory>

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

  // Whether this plan's nodes, or those of the plans they embed, embed the
  // plan given; only the bodies read so far count.
  bool Embeds(const Plan_Blueprint &plan) const;

  static inline Named_Blueprint_Mapper<Plan_Blueprint> Registry;

 private:
  std::unique_ptr<Flow_Node_Blueprint> Read_Embedded_Plan(Text_File_Parser &parser);
};
