/*
 * Declares the plan node that starts an expansion schedule, as a blueprint naming the schedule and
 * a node that leaves all its stepping to the shared starter base.
 */
#pragma once

#include "ai/Schedule_Starter_Node.h"

#include <memory>
#include <string>

class Expansion_Schedule_Blueprint;

// EXPAND_SETTLEMENT, an expansion schedule's quoted name and the finder of
// the settlements that expand.
class Expand_Settlement_Blueprint : public Schedule_Starter_Blueprint {
 public:
  explicit Expand_Settlement_Blueprint(Text_File_Parser &parser);

  std::unique_ptr<Flow_Node> Create_Node() const override;
  const char *Get_Keyword() const override { return "EXPAND_SETTLEMENT"; }
  bool Start_Schedule(AI_Controller &controller, Server_Settlement &settlement) const override;
  const std::string &Get_Schedule_Name() const override;
  int32_t Get_Save_Keyword() const override;
  // Valid only if the constructor found the schedule.
  Expansion_Schedule_Blueprint &Get_Schedule() const { return *schedule; }

 private:
  // Points to the registry's blueprint and is not owned; null when the name was not found.
  Expansion_Schedule_Blueprint *schedule = nullptr;
};

class Expand_Settlement_Node : public Schedule_Starter_Node {
 public:
  explicit Expand_Settlement_Node(const Expand_Settlement_Blueprint &blueprint) : Schedule_Starter_Node(blueprint) {}
};
