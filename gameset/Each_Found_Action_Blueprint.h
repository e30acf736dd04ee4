#pragma once

#include "gameset/Finder_Action_Blueprint.h"

// An action of one finder that does the same work on each found object in
// the finder's order.
class Each_Found_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  void Execute(Server_Side_Object *context) override;

 protected:
  // Invalid without a finder.
  explicit Each_Found_Action_Blueprint(Text_File_Parser &parser) { Read_Own_Finder(parser); }
  // For kinds that read arguments before their finder.
  Each_Found_Action_Blueprint() = default;
  virtual void Act(Server_Side_Object &object) const = 0;
};
