/*
 * Declares the blueprint and node for starting army creation schedules. The blueprint holds what
 * was read and supplies the schedule-specific answers, while the node adds nothing to its base
 * class beyond passing the blueprint on.
 */
#pragma once

#include "ai/Schedule_Starter_Node.h"

#include <memory>
#include <string>

class Army_Creation_Schedule_Blueprint;

// DEPLOY_ARMY_FROM, an army creation schedule's quoted name and the finder
// of the settlements that raise it.
class Deploy_Army_From_Blueprint : public Schedule_Starter_Blueprint {
 public:
  explicit Deploy_Army_From_Blueprint(Text_File_Parser &parser);

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "DEPLOY_ARMY_FROM"; }
  bool Start_Schedule(AI_Controller &controller, Server_Settlement &settlement) const override;
  const std::string &Get_Schedule_Name() const override;
  int32_t Get_Save_Keyword() const override;
  // Requires a blueprint that was read with OK still true; otherwise there is no schedule to refer
  // to.
  Army_Creation_Schedule_Blueprint &Get_Schedule() const { return *schedule; }

 private:
  Army_Creation_Schedule_Blueprint *schedule = nullptr;
};

class Deploy_Army_From_Node : public Schedule_Starter_Node {
 public:
  explicit Deploy_Army_From_Node(const Deploy_Army_From_Blueprint &blueprint) : Schedule_Starter_Node(blueprint) {}
};
