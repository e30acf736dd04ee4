#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstddef>
#include <vector>

class Package_Receipt_Trigger_Blueprint;
class Server_Side_Object;

// How objects answer a package: the package receipt triggers the reaction
// listens to and the actions it runs on the object that received it.
class Reaction_Blueprint : public Named_Blueprint {
 public:
  explicit Reaction_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Reaction"; }
  // TRIGGERED_BY or PACKAGE_RECEIPT_TRIGGER with a trigger name (any case;
  // repeats kept, unknown names dropped) and one ACTION line per action.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Runs the actions in order on the object.
  void Run(Server_Side_Object &object);

  const std::vector<Package_Receipt_Trigger_Blueprint *> &Get_Triggers() const { return triggers; }
  const Action_Sequence &Get_Actions() const { return actions; }
  // The triggers one at a time; null when there are no more.
  Package_Receipt_Trigger_Blueprint *First_Trigger();
  Package_Receipt_Trigger_Blueprint *Next_Trigger();

  static inline Named_Blueprint_Mapper<Reaction_Blueprint> Registry;

 private:
  std::vector<Package_Receipt_Trigger_Blueprint *> triggers;
  size_t triggerCursor = 0;
  Action_Sequence actions;
};
