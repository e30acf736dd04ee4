#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A named script that other scripts run for the objects they find.
class Action_Sequence_Blueprint : public Named_Blueprint {
 public:
  explicit Action_Sequence_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Action Sequence"; }
  // ACTION lines append to the script; other words are the name's.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  void Execute(Server_Side_Object *context) { actions.Execute(context); }
  Action_Sequence &Get_Actions() { return actions; }
  const Action_Sequence &Get_Actions() const { return actions; }

  static inline Named_Blueprint_Mapper<Action_Sequence_Blueprint> Registry;

 private:
  Action_Sequence actions;
};
