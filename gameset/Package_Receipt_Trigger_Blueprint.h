#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Equation_Blueprint;
class Package;
class Server_Side_Object;

// What makes a package concern a reaction: the package carries one of the
// trigger's game events and the trigger's assessments hold for the object
// that receives it. Every game event has a trigger of its own name.
class Package_Receipt_Trigger_Blueprint : public Named_Blueprint {
 public:
  explicit Package_Receipt_Trigger_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}
  explicit Package_Receipt_Trigger_Blueprint(const std::string &name) : Named_Blueprint(name) {}

  const char *Get_Type_Name() const override { return "Package Receipt Trigger"; }
  // GAME_EVENT or TRIGGERED_BY with an event name (compared exactly) and
  // ASSESSMENT with an equation name; names that do not exist are dropped.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  void Add_Game_Event(const int32_t gameEventId) { gameEvents.push_back(gameEventId); }
  const std::vector<int32_t> &Get_Game_Events() const { return gameEvents; }
  const std::vector<const Equation_Blueprint *> &Get_Assessments() const { return assessments; }

  // Decided on the first of the package's events that the trigger listens
  // to: the assessments then give the answer. False when it listens to none.
  bool Matches_Server(const Package &package, Server_Side_Object &receiver) const;
  // False at the first assessment that comes out 0 or less; a result that
  // is no number does not stop the test.
  bool Assessments_Hold(Server_Side_Object &object) const;

  // The event ids one at a time; -1 when there are no more. One walk at a
  // time per trigger.
  int32_t First_Event_Id();
  int32_t Next_Event_Id();

  static inline Named_Blueprint_Mapper<Package_Receipt_Trigger_Blueprint> Registry;

 private:
  std::vector<int32_t> gameEvents;
  size_t eventCursor = 0;
  std::vector<const Equation_Blueprint *> assessments;
};
