#pragma once

#include "ai/Flow_Node.h"
#include "ai/Flow_Node_Blueprint.h"
#include "core/Safe_Referencer.h"

#include <cstdint>
#include <string>
#include <vector>

class AI_Controller;
class Object_Finder_Blueprint;
class Server_Settlement;
class Text_File_Parser;

// What DEPLOY_ARMY_FROM and EXPAND_SETTLEMENT share: a schedule blueprint's
// quoted name, then the finder of the settlements to start it for.
class Schedule_Starter_Blueprint : public Flow_Node_Blueprint {
 public:
  const Object_Finder_Blueprint &Get_Settlement_Finder() const { return *settlementFinder; }
  // The quoted name and the finder's name.
  std::string Describe() const override;

  // Makes the controller's active schedule from this node's schedule
  // blueprint for the settlement; whether one was made.
  virtual bool Start_Schedule(AI_Controller &controller, Server_Settlement &settlement) const = 0;
  virtual const std::string &Get_Schedule_Name() const = 0;
  // The word of the node's saved line.
  virtual int32_t Get_Save_Keyword() const = 0;

 protected:
  Schedule_Starter_Blueprint() = default;
  // Reads the finder after the name the derived kind has read; a missing
  // one clears the valid flag.
  void Read_Settlement_Finder(Text_File_Parser &parser);

 private:
  const Object_Finder_Blueprint *settlementFinder = nullptr;
};

// Starts one schedule for each settlement of the player that the finder
// found, one after another: each waits until the controller has no active
// schedule, whoever started it. The settlements still to handle are held
// by safe reference, so one that goes away is dropped from the list.
class Schedule_Starter_Node : public Flow_Node, public Safe_Referencer {
 public:
  explicit Schedule_Starter_Node(const Schedule_Starter_Blueprint &blueprint) : blueprint(blueprint) {}
  ~Schedule_Starter_Node() override;

  void Reset() override;
  int32_t Step(Server_Side_Object &context) override;
  // The node's word, the count of settlements still listed and their
  // network ids.
  bool Load(Text_File_Parser &parser) override;
  bool Save(Text_File_Writer &writer) const override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  const std::vector<Server_Settlement *> &Get_Settlements() const { return settlements; }

 private:
  void Hold(Server_Settlement &settlement);
  void Release_First();
  void Release_All();

  const Schedule_Starter_Blueprint &blueprint;
  bool started = false;
  std::vector<Server_Settlement *> settlements;
  // Each listed settlement as the target that tells of its end, taken while
  // it lives: a dying object can no longer be converted to its bases.
  std::vector<Safe_Reference_Target *> targets;
};
