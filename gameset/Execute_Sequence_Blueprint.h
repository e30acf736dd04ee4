#pragma once

#include "gameset/Guarded_Sequence_Action.h"

// EXECUTE_SEQUENCE "name" finder: runs the named sequence once for each
// object the finder finds from the context, in the finder's order.
class Execute_Sequence_Blueprint : public Guarded_Sequence_Action {
 public:
  explicit Execute_Sequence_Blueprint(Text_File_Parser &parser) : Guarded_Sequence_Action(parser) {}

  void Execute(Server_Side_Object *context) override;
};
